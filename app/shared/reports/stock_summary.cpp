/*
 * Turns the server's stock summary reply into plain values. StockSummary::fromJson reads the
 * product rows through StockSummaryLine::fromJson, then the two counts through requireCount. A
 * line's low and out-of-stock answers come from its status text alone, so no quantity is compared
 * with a reorder level here.
 */
#include "shared/reports/stock_summary.h"

#include "core/json/json_read.h"

#include <limits>

namespace trovel {

namespace {

int requireCount(const Json& object, std::string_view key)
{
    const std::int64_t value = requireInt(object, key);
    // The range is checked on the 64-bit value before the cast narrows it: 3000000000 throws here
    // instead of becoming some other int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw ReadError("Reply key \"" + std::string(key) + "\" is not an integer in range");
    return static_cast<int>(value);
}

}  // namespace

StockSummaryLine StockSummaryLine::fromJson(const Json& object)
{
    StockSummaryLine line;
    line.productId = requireString(object, "product_id");
    line.sku = requireString(object, "sku");
    line.name = requireString(object, "name");
    line.uomCode = requireString(object, "uom_code");
    line.onHandQty = requireDecimal(object, "on_hand_qty");
    line.reorderLevel = optionalDecimal(object, "reorder_level");
    // Not kept, but a target that is not decimal text makes the reply malformed.
    optionalDecimal(object, "reorder_target");
    line.status = requireString(object, "status");
    // Without the key the alert counts as on, the same default as the field's own.
    line.stockAlertEnabled = optionalBool(object, "stock_alert_enabled").value_or(true);
    return line;
}

bool StockSummaryLine::isOutOfStock() const
{
    // The status decides even when onHandQty is 0: with any other status text the line is not out
    // of stock.
    return status == QLatin1String("OUT_OF_STOCK");
}

bool StockSummaryLine::isLowStock() const
{
    return status == QLatin1String("LOW_STOCK");
}

StockSummary StockSummary::fromJson(const Json& object)
{
    StockSummary summary;
    summary.products = requireRecordList<StockSummaryLine>(object, "products");
    summary.lowStockCount = requireCount(object, "low_stock_count");
    summary.outOfStockCount = requireCount(object, "out_of_stock_count");
    return summary;
}

}  // namespace trovel
