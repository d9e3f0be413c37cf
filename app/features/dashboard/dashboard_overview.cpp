/*
 * Reads the server's dashboard reply into plain structs and derives the growth percentage from two
 * of its periods. DashboardOverview::fromJson starts at the top object and hands the nested
 * objects and lists to the smaller record types. The fromJson functions also read some fields
 * whose value they drop, so those fields remain part of what a valid reply must contain.
 */
#include "features/dashboard/dashboard_overview.h"

#include "core/json/json_read.h"

#include <cmath>

namespace trovel {

namespace {

double overviewAmount(const Decimal& amount)
{
    return amount.toPlainString().toDouble();
}

}  // namespace

PeriodSales PeriodSales::fromJson(const Json& object)
{
    PeriodSales sales;
    sales.invoiceCount = requireInt(object, "invoice_count");
    // These three results are dropped on purpose: the calls only check that the fields are there
    // and readable. Removing them would accept replies that are refused now.
    requireDecimal(object, "gross_sales");
    requireDecimal(object, "discount_total");
    requireDecimal(object, "tax_total");
    sales.netSales = requireDecimal(object, "net_sales");
    sales.byTender = requireRecordList<TenderTotal>(object, "by_tender");
    return sales;
}

DailySalesPoint DailySalesPoint::fromJson(const Json& object)
{
    DailySalesPoint point;
    point.date = requireDate(object, "date");
    point.invoiceCount = requireInt(object, "invoice_count");
    point.netSales = requireDecimal(object, "net_sales");
    return point;
}

TopProductLine TopProductLine::fromJson(const Json& object)
{
    TopProductLine line;
    // The identifiers and the quantity are likewise checked but not kept.
    requireString(object, "product_id");
    requireString(object, "sku");
    line.name = requireString(object, "name");
    requireDecimal(object, "qty_sold");
    line.revenue = requireDecimal(object, "revenue");
    return line;
}

DashboardStockHealth DashboardStockHealth::fromJson(const Json& object)
{
    DashboardStockHealth health;
    // The counts are taken as sent; nothing here checks that the three states add up to the total.
    health.totalProducts = requireInt(object, "total_products");
    health.inStock = requireInt(object, "in_stock");
    health.lowStock = requireInt(object, "low_stock");
    health.outOfStock = requireInt(object, "out_of_stock");
    health.totalStockValue = requireDecimal(object, "total_stock_value");
    return health;
}

ReceivableLine ReceivableLine::fromJson(const Json& object)
{
    ReceivableLine line;
    requireString(object, "customer_id");
    line.name = requireString(object, "name");
    line.balance = requireDecimal(object, "balance");
    requireDecimal(object, "credit_limit");
    return line;
}

PayableLine PayableLine::fromJson(const Json& object)
{
    PayableLine line;
    requireString(object, "supplier_id");
    line.name = requireString(object, "name");
    line.payable = requireDecimal(object, "payable");
    return line;
}

RecentInvoiceLine RecentInvoiceLine::fromJson(const Json& object)
{
    RecentInvoiceLine line;
    line.invoiceNumber = requireString(object, "invoice_number");
    // The customer name and the finalizing time are the two fields that may be missing, so an
    // invoice without them does not make the whole overview fail.
    line.customerName = optionalString(object, "customer_name");
    line.grandTotal = requireDecimal(object, "grand_total");
    line.paymentStatus = requireString(object, "payment_status");
    line.finalizedAt = optionalDateTime(object, "finalized_at");
    return line;
}

DashboardOverview DashboardOverview::fromJson(const Json& object)
{
    DashboardOverview overview;
    // An exception from any field leaves before the return, so a caller gets a complete overview
    // or none.
    overview.today = PeriodSales::fromJson(requireObject(object, "today"));
    overview.yesterday = PeriodSales::fromJson(requireObject(object, "yesterday"));
    overview.last30Days = PeriodSales::fromJson(requireObject(object, "last_30_days"));
    overview.salesTrend = requireRecordList<DailySalesPoint>(object, "sales_trend");
    overview.topProducts = requireRecordList<TopProductLine>(object, "top_products");
    overview.stockHealth = DashboardStockHealth::fromJson(requireObject(object, "stock_health"));
    overview.receivables = requireRecordList<ReceivableLine>(object, "receivables");
    overview.totalReceivables = requireDecimal(object, "total_receivables");
    overview.payables = requireRecordList<PayableLine>(object, "payables");
    overview.totalPayables = requireDecimal(object, "total_payables");
    overview.recentInvoices = requireRecordList<RecentInvoiceLine>(object, "recent_invoices");
    return overview;
}

std::optional<double> DashboardOverview::netSalesGrowthPct() const
{
    const double before = overviewAmount(yesterday.netSales);
    // A zero figure would be a division by zero below.
    if (before == 0)
        return std::nullopt;
    // The subtraction is done in Decimal, and only the result becomes a double. Yesterday 400 and
    // today 300 give -100 / 400 * 100 = -25. Yesterday -200 and today 100 give 300 / 200 * 100 =
    // 150, where dividing by the signed figure would give -150.
    return overviewAmount(today.netSales - yesterday.netSales) / std::abs(before) * 100;
}

}  // namespace trovel
