/*
 * Answers a sales counter's requests: product search, price quotes, invoice posting, stock
 * locations and a stock summary. addPosRoutes binds each path to a handler through a lambda that
 * holds the shared DemoState by reference. The handlers defined here first resolve the caller with
 * requireShopCaller and then read that caller's shop alone. Quoting and posting are handed on to
 * other functions, while search, locations and summary build their JSON straight from the shop's
 * lists.
 */
#include "add_route.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "invoice_posting.h"
#include "request_reading.h"
#include "sale_pricing.h"
#include "shop_caller.h"
#include "shop_figures.h"

#include <algorithm>

namespace trovel::demo {

namespace {

constexpr int defaultSearchLimit = 50;
// A larger request is cut down to this, not refused: limit=500 yields at most 200 results.
constexpr int maxSearchLimit = 200;

// Fields that may be unset go through textOrNull; id, sku, name and uom_code are sent as plain
// text even when empty.
Json productJson(const DemoProduct& product)
{
    return {{"id", product.id.toStdString()},
            {"sku", product.sku.toStdString()},
            {"name", product.name.toStdString()},
            {"local_name_ta", textOrNull(product.localNameTa)},
            {"category_id", textOrNull(product.categoryId)},
            {"default_purchase_uom_id", textOrNull(product.defaultPurchaseUomId)},
            {"uom_code", product.uomCode.toStdString()},
            {"hsn", textOrNull(product.hsn)},
            {"tax_profile_id", textOrNull(product.taxProfileId)},
            {"mrp", textOrNull(product.mrp)},
            {"selling_price", textOrNull(product.sellingPrice)},
            {"batch_required", product.batchRequired},
            {"loose_sale_allowed", product.looseSaleAllowed},
            {"active", product.active}};
}

// How a product matches the search text, best first; none when it does not.
std::optional<std::pair<int, const char*>> matchOf(const DemoProduct& product, const QString& query)
{
    // An empty search matches every product with the same rank and no match type, which turns the
    // search into a listing by name.
    if (query.isEmpty())
        return std::pair{0, nullptr};
    // The first test that holds decides, so the stronger ones come first. The query "ab1" on SKU
    // "AB1" is also a prefix of it, but is reported as SKU_EXACT.
    if (product.sku.compare(query, Qt::CaseInsensitive) == 0)
        return std::pair{0, "SKU_EXACT"};
    // A scanned code is one of the product's registered barcodes, whole.
    if (product.barcodes.contains(query.trimmed()))
        return std::pair{0, "BARCODE"};
    if (product.sku.startsWith(query, Qt::CaseInsensitive))
        return std::pair{1, "SKU_PREFIX"};
    if (product.name.contains(query, Qt::CaseInsensitive))
        return std::pair{2, "NAME"};
    if (product.localNameTa.contains(query, Qt::CaseInsensitive))
        return std::pair{3, "LOCAL_NAME"};
    return std::nullopt;
}

int searchLimit(const QHttpServerRequest& request)
{
    const QString text = queryText(request, QStringLiteral("limit"));
    if (text.isEmpty())
        return defaultSearchLimit;
    bool ok = false;
    const int limit = text.toInt(&ok);
    // toInt also fails on a number too large for an int, so such a limit is refused here and never
    // reaches the cap below.
    if (!ok || limit < 1)
        throw validationError(QStringLiteral("\"limit\" must be a whole number above zero"));
    return std::min(limit, maxSearchLimit);
}

JsonReply searchProducts(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    const QString query = queryText(request, QStringLiteral("q"));
    const QString category = queryText(request, QStringLiteral("category_id"));
    const int limit = searchLimit(request);

    // Points into the shop's product list and at string literals, so a hit is cheap to sort. It
    // holds only while that list stays unchanged, which is the case within this one request.
    struct Hit {
        const DemoProduct* product;
        int rank;
        const char* matchType;
    };
    std::vector<Hit> hits;
    for (const DemoProduct& product : caller.shop.products) {
        // Inactive products never appear in a search. The category counts only when one is given,
        // and then it must be equal.
        if (!product.active || (!category.isEmpty() && product.categoryId != category))
            continue;
        if (const auto match = matchOf(product, query))
            hits.push_back({&product, match->first, match->second});
    }
    // Better ranks come first and names decide within a rank, so an exact SKU precedes a product
    // that merely has the text in its name. Hits equal in both keep the shop's own order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.product->name < b.product->name;
    });
    Json results = Json::array();
    for (const Hit& hit : hits) {
        // The cut comes after sorting; stopping earlier, while collecting, could drop a better
        // match that stands later in the list.
        if (int(results.size()) == limit)
            break;
        results.push_back({{"product", productJson(*hit.product)},
                           {"match_type", hit.matchType ? Json(hit.matchType) : Json(nullptr)}});
    }
    return {{{"results", std::move(results)}}};
}

JsonReply quote(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    // Quoting needs the selling permission, checked before the body is read. Search, locations and
    // the stock summary ask only for a valid shop caller.
    requirePermission(caller, "pos.sell");
    return {quoteJson(priceLines(caller.shop, requestObject(request)))};
}

JsonReply listLocations(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    Json locations = Json::array();
    for (const DemoLocation& location : caller.shop.locations) {
        if (location.active)
            locations.push_back({{"id", location.id.toStdString()}, {"name", location.name.toStdString()}});
    }
    return {{{"locations", std::move(locations)}}};
}

JsonReply stockSummary(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    Json products = Json::array();
    int low = 0;
    int out = 0;
    for (const DemoProduct& product : caller.shop.products) {
        if (!product.active)
            continue;
        // The status is worked out once and serves both the counts and the row, so the two agree.
        const QString status = QString::fromLatin1(stockStatus(caller.shop, product));
        // A product whose alerts are off stays listed but is left out of the counts.
        if (product.stockAlertEnabled) {
            // The comparison adds 1 or 0. A status that is neither of the two raises no count.
            low += status == QLatin1String("LOW_STOCK");
            out += status == QLatin1String("OUT_OF_STOCK");
        }
        products.push_back({{"product_id", product.id.toStdString()},
                            {"sku", product.sku.toStdString()},
                            {"name", product.name.toStdString()},
                            {"uom_code", product.uomCode.toStdString()},
                            {"on_hand_qty", onHandQty(caller.shop, product.id).toStdString()},
                            {"reorder_level", textOrNull(product.reorderLevel)},
                            {"reorder_target", textOrNull(product.reorderTarget)},
                            {"status", status.toStdString()},
                            {"stock_alert_enabled", product.stockAlertEnabled}});
    }
    return {{{"products", std::move(products)}, {"low_stock_count", low}, {"out_of_stock_count", out}}};
}

}  // namespace

// The lambdas keep a reference to the state, so it must outlive the server's handling of requests.
void addPosRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/products/search",
             [&state](const QHttpServerRequest& request) { return searchProducts(state, request); });
    addRoute(server, Method::Post, "/api/v1/pos/quote",
             [&state](const QHttpServerRequest& request) { return quote(state, request); });
    addRoute(server, Method::Post, "/api/v1/pos/invoices",
             [&state](const QHttpServerRequest& request) { return postInvoice(state, request); });
    addRoute(server, Method::Get, "/api/v1/locations",
             [&state](const QHttpServerRequest& request) { return listLocations(state, request); });
    addRoute(server, Method::Get, "/api/v1/reports/stock-summary",
             [&state](const QHttpServerRequest& request) { return stockSummary(state, request); });
}

}  // namespace trovel::demo
