/*
 * Numbers a receipt from its payment's id and local date, so id "ab-12cd34ef" received on 5 March
 * 2024 gives "RCPT-240305-AB12CD".
 */
#include "features/customers/payment_receipt_data.h"

#include "core/format/file_name.h"

namespace trovel {

QString PaymentReceiptData::receiptNumber() const
{
    QString id = paymentId;
    id.remove(u'-');
    return QStringLiteral("RCPT-") + receivedAt.toLocalTime().toString(QStringLiteral("yyMMdd")) + u'-'
           + id.left(6).toUpper();
}

QString PaymentReceiptData::fileName() const { return cleanFileName(receiptNumber()) + QStringLiteral(".pdf"); }

}  // namespace trovel
