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

QCoro::Task<> InMemoryLocalDatabase::enqueueInvoice(QString clientTransactionId, QString payloadJson)
{
    if (findOutboxRow(clientTransactionId))
        co_return;
    m_outbox.push_back(makeOutboxRow(clientTransactionId, payloadJson, outboxTimestamp(QDateTime::currentDateTime())));
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::pendingInvoices()
{
    std::vector<Json> rows;
    std::copy_if(m_outbox.begin(), m_outbox.end(), std::back_inserter(rows),
                 [](const Json& row) { return outboxRowStatus(row) == QLatin1String(statusPending); });
    co_return rows;
}

QCoro::Task<int> InMemoryLocalDatabase::pendingInvoiceCount()
{
    co_return static_cast<int>(std::count_if(m_outbox.begin(), m_outbox.end(), [](const Json& row) {
        return outboxRowStatus(row) == QLatin1String(statusPending);
    }));
}

QCoro::Task<> InMemoryLocalDatabase::markInvoiceSynced(QString clientTransactionId, std::optional<QString> invoiceNumber)
{
    if (Json* row = findOutboxRow(clientTransactionId))
        markOutboxRowSynced(*row, invoiceNumber);
    co_return;
}

QCoro::Task<> InMemoryLocalDatabase::markInvoiceFailed(QString clientTransactionId, QString error)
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
    for (Json& row : rows) {
        ProductSearchKey key = makeProductSearchKey(row);
        const auto [known, added] = m_productIndex.try_emplace(key.identity, m_products.size());
        if (!added) {
            CachedProduct& previous = m_products[known->second];
            previous.dropped = true;
            previous.row = Json();
            ++m_droppedProducts;
            known->second = m_products.size();
        }
        m_products.push_back({std::move(key), std::move(row)});
    }
    if (m_droppedProducts > m_products.size() / 2)
        compactProducts();
    co_return;
}

void InMemoryLocalDatabase::compactProducts()
{
    std::erase_if(m_products, [](const CachedProduct& product) { return product.dropped; });
    m_droppedProducts = 0;
    for (std::size_t i = 0; i < m_products.size(); ++i)
        m_productIndex[m_products[i].key.identity] = i;
}

QCoro::Task<std::vector<Json>> InMemoryLocalDatabase::searchProductsLocal(QString query, int limit)
{
    if (limit <= 0)
        co_return std::vector<Json>();
    const std::string folded = foldSearchText(query);
    std::vector<ProductHit> hits;
    for (std::size_t i = 0; i < m_products.size(); ++i) {
        const CachedProduct& product = m_products[i];
        const ProductMatch match = product.dropped ? ProductMatch::none : matchProduct(product.key, folded);
        if (match != ProductMatch::none)
            hits.push_back({match, &product.key, i});
    }
    const auto count = std::min(hits.size(), static_cast<std::size_t>(limit));
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), hits.end(), productHitBefore);
    std::vector<Json> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(m_products[hits[i].writeOrder].row);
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
