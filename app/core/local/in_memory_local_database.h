#pragma once

#include "core/local/local_database.h"
#include "core/local/product_search.h"

#include <QHash>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace trovel {

// The local store in process memory: empty at start, gone at exit. Serves tests and tools; the
// program keeps its outbox on disk (SqliteLocalDatabase).
class InMemoryLocalDatabase : public LocalDatabase {
public:
    QCoro::Task<> enqueueInvoice(QString clientTransactionId, QString payloadJson) override;
    QCoro::Task<std::vector<Json>> pendingInvoices() override;
    QCoro::Task<int> pendingInvoiceCount() override;
    QCoro::Task<> markInvoiceSynced(QString clientTransactionId, std::optional<QString> invoiceNumber) override;
    QCoro::Task<> markInvoiceFailed(QString clientTransactionId, QString error) override;
    // Rows with equal "created_at" keep the order their ids were first added.
    QCoro::Task<std::vector<Json>> allOutboxEntries() override;
    QCoro::Task<> retryInvoice(QString clientTransactionId) override;

    QCoro::Task<> upsertProducts(std::vector<Json> rows) override;
    QCoro::Task<std::vector<Json>> searchProductsLocal(QString query, int limit) override;

    QCoro::Task<> setCache(QString key, QString value) override;
    QCoro::Task<std::optional<QString>> getCache(QString key) override;

private:
    struct CachedProduct {
        ProductSearchKey key;  // first: a search reads only the keys
        Json row;
        bool dropped = false;
    };

    Json* findOutboxRow(const QString& clientTransactionId);
    void compactProducts();

    // The product cache in the order rows were last written, kept contiguous so a search walks
    // it in one sweep. A replaced row is marked dropped and removed once dropped rows are the
    // majority; the identity index keeps an upsert from scanning the whole cache.
    std::vector<CachedProduct> m_products;
    std::unordered_map<std::string, std::size_t> m_productIndex;
    std::size_t m_droppedProducts = 0;
    std::vector<Json> m_outbox;  // in the order ids were first added
    QHash<QString, QString> m_textCache;
};

}  // namespace trovel
