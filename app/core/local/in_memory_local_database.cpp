#include "core/local/in_memory_local_database.h"

#include "core/local/outbox_row.h"

#include <QDateTime>

#include <algorithm>

namespace trovel {

Json* InMemoryLocalDatabase::findOutboxRow(const QString& clientTransactionId)
{
    const std::string id = toStd(clientTransactionId);
    const auto found = std::find_if(m_outbox.begin(), m_outbox.end(),
                                    [&id](const Json& row) { return row.at("client_transaction_id") == id; });
    return found == m_outbox.end() ? nullptr : &*found;
}

QCoro::Task<> InMemoryLocalDatabase::enqueueInvoice(StoreTenant, QString clientTransactionId, QString payloadJson)
{
    if (findOutboxRow(clientTransactionId))
        co_return;
    m_outbox.push_back(makeOutboxRow(clientTransactionId, payloadJson, outboxTimestamp(QDateTime::currentDateTime())));
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::pendingInvoices(StoreTenant)
{
    std::vector<Json> rows;
    std::copy_if(m_outbox.begin(), m_outbox.end(), std::back_inserter(rows),
                 [](const Json& row) { return outboxRowStatus(row) == QLatin1String(statusPending); });
    co_return rows;
}

QCoro::Task<int> InMemoryLocalDatabase::pendingInvoiceCount(StoreTenant)
{
    co_return static_cast<int>(std::count_if(m_outbox.begin(), m_outbox.end(), [](const Json& row) {
        return outboxRowStatus(row) == QLatin1String(statusPending);
    }));
}

QCoro::Task<> InMemoryLocalDatabase::markInvoicesSynced(StoreTenant, std::vector<SyncedSale> sales)
{
    for (const SyncedSale& sale : sales) {
        if (Json* row = findOutboxRow(sale.clientTransactionId))
            markOutboxRowSynced(*row, sale.invoiceNumber);
    }
    co_return;
}

QCoro::Task<> InMemoryLocalDatabase::markInvoiceFailed(StoreTenant, QString clientTransactionId, QString error)
{
    if (Json* row = findOutboxRow(clientTransactionId))
        markOutboxRowFailed(*row, error);
    co_return;
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::allOutboxEntries()
{
    std::vector<Json> rows = m_outbox;
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        return a.at("created_at").get_ref<const std::string&>() > b.at("created_at").get_ref<const std::string&>();
    });
    co_return rows;
}

QCoro::Task<> InMemoryLocalDatabase::retryInvoice(QString clientTransactionId)
{
    if (Json* row = findOutboxRow(clientTransactionId))
        retryOutboxRow(*row);
    co_return;
}

QCoro::Task<> InMemoryLocalDatabase::upsertProducts(std::vector<Json> rows)
{
    // The keys are made together, apart from the rows, so that a search's sweep finds them close.
    std::vector<ProductSearchKey> keys;
    keys.reserve(rows.size());
    for (const Json& row : rows)
        keys.push_back(makeProductSearchKey(row));
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_productRows[keys[i].identity] = std::move(rows[i]);
    for (ProductSearchKey& key : keys)
        m_productKeys.add(std::move(key));
    co_return;
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::searchProductsLocal(QString query, int limit)
{
    std::vector<Json> rows;
    for (const std::string& identity : m_productKeys.search(foldSearchText(query), limit))
        rows.push_back(m_productRows.at(identity));
    co_return rows;
}

QCoro::Task<> InMemoryLocalDatabase::setCache(QString key, QString value)
{
    m_textCache.insert(key, value);
    co_return;
}

QCoro::Task<std::optional<QString>> InMemoryLocalDatabase::getCache(QString key)
{
    const auto found = m_textCache.constFind(key);
    if (found == m_textCache.constEnd())
        co_return std::nullopt;
    co_return *found;
}

}  // namespace trovel
