#pragma once

#include "shared/reports/report_records.h"
#include "shared/reports/stock_summary.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <vector>

namespace trovel {

class ApiClient;

// The shop's reports, made per use around the shared client; it owns nothing and caches nothing.
// Request failures are the client's ApiError, unchanged; a malformed reply is a ReadError.
class ReportsApi {
public:
    explicit ReportsApi(ApiClient& api) : m_api(api) {}

    QCoro::Task<StockSummary> stockSummary();
    QCoro::Task<std::vector<StockOnHandLine>> stockOnHand();
    QCoro::Task<std::vector<CustomerBalance>> customerBalances();
    // Both ends belong to the range; a one-day report passes the same date twice.
    QCoro::Task<SalesSummary> salesSummary(QDate from, QDate to);
    // Whatever the server keeps: no range and no paging.
    QCoro::Task<std::vector<EodHistoryEntry>> eodHistory();

private:
    ApiClient& m_api;
};

}  // namespace trovel
