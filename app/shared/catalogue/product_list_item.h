#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// One row of the administrator's product list.
struct ProductListItem {
    QString id;
    QString sku;
    QString name;
    std::optional<Decimal> sellingPrice;
    bool active = true;

    static ProductListItem fromJson(const Json& object);

    bool operator==(const ProductListItem&) const = default;
};

// One page of the product list; `total` counts every match on the server and may exceed the
// rows held.
struct ProductPage {
    std::vector<ProductListItem> products;
    int total = 0;

    static ProductPage fromJson(const Json& object);
};

}  // namespace trovel
