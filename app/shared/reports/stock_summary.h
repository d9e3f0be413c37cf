#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// One product's stock in the stock summary.
struct StockSummaryLine {
    QString productId;
    QString sku;
    QString name;
    QString uomCode;  // the unit of the quantity and the reorder level
    Decimal onHandQty;
    std::optional<Decimal> reorderLevel;
    QString status;  // "LOW_STOCK", "OUT_OF_STOCK", or any other text for a product in stock
    bool stockAlertEnabled = true;

    static StockSummaryLine fromJson(const Json& object);

    // Exact, case-sensitive comparisons of the status.
    bool isOutOfStock() const;
    bool isLowStock() const;
};

// The shop's stock summary. The two counts are the server's own, never recounted from the lines.
struct StockSummary {
    std::vector<StockSummaryLine> products;  // in reply order
    int lowStockCount = 0;
    int outOfStockCount = 0;

    static StockSummary fromJson(const Json& object);
};

}  // namespace trovel
