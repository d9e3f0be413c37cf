/*
 * Supplies the calls that name no tenant by passing the current one to the virtual forms that take
 * it, so a store implements only those. The tenant is read at the moment of the call, and a later
 * change of sign-in does not redirect work already handed over.
 */
#include "core/local/local_database.h"

#include <QDateTime>

#include <utility>

namespace trovel {

QCoro::Task<> LocalDatabase::enqueueInvoice(QString clientTransactionId, QString payloadJson)
{
    return enqueueInvoice(currentTenant(), std::move(clientTransactionId), std::move(payloadJson));
}

QCoro::Task<std::vector<Json>> LocalDatabase::pendingInvoices()
{
    return pendingInvoices(currentTenant());
}

QCoro::Task<int> LocalDatabase::pendingInvoiceCount()
{
    return pendingInvoiceCount(currentTenant());
}

QCoro::Task<> LocalDatabase::markInvoiceSynced(QString clientTransactionId, std::optional<QString> invoiceNumber)
{
    // A single sale travels as a list of one, so it is marked by the same code as a batch.
    std::vector<SyncedSale> sale;
    sale.push_back({std::move(clientTransactionId), std::move(invoiceNumber)});
    return markInvoicesSynced(currentTenant(), std::move(sale));
}

QCoro::Task<> LocalDatabase::markInvoicesSynced(std::vector<SyncedSale> sales)
{
    return markInvoicesSynced(currentTenant(), std::move(sales));
}

QCoro::Task<> LocalDatabase::markInvoiceFailed(QString clientTransactionId, QString error)
{
    return markInvoiceFailed(currentTenant(), std::move(clientTransactionId), std::move(error));
}

// A time in another zone is first moved to local time, and the text itself names no zone. Seven
// milliseconds past 10:15 on 1 March 2025 gives "2025-03-01T10:15:00.007".
QString outboxTimestamp(const QDateTime& localTime)
{
    // QDateTime holds milliseconds only, so the microsecond digits (written when not zero) never
    // arise and the text always ends with the three millisecond digits.
    return localTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

}  // namespace trovel
