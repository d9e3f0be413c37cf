/*
 * Sends each call as one authenticated request through the shared client and reads the JSON reply
 * into a typed record.
 */
#include "features/customers/receipt_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"

namespace trovel {

// Both parameters are taken by value, so they live in the coroutine's frame while the request is
// awaited.
QCoro::Task<RecordReceiptResult> ReceiptApi::recordReceipt(ReceiptDraft draft, QString idempotencyKey)
{
    const Json reply =
        co_await m_api.postAuthed(QStringLiteral("/api/v1/payments/receipts"), draft.toJson(idempotencyKey));
    co_return RecordReceiptResult::fromJson(reply);
}

QCoro::Task<ManualPaymentDetail> ReceiptApi::getPayment(QString paymentId)
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/payments/") + encodePathSegment(paymentId));
    co_return ManualPaymentDetail::fromJson(reply);
}

}  // namespace trovel
