#pragma once

#include "features/dashboard/dashboard_overview.h"

#include <QCoro/QCoroTask>

namespace trovel {

class ApiClient;

// The dashboard overview report, made per use around the shared client. Request failures are the
// client's ApiError, unchanged; a malformed reply is a ReadError.
class DashboardOverviewApi {
public:
    explicit DashboardOverviewApi(ApiClient& api) : m_api(api) {}

    QCoro::Task<DashboardOverview> fetch();

private:
    ApiClient& m_api;
};

}  // namespace trovel
