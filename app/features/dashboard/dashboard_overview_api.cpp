/*
 * Fetches the dashboard report with an authenticated GET and parses the reply into a
 * DashboardOverview.
 */
#include "features/dashboard/dashboard_overview_api.h"

#include "core/api/api_client.h"

namespace trovel {

QCoro::Task<DashboardOverview> DashboardOverviewApi::fetch()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/reports/dashboard"));
    co_return DashboardOverview::fromJson(reply);
}

}  // namespace trovel
