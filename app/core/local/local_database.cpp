#include "core/local/local_database.h"

#include <QDateTime>

#include <utility>

namespace trovel {

QCoro::Task<> LocalDatabase::markInvoicesSynced(std::vector<SyncedSale> sales)
{
    for (SyncedSale& sale : sales)
        co_await markInvoiceSynced(std::move(sale.clientTransactionId), std::move(sale.invoiceNumber));
}

QString outboxTimestamp(const QDateTime& localTime)
{
    // QDateTime holds milliseconds only, so the microsecond digits (written when not zero) never
    // arise and the text always ends with the three millisecond digits.
    return localTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

}  // namespace trovel
