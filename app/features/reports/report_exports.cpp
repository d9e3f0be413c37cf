/*
 * Turns report records that are already in memory into a file name, a header row and rows of text
 * cells. Nothing is fetched, sorted or written to disk here: rows keep the order of the records,
 * and the tabs pass the three parts on to the platform's export call. Rows carry no column names,
 * so the cells of a row must stay in the order of the headers above it.
 */
#include "features/reports/report_exports.h"

#include "core/format/calendar_date_text.h"
#include "core/format/date_format.h"
#include "shared/reports/reports_api.h"

namespace trovel {

namespace {

QString twoDecimals(const Decimal& amount)
{
    return amount.toFixed(2);
}

// An absent amount becomes an empty cell, which keeps it distinct from a real zero amount.
QString twoDecimalsOrEmpty(const std::optional<Decimal>& amount)
{
    return amount ? twoDecimals(*amount) : QString();
}

}  // namespace

CsvExport salesSummaryExport(const SalesSummary& summary, DateRange period)
{
    // Both ends of the period go into the name, so a one-day period repeats its date on either
    // side of "-to-".
    CsvExport file{QStringLiteral("sales-summary-") + calendarDateText(period.start) + QStringLiteral("-to-") +
                       calendarDateText(period.end) + QStringLiteral(".csv"),
                   {QStringLiteral("Metric"), QStringLiteral("Amount")},
                   {}};
    file.rows = {{QStringLiteral("Invoices"), QString::number(summary.invoiceCount)},
                 {QStringLiteral("Gross Sales"), twoDecimals(summary.grossSales)},
                 {QStringLiteral("Discounts"), twoDecimals(summary.discountTotal)},
                 {QStringLiteral("Tax"), twoDecimals(summary.taxTotal)},
                 {QStringLiteral("Net Sales"), twoDecimals(summary.netSales)}};
    // Tenders follow the five fixed metrics as further rows of the same two columns, so a summary
    // with three tenders gives 5 + 3 = 8 rows.
    for (const TenderTotal& tender : summary.byTender)
        file.rows.push_back({QStringLiteral("Tender: ") + tender.method, twoDecimals(tender.total)});
    return file;
}

CsvExport stockOnHandExport(const std::vector<StockOnHandLine>& lines, QDate today)
{
    CsvExport file{QStringLiteral("stock-on-hand-") + calendarDateText(today) + QStringLiteral(".csv"),
                   {QStringLiteral("SKU"), QStringLiteral("Product"), QStringLiteral("Available Qty"),
                    QStringLiteral("Batch Count"), QStringLiteral("Nearest Expiry")},
                   {}};
    file.rows.reserve(lines.size());
    // The quantity is not rounded to two decimals as amounts are. A product without an expiry
    // still gets its fifth cell, left empty, so the row stays as long as the headers.
    for (const StockOnHandLine& line : lines)
        file.rows.push_back({line.sku, line.name, line.totalAvailable.toPlainString(), QString::number(line.batchCount),
                             line.nearestExpiry ? calendarDateText(*line.nearestExpiry) : QString()});
    return file;
}

CsvExport customerBalancesExport(const std::vector<CustomerBalance>& customers, QDate today)
{
    CsvExport file{QStringLiteral("customer-balances-") + calendarDateText(today) + QStringLiteral(".csv"),
                   {QStringLiteral("Customer"), QStringLiteral("Outstanding Balance"), QStringLiteral("Credit Limit")},
                   {}};
    file.rows.reserve(customers.size());
    // The over-limit mark of the cards has no column here; a reader compares the two amounts.
    for (const CustomerBalance& customer : customers)
        file.rows.push_back({customer.name, twoDecimals(customer.balance), twoDecimals(customer.creditLimit)});
    return file;
}

CsvExport eodHistoryExport(const std::vector<EodHistoryEntry>& days, QDate today)
{
    CsvExport file{QStringLiteral("eod-history-") + calendarDateText(today) + QStringLiteral(".csv"),
                   {QStringLiteral("Business Date"), QStringLiteral("Opening Cash"), QStringLiteral("Cash Sales"),
                    QStringLiteral("Cash Refunds"), QStringLiteral("Expected Cash"), QStringLiteral("Actual Cash"),
                    QStringLiteral("Variance"), QStringLiteral("Status")},
                   {}};
    file.rows.reserve(days.size());
    // Actual cash and variance may be absent. Their cells are then empty rather than left out,
    // which keeps the status in the eighth column.
    for (const EodHistoryEntry& day : days)
        file.rows.push_back({formatDate(day.businessDate), twoDecimals(day.openingCash), twoDecimals(day.cashSales),
                             twoDecimals(day.cashRefunds), twoDecimals(day.expectedCash),
                             twoDecimalsOrEmpty(day.actualCash), twoDecimalsOrEmpty(day.variance), day.status});
    return file;
}

}  // namespace trovel
