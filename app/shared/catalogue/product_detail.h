#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace trovel {

// One product's full record as the catalogue administration keeps it (distinct from the
// counter's Product). Prices and figures are exact decimals.
struct ProductDetail {
    QString id;
    QString sku;
    QString name;
    std::optional<QString> localNameTa;
    std::optional<QString> categoryId;
    std::optional<QString> brandId;
    QString defaultSaleUomId;
    QString defaultPurchaseUomId;
    QString baseInventoryUomId;
    std::optional<QString> hsnCode;
    std::optional<QString> taxProfileId;
    std::optional<Decimal> packSize;
    std::optional<Decimal> standardWeightKg;
    std::optional<Decimal> mrp;
    std::optional<Decimal> sellingPrice;
    std::optional<Decimal> reorderLevel;
    std::optional<Decimal> reorderTarget;
    std::optional<Decimal> minPriceFloor;
    bool batchRequired = false;
    bool expiryRequired = false;
    bool looseSaleAllowed = false;
    bool scaleRequired = false;
    QString productType = QStringLiteral("FEED");
    bool active = true;
    bool stockAlertEnabled = true;
    QStringList barcodes;
    QStringList aliases;

    // Optional texts and decimals that are absent, null or "" read as none.
    static ProductDetail fromJson(const Json& object);
    // The create and update body: keys in field order, without id and active; unset fields
    // left out; MRP, selling price and price floor with two decimals, other figures plain.
    Json toJson() const;
    // The same record with another stock-alert flag.
    ProductDetail copyWith(bool newStockAlertEnabled) const;

    bool operator==(const ProductDetail&) const = default;
};

}  // namespace trovel
