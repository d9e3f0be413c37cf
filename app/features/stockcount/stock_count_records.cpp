/*
 * Turns the server's JSON replies into the records used by the stock count screens. Each
 * fromJson() reads its fields through the require and optional helpers, so a malformed reply fails
 * here and does not reach a screen half filled. Some fields are checked and then dropped.
 */
#include "features/stockcount/stock_count_records.h"

#include "core/json/json_read.h"

namespace trovel {

namespace {

// Read for its form only: a completion time that is present must be a date-time.
void checkCompletedAt(const Json& object)
{
    (void)optionalDateTime(object, "completed_at");
}

}  // namespace

// Mode and status are kept as the text received, not compared with known values, so a new status
// does not make the register unreadable.
StockCountSummary StockCountSummary::fromJson(const Json& object)
{
    StockCountSummary count;
    count.id = requireString(object, "id");
    count.locationName = requireString(object, "location_name");
    count.countMode = requireString(object, "count_mode");
    count.status = requireString(object, "status");
    count.startedAt = requireDateTime(object, "started_at");
    checkCompletedAt(object);
    return count;
}

CountLine CountLine::fromJson(const Json& object)
{
    CountLine line;
    line.id = requireString(object, "id");
    // Not kept, but a line without its product or batch is not a count line.
    (void)requireString(object, "product_id");
    (void)requireString(object, "batch_id");
    line.productName = requireString(object, "product_name");
    line.sku = requireString(object, "sku");
    line.batchCode = requireString(object, "batch_code");
    // The three quantities are read independently; nothing checks that the variance equals counted
    // minus expected.
    line.expectedQty = requireDecimal(object, "expected_qty");
    line.countedQty = requireDecimal(object, "counted_qty");
    line.varianceQty = requireDecimal(object, "variance_qty");
    line.reason = optionalString(object, "reason");
    return line;
}

StockCountDetail StockCountDetail::fromJson(const Json& object)
{
    StockCountDetail count;
    count.id = requireString(object, "id");
    (void)requireString(object, "location_id");
    count.countMode = requireString(object, "count_mode");
    count.status = requireString(object, "status");
    (void)requireDateTime(object, "started_at");
    checkCompletedAt(object);
    count.lines = requireRecordList<CountLine>(object, "lines");
    return count;
}

// Filled by position, so the order must follow the member declarations. The id and the batch code
// are both strings, and swapping them would still compile.
BatchOption BatchOption::fromJson(const Json& object)
{
    return {requireString(object, "id"), requireString(object, "batch_code"), requireDecimal(object, "available_qty")};
}

PostCountResult PostCountResult::fromJson(const Json& object)
{
    return {requireInt(object, "lines_adjusted"), requireDecimal(object, "net_value_delta")};
}

}  // namespace trovel
