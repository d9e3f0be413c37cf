#include "core/local/local_database.h"

#include <QDateTime>

#include <utility>

namespace trovel {

QCoro::Task<StoreTenant> LocalDatabase::currentTenant()
{
    co_return StoreTenant();
}

QCoro::Task<> LocalDatabase::enqueueInvoice(QString clientTransactionId, QString payloadJson)
{
    const StoreTenant tenant = co_await currentTenant();
    co_await enqueueInvoice(tenant, std::move(clientTransactionId), std::move(payloadJson));
}

QCoro::Task<std::vector<Json>> LocalDatabase::pendingInvoices()
{
    const StoreTenant tenant = co_await currentTenant();
    co_return co_await pendingInvoices(tenant);
}

QCoro::Task<int> LocalDatabase::pendingInvoiceCount()
{
    const StoreTenant tenant = co_await currentTenant();
    co_return co_await pendingInvoiceCount(tenant);
}

QCoro::Task<> LocalDatabase::markInvoiceSynced(QString clientTransactionId, std::optional<QString> invoiceNumber)
{
    std::vector<SyncedSale> sale;
    sale.push_back({std::move(clientTransactionId), std::move(invoiceNumber)});
    const StoreTenant tenant = co_await currentTenant();
    co_await markInvoicesSynced(tenant, std::move(sale));
}

QCoro::Task<> LocalDatabase::markInvoicesSynced(std::vector<SyncedSale> sales)
{
    const StoreTenant tenant = co_await currentTenant();
    co_await markInvoicesSynced(tenant, std::move(sales));
}

QCoro::Task<> LocalDatabase::markInvoiceFailed(QString clientTransactionId, QString error)
{
    const StoreTenant tenant = co_await currentTenant();
    co_await markInvoiceFailed(tenant, std::move(clientTransactionId), std::move(error));
}

QString outboxTimestamp(const QDateTime& localTime)
{
    // QDateTime holds milliseconds only, so the microsecond digits (written when not zero) never
    // arise and the text always ends with the three millisecond digits.
    return localTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

}  // namespace trovel
