/*
 * Lists, shows, creates, edits and switches on or off the products of the caller's shop. Each
 * route resolves the caller and checks one shared permission before it touches a product. Create
 * and update both run the body through applyRecord, which writes to an object outside the shop's
 * list. A body refused halfway therefore leaves the stored products as they were. Refusals are
 * thrown, so the handlers return only successful replies.
 */
#include "add_route.h"
#include "catalog_fields.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <algorithm>

namespace trovel::demo {

namespace {

constexpr int productPageSize = 50;
constexpr int maxPageSize = 200;
// The one permission that all five routes below ask for.
const QString manage = QStringLiteral("product.manage");

// Returns the stored record itself, not a copy: what a caller assigns through it changes the shop
// at once.
DemoProduct& requireProduct(DemoShop& shop, const QString& id)
{
    DemoProduct* product = shop.findProduct(id);
    if (!product)
        throw HttpError{404, "NOT_FOUND", "Product not found"};
    return *product;
}

// The whole record, for editing. Apart from id and active, its keys are those applyRecord reads,
// so a new field has to be added in both places or an update will lose it.
Json detailJson(const DemoProduct& product)
{
    return {{"id", product.id.toStdString()},
            {"sku", product.sku.toStdString()},
            {"name", product.name.toStdString()},
            {"local_name_ta", textOrNull(product.localNameTa)},
            {"category_id", textOrNull(product.categoryId)},
            {"brand_id", textOrNull(product.brandId)},
            {"default_sale_uom_id", product.defaultSaleUomId.toStdString()},
            {"default_purchase_uom_id", product.defaultPurchaseUomId.toStdString()},
            {"base_inventory_uom_id", product.baseInventoryUomId.toStdString()},
            {"hsn_code", textOrNull(product.hsn)},
            {"tax_profile_id", textOrNull(product.taxProfileId)},
            {"pack_size", textOrNull(product.packSize)},
            {"standard_weight_kg", textOrNull(product.standardWeightKg)},
            {"mrp", textOrNull(product.mrp)},
            {"selling_price", textOrNull(product.sellingPrice)},
            {"reorder_level", textOrNull(product.reorderLevel)},
            {"reorder_target", textOrNull(product.reorderTarget)},
            {"min_price_floor", textOrNull(product.minPriceFloor)},
            {"batch_required", product.batchRequired},
            {"expiry_required", product.expiryRequired},
            {"loose_sale_allowed", product.looseSaleAllowed},
            {"scale_required", product.scaleRequired},
            {"product_type", product.productType.toStdString()},
            {"active", product.active},
            {"stock_alert_enabled", product.stockAlertEnabled},
            {"barcodes", textArray(product.barcodes)},
            {"aliases", textArray(product.aliases)}};
}

// The short form for the listing; the remaining fields come from detailJson when a single product
// is asked for.
Json rowJson(const DemoProduct& product)
{
    return {{"id", product.id.toStdString()},
            {"sku", product.sku.toStdString()},
            {"name", product.name.toStdString()},
            {"selling_price", textOrNull(product.sellingPrice)},
            {"active", product.active}};
}

// A missing or null key gives an empty list, and one entry that is not text refuses the whole
// list. Entries are trimmed and blank ones dropped, so [" A1 ", "", "B2"] becomes A1 and B2.
// Duplicates are kept.
QStringList textList(const Json& body, const char* key)
{
    QStringList texts;
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return texts;
    if (!found->is_array())
        throw validationError(QStringLiteral("\"%1\" must be a list of texts").arg(QLatin1String(key)));
    for (const Json& item : *found) {
        if (!item.is_string())
            throw validationError(QStringLiteral("\"%1\" must be a list of texts").arg(QLatin1String(key)));
        const QString text = QString::fromStdString(item.get<std::string>()).trimmed();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// An optional id that must name one of the shop's records when it is given.
template <class Find>
QString optionalReference(const Json& body, const char* key, Find find, const char* what)
{
    const QString id = optionalTrimmed(body, key);
    // The lookup result is used only as a yes or no. An empty id skips it and is returned as it
    // is, meaning no reference.
    if (!id.isEmpty() && !find(id))
        throw validationError(QStringLiteral("Unknown %1 %2").arg(QLatin1String(what), id));
    return id;
}

// Hands back the unit and not just its id, since applyRecord needs the code of the base unit as
// well.
const DemoUom& requireUom(DemoShop& shop, const Json& body, const char* key)
{
    const QString id = requireText(body, key);
    const DemoUom* unit = shop.findUom(id);
    if (!unit)
        throw validationError(QStringLiteral("Unknown unit of measure %1").arg(id));
    return *unit;
}

// Everything a create or update sends. An update stores the whole record it receives, so an
// optional key left out clears the field; the stock on hand and the active flag stay.
void applyRecord(DemoShop& shop, DemoProduct& product, const Json& body)
{
    const QString sku = requiredName(body, "sku", QStringLiteral("The SKU"));
    // The new SKU must differ from every other product's, inactive ones included, whatever the
    // case: "ab-1" clashes with "AB-1". A product being created still has an empty id here, so it
    // is compared with all stored products that have one.
    for (const DemoProduct& other : shop.products) {
        // An update works on a copy: the stored record is told apart by its id.
        if (other.id != product.id && other.sku.compare(sku, Qt::CaseInsensitive) == 0)
            throw HttpError{409, "CONFLICT", QStringLiteral("A product with SKU %1 already exists").arg(sku)};
    }
    // From here on the fields are written one by one while later checks can still throw, so
    // product may be left half filled. Callers must pass an object that is not yet in the shop's
    // list.
    product.sku = sku;
    product.name = requiredName(body, "name", QStringLiteral("The name"));
    product.localNameTa = optionalTrimmed(body, "local_name_ta");
    product.categoryId =
        optionalReference(body, "category_id", [&](const QString& id) { return shop.findCategory(id); }, "category");
    product.brandId =
        optionalReference(body, "brand_id", [&](const QString& id) { return shop.findBrand(id); }, "brand");
    product.defaultSaleUomId = requireUom(shop, body, "default_sale_uom_id").id;
    product.defaultPurchaseUomId = requireUom(shop, body, "default_purchase_uom_id").id;
    const DemoUom& base = requireUom(shop, body, "base_inventory_uom_id");
    product.baseInventoryUomId = base.id;
    // The code is copied from the base unit and not read from the body, which keeps it in step
    // with baseInventoryUomId.
    product.uomCode = base.code;
    product.hsn = optionalTrimmed(body, "hsn_code");
    product.taxProfileId = optionalReference(
        body, "tax_profile_id", [&](const QString& id) { return shop.findTaxProfile(id); }, "tax profile");
    // Quantities and weights are read at quantityScale, prices at moneyScale. A new figure must
    // use the scale of its kind.
    product.packSize = optionalFigure(body, "pack_size", quantityScale);
    product.standardWeightKg = optionalFigure(body, "standard_weight_kg", quantityScale);
    product.mrp = optionalFigure(body, "mrp", moneyScale);
    product.sellingPrice = optionalFigure(body, "selling_price", moneyScale);
    product.reorderLevel = optionalFigure(body, "reorder_level", quantityScale);
    product.reorderTarget = optionalFigure(body, "reorder_target", quantityScale);
    product.minPriceFloor = optionalFigure(body, "min_price_floor", moneyScale);
    product.batchRequired = optionalFlag(body, "batch_required", false);
    product.expiryRequired = optionalFlag(body, "expiry_required", false);
    product.looseSaleAllowed = optionalFlag(body, "loose_sale_allowed", false);
    product.scaleRequired = optionalFlag(body, "scale_required", false);
    // A product sent without a type becomes FEED, on an update too, whatever type it had before.
    product.productType = optionalText(body, "product_type").value_or(QStringLiteral("FEED"));
    // Unlike the flags above, this one falls back to true: an update that leaves it out switches
    // the alerts on again.
    product.stockAlertEnabled = optionalFlag(body, "stock_alert_enabled", true);
    product.barcodes = textList(body, "barcodes");
    product.aliases = textList(body, "aliases");
}

// The fallback is returned without being checked against least, so callers must pass one that is
// in range. The bound itself is allowed: with least 1, "0" is refused and "1" accepted.
int queryNumber(const QHttpServerRequest& request, const char* key, int fallback, int least)
{
    const QString text = queryText(request, QLatin1String(key));
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    // ok is false for text that is no number and for one that overflows an int, so both end in the
    // same refusal.
    if (!ok || value < least)
        throw validationError(QStringLiteral("\"%1\" must be a whole number of at least %2").arg(QLatin1String(key)).arg(least));
    return value;
}

// Active or inactive products whose name or SKU holds the text, by name, one page.
JsonReply listProducts(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    const QString query = queryText(request, QStringLiteral("q")).trimmed();
    // Only the exact text "false" asks for inactive products. A missing or different value lists
    // the active ones; no value lists both.
    const bool active = queryText(request, QStringLiteral("active")) != QLatin1String("false");
    // A page size above the maximum is cut, while one below 1 is refused by queryNumber.
    const int limit = std::min(queryNumber(request, "limit", productPageSize, 1), maxPageSize);
    const int offset = queryNumber(request, "offset", 0, 0);

    std::vector<const DemoProduct*> found;
    for (const DemoProduct& product : caller.shop.products) {
        // Every text contains the empty one, so without a search text all products of the chosen
        // state match.
        if (product.active == active
            && (product.name.contains(query, Qt::CaseInsensitive) || product.sku.contains(query, Qt::CaseInsensitive)))
            found.push_back(&product);
    }
    // Sorting comes before paging, and equal names keep the shop's order. Successive pages thus
    // neither repeat nor skip a product as long as the products stay the same.
    std::stable_sort(found.begin(), found.end(),
                     [](const DemoProduct* a, const DemoProduct* b) { return a->name < b->name; });
    Json rows = Json::array();
    // With 120 found, offset 100 and limit 50, this gives the rows at 100 to 119. An offset past
    // the end gives an empty page. The offset is never negative here, so the conversion keeps its
    // value.
    for (std::size_t at = std::size_t(offset); at < found.size() && int(rows.size()) < limit; ++at)
        rows.push_back(rowJson(*found[at]));
    // The total counts all matches and not just this page, so a client can tell whether more pages
    // follow.
    return {{{"products", std::move(rows)}, {"total", found.size()}}};
}

JsonReply createProduct(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    DemoProduct product;
    applyRecord(caller.shop, product, requestObject(request));
    // The number is drawn only after applyRecord has accepted the body, so a refused request uses
    // none up. The id also has to come later because the SKU check relies on it being empty.
    product.id = QStringLiteral("prod-new-%1").arg(caller.shop.nextCatalogNumber++);
    // The reply reads the id from the stored record, since product has been moved from.
    const DemoProduct& made = caller.shop.products.emplace_back(std::move(product));
    return {{{"id", made.id.toStdString()}}, 201};
}

JsonReply updateProduct(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    // The product is looked up before the body is read, so an unknown id answers 404 even when the
    // body is faulty.
    DemoProduct& product = requireProduct(caller.shop, id);
    // The copy carries over what applyRecord does not set, such as the id and the active flag, and
    // takes the risk of a refusal in place of the stored record.
    DemoProduct edited = product;
    applyRecord(caller.shop, edited, requestObject(request));
    // Reached only when the whole body was accepted, so the stored record changes in one step.
    product = std::move(edited);
    return {{{"id", product.id.toStdString()}}};
}

JsonReply setProductStatus(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    DemoProduct& product = requireProduct(caller.shop, id);
    // A missing or wrong flag is refused before the assignment happens, so the product keeps its
    // state. Nothing else in the record changes.
    product.active = requireFlag(requestObject(request), "active");
    return {{{"id", product.id.toStdString()}, {"active", product.active}}};
}

}  // namespace

// The <arg> part of a path reaches the handler as its first parameter, which is why those routes
// name QString as template argument. The state must outlive the server's handling of requests.
void addProductAdminRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/products",
             [&state](const QHttpServerRequest& request) { return listProducts(state, request); });
    addRoute(server, Method::Post, "/api/v1/products",
             [&state](const QHttpServerRequest& request) { return createProduct(state, request); });
    addRoute<QString>(server, Method::Get, "/api/v1/products/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          // Handled in place, but with the same order as the named handlers:
                          // caller, permission, then product.
                          const ShopCaller caller = requireShopCaller(state, request);
                          requirePermission(caller, manage);
                          return JsonReply{detailJson(requireProduct(caller.shop, id))};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/products/<arg>",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return updateProduct(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/products/<arg>/status",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return setProductStatus(state, id, request);
                      });
}

}  // namespace trovel::demo
