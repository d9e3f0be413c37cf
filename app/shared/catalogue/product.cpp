/*
 * Converts a product between the JSON of a server reply, the in-memory Product and a row of the
 * local cache. A search hit is first split into its product object and its match type, then read
 * like any other product object. toCacheRow and fromCacheRow must agree on each key and its type,
 * because a row written by one is read back by the other.
 */
#include "shared/catalogue/product.h"

#include "core/json/json_read.h"

namespace trovel {

namespace {

bool flag(const Json& object, std::string_view key)
{
    return optionalBool(object, key).value_or(false);
}

Json textOrNull(const std::optional<QString>& text)
{
    return text ? Json(toStd(*text)) : Json(nullptr);
}

// The decimal is stored as text, so its digits do not pass through a floating-point number.
Json plainOrNull(const std::optional<Decimal>& value)
{
    return value ? Json(toStd(value->toPlainString())) : Json(nullptr);
}

// A cached flag is the integer 1 or 0; the store hands back what was written.
bool cachedFlag(const Json& row, std::string_view key)
{
    // An integer other than 1 reads as false.
    return requireInt(row, key) == 1;
}

}  // namespace

Product Product::fromJson(const Json& product, const QString& matchType)
{
    Product read;
    read.id = requireString(product, "id");
    read.sku = requireString(product, "sku");
    read.name = requireString(product, "name");
    read.localNameTa = optionalString(product, "local_name_ta");
    read.defaultPurchaseUomId = optionalString(product, "default_purchase_uom_id").value_or(QString());
    read.taxProfileId = optionalString(product, "tax_profile_id");
    read.mrp = optionalNonEmptyDecimal(product, "mrp");
    read.sellingPrice = optionalNonEmptyDecimal(product, "selling_price");
    read.batchRequired = flag(product, "batch_required");
    read.looseSaleAllowed = flag(product, "loose_sale_allowed");
    read.active = flag(product, "active");
    read.matchType = matchType;
    return read;
}

Product Product::fromSearchResult(const Json& hit)
{
    const QString matchType = optionalString(hit, "match_type").value_or(QString());
    return fromJson(requireObject(hit, "product"), matchType);
}

Json Product::toCacheRow() const
{
    Json row = Json::object();
    row["id"] = toStd(id);
    row["sku"] = toStd(sku);
    row["name"] = toStd(name);
    row["local_name_ta"] = textOrNull(localNameTa);
    row["mrp"] = plainOrNull(mrp);
    row["selling_price"] = plainOrNull(sellingPrice);
    row["batch_required"] = batchRequired ? 1 : 0;
    row["loose_sale_allowed"] = looseSaleAllowed ? 1 : 0;
    row["active"] = active ? 1 : 0;
    return row;
}

Product Product::fromCacheRow(const Json& row)
{
    Product read;
    read.id = requireString(row, "id");
    read.sku = requireString(row, "sku");
    read.name = requireString(row, "name");
    read.localNameTa = optionalString(row, "local_name_ta");
    read.mrp = optionalDecimal(row, "mrp");
    read.sellingPrice = optionalDecimal(row, "selling_price");
    read.batchRequired = cachedFlag(row, "batch_required");
    read.looseSaleAllowed = cachedFlag(row, "loose_sale_allowed");
    read.active = cachedFlag(row, "active");
    // The match type held at the time of saving is not restored. A product that had another match
    // type, a purchase unit or a tax profile therefore does not compare equal to its own cached
    // copy.
    read.matchType = QString::fromLatin1(cachedMatch);
    return read;
}

}  // namespace trovel
