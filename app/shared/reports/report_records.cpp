/*
 * Reads the report records from the server's JSON, one fromJson for each kind. Required fields
 * must be present and readable, while optional ones end up empty or at a default. Totals are
 * copied as sent and not checked against each other.
 */
#include "shared/reports/report_records.h"

#include "core/json/json_read.h"

namespace trovel {

StockOnHandLine StockOnHandLine::fromJson(const Json& object)
{
    StockOnHandLine line;
    line.productId = requireString(object, "product_id");
    line.sku = requireString(object, "sku");
    line.name = requireString(object, "name");
    line.totalAvailable = requireDecimal(object, "total_available");
    line.batchCount = requireInt(object, "batch_count");
    // A missing flag counts as false, so the line then shows no expiry warning of its own.
    line.expiringWithin30Days = optionalBool(object, "expiring_within_30_days").value_or(false);
    line.nearestExpiry = optionalDate(object, "nearest_expiry");
    return line;
}

CustomerBalance CustomerBalance::fromJson(const Json& object)
{
    // Filled by position, so the order must follow the struct's fields. Swapping the two decimals
    // would still compile and would turn isOverLimit around.
    return {requireString(object, "customer_id"), requireString(object, "name"), requireDecimal(object, "balance"),
            requireDecimal(object, "credit_limit")};
}

SalesSummary SalesSummary::fromJson(const Json& object)
{
    SalesSummary summary;
    summary.invoiceCount = requireInt(object, "invoice_count");
    summary.grossSales = requireDecimal(object, "gross_sales");
    summary.discountTotal = requireDecimal(object, "discount_total");
    summary.taxTotal = requireDecimal(object, "tax_total");
    summary.netSales = requireDecimal(object, "net_sales");
    // The list itself is required even when it has no entries; each entry is read by TenderTotal.
    summary.byTender = requireRecordList<TenderTotal>(object, "by_tender");
    return summary;
}

EodHistoryEntry EodHistoryEntry::fromJson(const Json& object)
{
    EodHistoryEntry entry;
    entry.businessDate = requireDate(object, "business_date");
    entry.openingCash = requireDecimal(object, "opening_cash");
    entry.cashSales = requireDecimal(object, "cash_sales");
    entry.cashRefunds = requireDecimal(object, "cash_refunds");
    entry.expectedCash = requireDecimal(object, "expected_cash");
    // Empty when the server sends no count, which keeps an uncounted day apart from one counted at
    // zero.
    entry.actualCash = optionalDecimal(object, "actual_cash");
    entry.variance = optionalDecimal(object, "variance");
    entry.status = requireString(object, "status");
    return entry;
}

}  // namespace trovel
