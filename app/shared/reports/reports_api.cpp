/*
 * Fetches each report with one authenticated GET and hands the reply to the matching record
 * reader. The list reports arrive as an object with the rows under a named key, and the two
 * summaries are read from the reply object itself.
 */
#include "shared/reports/reports_api.h"

#include "core/api/api_client.h"
#include "core/format/calendar_date_text.h"
#include "core/json/json_read.h"

namespace trovel {

QCoro::Task<StockSummary> ReportsApi::stockSummary()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/reports/stock-summary"));
    co_return StockSummary::fromJson(reply);
}

QCoro::Task<std::vector<StockOnHandLine>> ReportsApi::stockOnHand()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/reports/stock-on-hand"));
    co_return requireRecordList<StockOnHandLine>(reply, "products");
}

QCoro::Task<std::vector<CustomerBalance>> ReportsApi::customerBalances()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/reports/customer-balances"));
    co_return requireRecordList<CustomerBalance>(reply, "customers");
}

// The order of from and to is not checked here.
QCoro::Task<SalesSummary> ReportsApi::salesSummary(QDate from, QDate to)
{
    // The dates are joined into the query without escaping, so calendarDateText has to give text
    // that may stand in a URL as it is.
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/reports/sales-summary?date_from=") +
                                                calendarDateText(from) + QStringLiteral("&date_to=") + calendarDateText(to));
    co_return SalesSummary::fromJson(reply);
}

QCoro::Task<std::vector<EodHistoryEntry>> ReportsApi::eodHistory()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/reports/eod-history"));
    // The rows are under "sessions" and keep the order of the reply.
    co_return requireRecordList<EodHistoryEntry>(reply, "sessions");
}

}  // namespace trovel
