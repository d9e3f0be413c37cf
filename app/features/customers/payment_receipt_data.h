#pragma once

#include "core/decimal.h"
#include "shared/store/store_profile.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// Everything one payment receipt prints; the document is built from it alone.
struct PaymentReceiptData {
    QString paymentId;
    QDateTime receivedAt;
    QString customerName;
    QString customerCode;
    std::optional<QString> customerPhone;
    Decimal amount;
    QString method;  // CASH, BANK, UPI, OTHER or any other code the server holds
    std::optional<QString> reference;
    Decimal previousBalance;
    Decimal newBalance;
    std::optional<QString> receivedBy;
    StoreProfile store;

    // "RCPT-", the local date of receipt as "yyMMdd", "-" and the first six characters of the
    // payment id without its hyphens, upper-cased. The local date keeps the number of a receipt
    // the same when it is rebuilt later from the server's instant.
    QString receiptNumber() const;
    // The receipt number, cleaned for a file system, with ".pdf".
    QString fileName() const;
};

}  // namespace trovel
