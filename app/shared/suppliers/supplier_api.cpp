/*
 * Builds the supplier requests, sends them through the shared client and parses the replies into
 * typed records. The three combined changes each run in two steps, first the post or put and then
 * getDetail(), so a failure of the second step surfaces after the change was made. Payments take
 * one step and go to a path of their own.
 */
#include "shared/suppliers/supplier_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {

// Only the id is encoded. Callers add suffixes such as "/status" afterwards, so that their slashes
// remain separators.
QString supplierPath(const QString& id)
{
    return QStringLiteral("/api/v1/suppliers/") + encodePathSegment(id);
}

}  // namespace

QCoro::Task<std::vector<SupplierSummary>> SupplierApi::search(QString query)
{
    const Json reply = co_await m_api.getAuthed(searchedPath(QStringLiteral("/api/v1/suppliers"), query));
    co_return requireRecordList<SupplierSummary>(reply, "suppliers");
}

QCoro::Task<SupplierDetail> SupplierApi::getDetail(QString id)
{
    const Json reply = co_await m_api.getAuthed(supplierPath(id));
    co_return SupplierDetail::fromJson(reply);
}

QCoro::Task<std::vector<SupplierLedgerEntry>> SupplierApi::getLedger(QString id)
{
    // The limit is filled in before the encoded id is joined to it, so percent signs in the id
    // cannot be taken for a place marker. The suffix becomes "/ledger?limit=100".
    const Json reply =
        co_await m_api.getAuthed(supplierPath(id) + QStringLiteral("/ledger?limit=%1").arg(ledgerLimit));
    co_return requireRecordList<SupplierLedgerEntry>(reply, "entries");
}

QCoro::Task<QString> SupplierApi::postSupplier(SupplierFields fields, QString idempotencyKey)
{
    const Json reply =
        co_await m_api.postAuthed(QStringLiteral("/api/v1/suppliers"), fields.toJson(), std::move(idempotencyKey));
    co_return requireString(reply, "id");
}

// The reply is dropped; a caller that wants the stored record reads it next, as update() does.
QCoro::Task<> SupplierApi::putSupplier(QString id, SupplierFields fields)
{
    co_await m_api.putAuthed(supplierPath(id), fields.toJson());
}

QCoro::Task<> SupplierApi::postStatus(QString id, bool active, QString idempotencyKey)
{
    Json body = Json::object();
    body["active"] = active;
    co_await m_api.postAuthed(supplierPath(id) + QStringLiteral("/status"), std::move(body),
                              std::move(idempotencyKey));
}

// Passes no key, so each call draws a new one and a second create() counts as a new request. A
// retry that must not add a supplier goes through postSupplier() with the first key.
QCoro::Task<SupplierDetail> SupplierApi::create(SupplierFields fields)
{
    const QString id = co_await postSupplier(std::move(fields));
    co_return co_await getDetail(id);
}

QCoro::Task<SupplierDetail> SupplierApi::update(QString id, SupplierFields fields)
{
    co_await putSupplier(id, std::move(fields));
    co_return co_await getDetail(std::move(id));
}

QCoro::Task<SupplierDetail> SupplierApi::setActive(QString id, bool active)
{
    co_await postStatus(id, active);
    co_return co_await getDetail(std::move(id));
}

QCoro::Task<RecordPaymentResult> SupplierApi::recordPayment(QString supplierId, Decimal amount, QString method,
                                                            QString reference, QString idempotencyKey)
{
    // The amount travels as text, which spares it the rounding of a binary floating-point number.
    // The key goes inside the body here, unlike in postSupplier(), which hands it to the client
    // separately.
    Json body = Json::object();
    body["supplier_id"] = toStd(supplierId);
    body["amount"] = toStd(amount.toPlainString());
    body["method"] = toStd(method);
    if (!reference.isEmpty())
        body["reference"] = toStd(reference);
    body["idempotency_key"] = toStd(idempotencyKey);
    const Json reply = co_await m_api.postAuthed(QStringLiteral("/api/v1/payments/supplier-payments"), std::move(body));
    co_return RecordPaymentResult::fromJson(reply);
}

}  // namespace trovel
