#pragma once

#include "features/stockcount/stock_count_records.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The stock counts of the shop, made per use around the shared client; it owns nothing and
// caches nothing. Request failures are the client's ApiError, unchanged; a malformed reply is a
// ReadError. The four writes carry no repeat key in their bodies, so each goes under an
// Idempotency-Key that the caller keeps for a retry of the same draft.
class StockCountApi {
public:
    explicit StockCountApi(ApiClient& api) : m_api(api) {}

    // The first 50 counts only; no other page is asked for.
    QCoro::Task<std::vector<StockCountSummary>> list();
    // The new count's id.
    QCoro::Task<QString> startCount(QString countMode, QString locationId, QString idempotencyKey);
    QCoro::Task<StockCountDetail> getDetail(QString countId);
    // An empty reason is sent as no reason.
    QCoro::Task<> recordCount(QString countId, QString productId, QString batchId, Decimal countedQty, QString reason,
                              QString idempotencyKey);
    QCoro::Task<std::vector<BatchOption>> listBatchesForProduct(QString countId, QString productId);
    QCoro::Task<PostCountResult> postCount(QString countId, QString idempotencyKey);
    QCoro::Task<> cancelCount(QString countId, QString idempotencyKey);

private:
    ApiClient& m_api;
};

}  // namespace trovel
