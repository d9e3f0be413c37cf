#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// What staff enter for a receipt: money a customer pays into the account apart from a sale.
// Two drafts are equal when a second recording of one would book the same money again.
struct ReceiptDraft {
    QString customerId;
    Decimal amount;
    QString method;     // CASH, BANK or OTHER
    QString reference;  // trimmed; empty when none

    // "customer_id", "amount" as plain decimal text, "method", "reference" (only when not
    // empty) and "idempotency_key", every value text.
    Json toJson(const QString& idempotencyKey) const;

    friend bool operator==(const ReceiptDraft&, const ReceiptDraft&) = default;
};

// The server's answer to a recorded receipt.
struct RecordReceiptResult {
    QString paymentId;
    bool duplicate = false;  // the key had been recorded before; absent or null is false

    static RecordReceiptResult fromJson(const Json& object);
};

// One recorded payment, read back to rebuild its receipt.
struct ManualPaymentDetail {
    QString paymentId;
    Decimal amount;
    QString method;
    std::optional<QString> reference;  // as sent, none when blank
    QDateTime receivedAt;              // as parsed: UTC when the text names a zone
    std::optional<QString> createdByName;

    static ManualPaymentDetail fromJson(const Json& object);
};

}  // namespace trovel
