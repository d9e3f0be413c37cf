/*
 * Reads a full product record from a server reply and writes the body that creates or replaces
 * one. The two directions are not mirror images: fromJson reads the id and the active flag, while
 * toJson leaves both out. To change a single flag, the record is read, copied with copyWith and
 * written back whole.
 */
#include "shared/catalogue/product_detail.h"

#include "core/json/json_read.h"

namespace trovel {

namespace {

bool flagOr(const Json& object, std::string_view key, bool fallback)
{
    return optionalBool(object, key).value_or(fallback);
}

// A missing value leaves the key out instead of writing null. Only presence is tested, so a text
// that is set but empty is still written.
void putText(Json& body, const char* key, const std::optional<QString>& text)
{
    if (text)
        body[key] = toStd(*text);
}

void putPlain(Json& body, const char* key, const std::optional<Decimal>& value)
{
    if (value)
        body[key] = toStd(value->toPlainString());
}

// Prices go out with two decimal places, so 12.5 is sent as "12.50"; quantities and weights use
// putPlain, which sets no fixed number of places.
void putMoney(Json& body, const char* key, const std::optional<Decimal>& value)
{
    if (value)
        body[key] = toStd(value->toFixed(2));
}

Json textArray(const QStringList& texts)
{
    // Starting from an array makes an empty list come out as [] and not as null.
    Json array = Json::array();
    for (const QString& text : texts)
        array.push_back(toStd(text));
    return array;
}

}  // namespace

ProductDetail ProductDetail::fromJson(const Json& object)
{
    ProductDetail read;
    read.id = requireString(object, "id");
    read.sku = requireString(object, "sku");
    read.name = requireString(object, "name");
    // An empty text or decimal in the optional fields is read as no value, so toJson later omits
    // it instead of sending "" back.
    read.localNameTa = optionalNonEmptyString(object, "local_name_ta");
    read.categoryId = optionalNonEmptyString(object, "category_id");
    read.brandId = optionalNonEmptyString(object, "brand_id");
    // The three units are required, so a record lacking one fails to read, whereas Product accepts
    // a missing purchase unit.
    read.defaultSaleUomId = requireString(object, "default_sale_uom_id");
    read.defaultPurchaseUomId = requireString(object, "default_purchase_uom_id");
    read.baseInventoryUomId = requireString(object, "base_inventory_uom_id");
    read.hsnCode = optionalNonEmptyString(object, "hsn_code");
    read.taxProfileId = optionalNonEmptyString(object, "tax_profile_id");
    read.packSize = optionalNonEmptyDecimal(object, "pack_size");
    read.standardWeightKg = optionalNonEmptyDecimal(object, "standard_weight_kg");
    read.mrp = optionalNonEmptyDecimal(object, "mrp");
    read.sellingPrice = optionalNonEmptyDecimal(object, "selling_price");
    read.reorderLevel = optionalNonEmptyDecimal(object, "reorder_level");
    read.reorderTarget = optionalNonEmptyDecimal(object, "reorder_target");
    read.minPriceFloor = optionalNonEmptyDecimal(object, "min_price_floor");
    read.batchRequired = flagOr(object, "batch_required", false);
    read.expiryRequired = flagOr(object, "expiry_required", false);
    read.looseSaleAllowed = flagOr(object, "loose_sale_allowed", false);
    read.scaleRequired = flagOr(object, "scale_required", false);
    // Only a missing type falls back; an empty one is kept as the server sent it.
    read.productType = optionalString(object, "product_type").value_or(QStringLiteral("FEED"));
    // A missing active flag means active here, but inactive in Product::fromJson.
    read.active = flagOr(object, "active", true);
    read.stockAlertEnabled = flagOr(object, "stock_alert_enabled", true);
    read.barcodes = optionalStringList(object, "barcodes");
    read.aliases = optionalStringList(object, "aliases");
    return read;
}

// A new field has to be added both here and in fromJson, because putStockAlertEnabled sends back
// just what was read. The id travels in the path, and active is changed through the separate
// status request.
Json ProductDetail::toJson() const
{
    Json body = Json::object();
    body["sku"] = toStd(sku);
    body["name"] = toStd(name);
    putText(body, "local_name_ta", localNameTa);
    putText(body, "category_id", categoryId);
    putText(body, "brand_id", brandId);
    body["default_sale_uom_id"] = toStd(defaultSaleUomId);
    body["default_purchase_uom_id"] = toStd(defaultPurchaseUomId);
    body["base_inventory_uom_id"] = toStd(baseInventoryUomId);
    putText(body, "hsn_code", hsnCode);
    putText(body, "tax_profile_id", taxProfileId);
    putPlain(body, "pack_size", packSize);
    putPlain(body, "standard_weight_kg", standardWeightKg);
    putMoney(body, "mrp", mrp);
    putMoney(body, "selling_price", sellingPrice);
    putPlain(body, "reorder_level", reorderLevel);
    putPlain(body, "reorder_target", reorderTarget);
    putMoney(body, "min_price_floor", minPriceFloor);
    body["batch_required"] = batchRequired;
    body["expiry_required"] = expiryRequired;
    body["loose_sale_allowed"] = looseSaleAllowed;
    body["scale_required"] = scaleRequired;
    body["product_type"] = toStd(productType);
    body["stock_alert_enabled"] = stockAlertEnabled;
    body["barcodes"] = textArray(barcodes);
    body["aliases"] = textArray(aliases);
    return body;
}

// Works on a copy, so the record it is called on keeps its flag; all other fields, id included,
// carry over unchanged.
ProductDetail ProductDetail::copyWith(bool newStockAlertEnabled) const
{
    ProductDetail copy = *this;
    copy.stockAlertEnabled = newStockAlertEnabled;
    return copy;
}

}  // namespace trovel
