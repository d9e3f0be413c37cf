/*
 * Reads the stock summary with an authenticated GET and parses the JSON reply into a record.
 */
#include "features/reports/reports_api.h"

#include "core/api/api_client.h"

namespace trovel {

QCoro::Task<StockSummary> ReportsApi::stockSummary()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/reports/stock-summary"));
    co_return StockSummary::fromJson(reply);
}

}  // namespace trovel
