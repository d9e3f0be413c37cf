#pragma once

#include "features/customers/receipt_records.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace trovel {

class ApiClient;

// Customer receipts, made per use around the shared client; it keeps nothing between calls.
// Failures are the client's ApiError; a reply that breaks the reading rules is a ReadError.
class ReceiptApi {
public:
    explicit ReceiptApi(ApiClient& api) : m_api(api) {}

    // POST /api/v1/payments/receipts. The caller owns the key: a repeat of an unchanged draft
    // after a failure carries the same one, so the server books the money once.
    QCoro::Task<RecordReceiptResult> recordReceipt(ReceiptDraft draft, QString idempotencyKey);
    // GET /api/v1/payments/{id}.
    QCoro::Task<ManualPaymentDetail> getPayment(QString paymentId);

private:
    ApiClient& m_api;
};

}  // namespace trovel
