#pragma once

#include "features/pos/invoice_detail.h"
#include "features/pos/invoice_summary.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The invoice archive's REST calls, made per use around the shared client; it owns nothing,
// caches nothing and retries nothing. Request failures are the client's ApiError, unchanged; a
// malformed reply is a ReadError and nothing is returned in part.
class InvoiceHistoryApi {
public:
    explicit InvoiceHistoryApi(ApiClient& api) : m_api(api) {}

    // The first 50 invoices the server matches, in its order. An empty query sends no "q"; any
    // other is sent untrimmed.
    QCoro::Task<std::vector<InvoiceSummary>> list(QString query);
    QCoro::Task<InvoiceDetail> getDetail(QString id);

    // The path and query that `list` requests.
    static QString listPath(const QString& query);

private:
    ApiClient& m_api;
};

}  // namespace trovel
