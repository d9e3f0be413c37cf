/*
 * Keeps the outbox, product cache, text cache and unsaved sale of each tenant in maps keyed by
 * tenant id. An outbox row enters through enqueueInvoice and is then changed in place by the mark
 * and retry calls, which find it by its transaction id. Products are stored twice, as search keys
 * and as full rows, joined by identity. No method awaits anything, so a call has done its work by
 * the time it returns its task.
 */
#include "core/local/in_memory_local_database.h"

#include "core/local/outbox_row.h"

#include <QDateTime>

#include <algorithm>

namespace trovel {

// The pointer leads into the tenant's vector, so it must be used before another row is added,
// which may move the rows.
Json* InMemoryLocalDatabase::findOutboxRow(const StoreTenant& tenant, const QString& clientTransactionId)
{
    // The first use of a tenant creates its empty set of rows, so an unknown tenant reads as empty
    // instead of failing.
    std::vector<Json>& outbox = rowsOf(tenant).outbox;
    const std::string id = toStd(clientTransactionId);
    const auto found = std::find_if(outbox.begin(), outbox.end(),
                                    [&id](const Json& row) { return row.at("client_transaction_id") == id; });
    return found == outbox.end() ? nullptr : &*found;
}

QCoro::Task<> InMemoryLocalDatabase::enqueueInvoice(StoreTenant tenant, QString clientTransactionId, QString payloadJson)
{
    // An id already present is left alone whatever its status: queueing the same sale twice keeps
    // the first payload and adds no second row.
    if (findOutboxRow(tenant, clientTransactionId))
        co_return;
    rowsOf(tenant).outbox.push_back(
        makeOutboxRow(clientTransactionId, payloadJson, outboxTimestamp(QDateTime::currentDateTime())));
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::pendingInvoices(StoreTenant tenant)
{
    const std::vector<Json>& outbox = rowsOf(tenant).outbox;
    std::vector<Json> rows;
    // The copy keeps the order in which the sales were queued.
    std::copy_if(outbox.begin(), outbox.end(), std::back_inserter(rows),
                 [](const Json& row) { return outboxRowStatus(row) == QLatin1String(statusPending); });
    co_return rows;
}

QCoro::Task<int> InMemoryLocalDatabase::pendingInvoiceCount(StoreTenant tenant)
{
    const std::vector<Json>& outbox = rowsOf(tenant).outbox;
    co_return static_cast<int>(std::count_if(outbox.begin(), outbox.end(), [](const Json& row) {
        return outboxRowStatus(row) == QLatin1String(statusPending);
    }));
}

QCoro::Task<> InMemoryLocalDatabase::markInvoicesSynced(StoreTenant tenant, std::vector<SyncedSale> sales)
{
    for (const SyncedSale& sale : sales) {
        // An id with no row under this tenant is passed over and the rest are still marked.
        if (Json* row = findOutboxRow(tenant, sale.clientTransactionId))
            markOutboxRowSynced(*row, sale.invoiceNumber);
    }
    // The co_return is what makes this body a coroutine; without it the function would have to
    // build and return a task itself.
    co_return;
}

QCoro::Task<> InMemoryLocalDatabase::markInvoiceFailed(StoreTenant tenant, QString clientTransactionId, QString error)
{
    if (Json* row = findOutboxRow(tenant, clientTransactionId))
        markOutboxRowFailed(*row, error);
    co_return;
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::allOutboxEntries()
{
    // A copy is sorted, because the stored vector must keep its insertion order for
    // pendingInvoices.
    std::vector<Json> rows = rowsOf(currentTenant()).outbox;
    // Newest first, compared as text. That agrees with time order for texts of one fixed width,
    // such as "2025-03-01T10:15:00.000".
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        return a.at("created_at").get_ref<const std::string&>() > b.at("created_at").get_ref<const std::string&>();
    });
    co_return rows;
}

QCoro::Task<> InMemoryLocalDatabase::retryInvoice(QString clientTransactionId)
{
    if (Json* row = findOutboxRow(currentTenant(), clientTransactionId))
        retryOutboxRow(*row);
    co_return;
}

// There is one slot for each tenant: a new sale replaces the one kept before, and none empties the
// slot.
QCoro::Task<> InMemoryLocalDatabase::keepUnsavedSale(StoreTenant tenant, std::optional<QString> saleJson)
{
    if (saleJson)
        m_unsavedSales.insert(tenant.id, *saleJson);
    else
        m_unsavedSales.remove(tenant.id);
    co_return;
}

QCoro::Task<std::optional<QString>> InMemoryLocalDatabase::unsavedSale(StoreTenant tenant)
{
    const auto found = m_unsavedSales.constFind(tenant.id);
    co_return found == m_unsavedSales.constEnd() ? std::nullopt : std::optional(*found);
}

QCoro::Task<> InMemoryLocalDatabase::upsertProducts(std::vector<Json> rows)
{
    TenantRows& tenant = rowsOf(currentTenant());
    // The keys are made together, apart from the rows, so that a search's sweep finds them close.
    std::vector<ProductSearchKey> keys;
    keys.reserve(rows.size());
    // Every key is made before any row is moved from, since a moved row has no fields left to
    // read.
    for (const Json& row : rows)
        keys.push_back(makeProductSearchKey(row));
    // Key i belongs to row i. The identity is read here, so the keys may be moved only in the loop
    // after this one. When an identity comes twice in a batch, the later row stays.
    for (std::size_t i = 0; i < rows.size(); ++i)
        tenant.productRows[keys[i].identity] = std::move(rows[i]);
    for (ProductSearchKey& key : keys)
        tenant.productKeys.add(std::move(key));
    co_return;
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::searchProductsLocal(QString query, int limit)
{
    const TenantRows& tenant = rowsOf(currentTenant());
    std::vector<Json> rows;
    // The index gives identities in its own order, which the result keeps. The lookup would throw
    // for an identity without a row, so upsertProducts must go on storing a row for every key it
    // adds.
    for (const std::string& identity : tenant.productKeys.search(foldSearchText(query), limit))
        rows.push_back(tenant.productRows.at(identity));
    co_return rows;
}

// A value already under the key is replaced.
QCoro::Task<> InMemoryLocalDatabase::setCache(QString key, QString value)
{
    rowsOf(currentTenant()).textCache.insert(key, value);
    co_return;
}

QCoro::Task<std::optional<QString>> InMemoryLocalDatabase::getCache(QString key)
{
    const QHash<QString, QString>& cache = rowsOf(currentTenant()).textCache;
    const auto found = cache.constFind(key);
    // None means the key was never set; an empty text that was stored comes back as an empty text.
    if (found == cache.constEnd())
        co_return std::nullopt;
    co_return *found;
}

}  // namespace trovel
