#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// A catalogue product as the counter and the product pickers see it.
struct Product {
    // The match type of a product read from the local cache.
    static constexpr auto cachedMatch = "CACHED";

    QString id;
    QString sku;
    QString name;
    std::optional<QString> localNameTa;
    QString defaultPurchaseUomId;  // empty when the server gives none
    std::optional<QString> taxProfileId;
    std::optional<Decimal> mrp;
    std::optional<Decimal> sellingPrice;
    bool batchRequired = false;
    bool looseSaleAllowed = false;
    bool active = false;
    QString matchType;  // the server's word, empty when none, "CACHED" from the cache

    // A product object of the search reply, with the match type of its hit.
    static Product fromJson(const Json& product, const QString& matchType = {});
    // A search hit {"product": {...}, "match_type": text or null}.
    static Product fromSearchResult(const Json& hit);

    // The local cache row: id, sku, name, local_name_ta, mrp, selling_price (plain decimal text
    // or null) and the flags as the integers 1 and 0. The unit, tax profile and match type are
    // not cached.
    Json toCacheRow() const;
    static Product fromCacheRow(const Json& row);

    bool operator==(const Product&) const = default;
};

struct ProductSearchResult {
    std::vector<Product> results;  // in the order received
    bool fromCache = false;
};

}  // namespace trovel
