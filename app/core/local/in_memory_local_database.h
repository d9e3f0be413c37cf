#pragma once

#include "core/local/local_database.h"
#include "core/local/product_key_index.h"
#include "core/local/product_search.h"

#include <QHash>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace trovel {

// The local store in process memory: empty at start, gone at exit. Serves tests, tools, and the
// program when no store can be opened on disk. It keeps shops apart as SqliteLocalDatabase does:
// each outbox row, cached product and cached text is its tenant's, and every call reads and
// changes the rows of the tenant it is given, or else of the one signed in when it is made.
class InMemoryLocalDatabase : public LocalDatabase {
public:
    using LocalDatabase::LocalDatabase;
    using LocalDatabase::enqueueInvoice;
    using LocalDatabase::markInvoiceFailed;
    using LocalDatabase::markInvoicesSynced;
    using LocalDatabase::pendingInvoiceCount;
    using LocalDatabase::pendingInvoices;

    QCoro::Task<> enqueueInvoice(StoreTenant tenant, QString clientTransactionId, QString payloadJson) override;
    QCoro::Task<std::vector<Json>> pendingInvoices(StoreTenant tenant) override;
    QCoro::Task<int> pendingInvoiceCount(StoreTenant tenant) override;
    QCoro::Task<> markInvoicesSynced(StoreTenant tenant, std::vector<SyncedSale> sales) override;
    QCoro::Task<> markInvoiceFailed(StoreTenant tenant, QString clientTransactionId, QString error) override;
    // Rows with equal "created_at" keep the order their ids were first added.
    QCoro::Task<std::vector<Json>> allOutboxEntries() override;
    QCoro::Task<> retryInvoice(QString clientTransactionId) override;

    QCoro::Task<> keepUnsavedSale(StoreTenant tenant, std::optional<QString> saleJson) override;
    QCoro::Task<std::optional<QString>> unsavedSale(StoreTenant tenant) override;

    QCoro::Task<> upsertProducts(std::vector<Json> rows) override;
    QCoro::Task<std::vector<Json>> searchProductsLocal(QString query, int limit) override;

    QCoro::Task<> setCache(QString key, QString value) override;
    QCoro::Task<std::optional<QString>> getCache(QString key) override;

private:
    // What one tenant holds.
    struct TenantRows {
        ProductKeyIndex productKeys;
        std::unordered_map<std::string, Json> productRows;  // by identity
        std::vector<Json> outbox;  // in the order ids were first added
        QHash<QString, QString> textCache;
    };

    TenantRows& rowsOf(const StoreTenant& tenant) { return m_tenants[tenant.id]; }
    Json* findOutboxRow(const StoreTenant& tenant, const QString& clientTransactionId);

    std::map<QString, TenantRows> m_tenants;
    QHash<QString, QString> m_unsavedSales;  // by tenant
};

}  // namespace trovel
