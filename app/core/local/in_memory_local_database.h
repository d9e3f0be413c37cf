#pragma once

#include "core/local/local_database.h"
#include "core/local/product_key_index.h"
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
    using LocalDatabase::enqueueInvoice;
    using LocalDatabase::markInvoiceFailed;
    using LocalDatabase::markInvoicesSynced;
    using LocalDatabase::pendingInvoiceCount;
    using LocalDatabase::pendingInvoices;

    // Holds one outbox, whichever tenant an operation names.
    QCoro::Task<> enqueueInvoice(StoreTenant tenant, QString clientTransactionId, QString payloadJson) override;
    QCoro::Task<std::vector<Json>> pendingInvoices(StoreTenant tenant) override;
    QCoro::Task<int> pendingInvoiceCount(StoreTenant tenant) override;
    QCoro::Task<> markInvoicesSynced(StoreTenant tenant, std::vector<SyncedSale> sales) override;
    QCoro::Task<> markInvoiceFailed(StoreTenant tenant, QString clientTransactionId, QString error) override;
    // Rows with equal "created_at" keep the order their ids were first added.
    QCoro::Task<std::vector<Json>> allOutboxEntries() override;
    QCoro::Task<> retryInvoice(QString clientTransactionId) override;

    QCoro::Task<> upsertProducts(std::vector<Json> rows) override;
    QCoro::Task<std::vector<Json>> searchProductsLocal(QString query, int limit) override;

    QCoro::Task<> setCache(QString key, QString value) override;
    QCoro::Task<std::optional<QString>> getCache(QString key) override;

private:
    Json* findOutboxRow(const QString& clientTransactionId);

    ProductKeyIndex m_productKeys;
    std::unordered_map<std::string, Json> m_productRows;  // by identity
    std::vector<Json> m_outbox;  // in the order ids were first added
    QHash<QString, QString> m_textCache;
};

}  // namespace trovel
