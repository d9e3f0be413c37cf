#pragma once

#include "features/reports/stock_summary.h"

#include <QCoro/QCoroTask>

namespace trovel {

class ApiClient;

// The shop's reports, made per use around the shared client; it owns nothing and caches nothing.
// Request failures are the client's ApiError, unchanged; a malformed reply is a ReadError.
class ReportsApi {
public:
    explicit ReportsApi(ApiClient& api) : m_api(api) {}

    QCoro::Task<StockSummary> stockSummary();

private:
    ApiClient& m_api;
};

}  // namespace trovel
