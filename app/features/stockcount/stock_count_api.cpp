/*
 * Maps each stock count operation to one authenticated request under a common path and reads the
 * JSON reply into a record. Reads go through getAuthed, and writes through postAuthed with the
 * caller's idempotency key. Callers make the StockCountApi as a temporary that is gone while the
 * request is still running, so a method must not touch its members after its first co_await. For
 * the same reason the arguments are taken by value, which keeps them in the coroutine's own frame.
 */
#include "features/stockcount/stock_count_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {

const QString countsPath = QStringLiteral("/api/v1/stock-counts");

// The id is encoded as a single path segment, so that a character such as a slash in it cannot
// change the route.
QString countPath(const QString& countId)
{
    return countsPath + QLatin1Char('/') + encodePathSegment(countId);
}

}  // namespace

QCoro::Task<std::vector<StockCountSummary>> StockCountApi::list()
{
    const Json reply = co_await m_api.getAuthed(countsPath + QStringLiteral("?limit=50&offset=0"));
    co_return requireRecordList<StockCountSummary>(reply, "stock_counts");
}

QCoro::Task<QString> StockCountApi::startCount(QString countMode, QString locationId, QString idempotencyKey)
{
    Json body = Json::object();
    body["location_id"] = locationId.toStdString();
    body["count_mode"] = countMode.toStdString();
    const Json reply = co_await m_api.postAuthed(countsPath, std::move(body), std::move(idempotencyKey));
    co_return requireString(reply, "id");
}

QCoro::Task<StockCountDetail> StockCountApi::getDetail(QString countId)
{
    const Json reply = co_await m_api.getAuthed(countPath(countId));
    co_return StockCountDetail::fromJson(reply);
}

QCoro::Task<> StockCountApi::recordCount(QString countId, QString productId, QString batchId, Decimal countedQty,
                                         QString reason, QString idempotencyKey)
{
    Json body = Json::object();
    body["product_id"] = productId.toStdString();
    body["batch_id"] = batchId.toStdString();
    // Sent as plain decimal text and not as a JSON number, so the quantity does not pass through
    // floating point.
    body["counted_qty"] = countedQty.toPlainString().toStdString();
    if (!reason.isEmpty())
        body["reason"] = reason.toStdString();
    co_await m_api.postAuthed(countPath(countId) + QStringLiteral("/lines"), std::move(body), std::move(idempotencyKey));
}

QCoro::Task<std::vector<BatchOption>> StockCountApi::listBatchesForProduct(QString countId, QString productId)
{
    const Json reply = co_await m_api.getAuthed(countPath(countId) + QStringLiteral("/batches?product_id=") +
                                                encodeQueryComponent(productId));
    co_return requireRecordList<BatchOption>(reply, "batches");
}

// The count is named by the path alone, so the body is an empty object.
QCoro::Task<PostCountResult> StockCountApi::postCount(QString countId, QString idempotencyKey)
{
    const Json reply =
        co_await m_api.postAuthed(countPath(countId) + QStringLiteral("/post"), Json::object(), std::move(idempotencyKey));
    co_return PostCountResult::fromJson(reply);
}

QCoro::Task<> StockCountApi::cancelCount(QString countId, QString idempotencyKey)
{
    co_await m_api.postAuthed(countPath(countId) + QStringLiteral("/cancel"), Json::object(), std::move(idempotencyKey));
}

}  // namespace trovel
