#pragma once

#include "core/async/worker_thread.h"
#include "core/local/local_database.h"
#include "core/local/local_store_schema.h"
#include "core/local/product_key_index.h"
#include "core/local/sqlite_connection.h"
#include "core/local/store_recovery.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace trovel {

// The local store in a SQLite file, so queued sales survive a restart or a killed process:
// every change is committed before its operation completes. Each outbox row, cached product and
// cached text belongs to a tenant (no tenant counts as the empty one): the tenant an operation
// is given, or else the one signed in when it is called. An operation reads and changes that tenant's
// rows only, so another shop logging in on this computer neither sends nor sees them. Apart
// from that its results are those of InMemoryLocalDatabase for the same calls. The statements
// run in order on a thread of the store's own, so a commit's wait for the disk never holds the
// UI thread; a failing statement throws std::runtime_error to the caller.
class SqliteLocalDatabase : public LocalDatabase {
public:
    // Opens the store at the path, creating its folder and schema as needed, and drops the sales
    // synced in an earlier run. A file written by a newer build is left untouched: throws
    // NewerLocalStoreError. A file that is not a usable store is replaced by a fresh store that
    // holds every queued sale that could still be read from it, and is then kept aside
    // (recoverDamagedStore), with a warning; the product cache starts empty. A recovery cut short
    // goes on where it stopped. Throws std::runtime_error when no store can be opened at the path.
    // seams are for tests of a recovery cut short.
    static std::unique_ptr<SqliteLocalDatabase> open(QString filePath, const SessionHolder& sessions,
                                                     RecoverySeams seams = {});

    // What was done with a damaged file found at opening, so the program can tell the user.
    const std::optional<DamagedStoreRecovery>& recovery() const { return m_recovery; }

    using LocalDatabase::enqueueInvoice;
    using LocalDatabase::markInvoiceFailed;
    using LocalDatabase::markInvoicesSynced;
    using LocalDatabase::pendingInvoiceCount;
    using LocalDatabase::pendingInvoices;

    QCoro::Task<> enqueueInvoice(StoreTenant tenant, QString clientTransactionId, QString payloadJson) override;
    QCoro::Task<std::vector<Json>> pendingInvoices(StoreTenant tenant) override;
    QCoro::Task<int> pendingInvoiceCount(StoreTenant tenant) override;
    // One transaction for all the sales.
    QCoro::Task<> markInvoicesSynced(StoreTenant tenant, std::vector<SyncedSale> sales) override;
    QCoro::Task<> markInvoiceFailed(StoreTenant tenant, QString clientTransactionId, QString error) override;
    // Rows with equal "created_at" keep the order their ids were first added.
    QCoro::Task<std::vector<Json>> allOutboxEntries() override;
    QCoro::Task<> retryInvoice(QString clientTransactionId) override;

    QCoro::Task<> upsertProducts(std::vector<Json> rows) override;
    QCoro::Task<std::vector<Json>> searchProductsLocal(QString query, int limit) override;

    // In "<store>.unsaved-sales" beside the file (unsaved_sales_file.h).
    QCoro::Task<> keepUnsavedSale(StoreTenant tenant, std::optional<QString> saleJson) override;
    QCoro::Task<std::optional<QString>> unsavedSale(StoreTenant tenant) override;

    QCoro::Task<> setCache(QString key, QString value) override;
    QCoro::Task<std::optional<QString>> getCache(QString key) override;

    // Loads the tenant's product keys on the store's thread, ahead of the first search.
    void prepareProductSearch() override;

    // Holds the file at the pages it has now, so that a write needing another fails as on a full
    // disk ("database or disk is full"). For tests of what a failed write leaves behind.
    void holdAtPresentSize();

    ~SqliteLocalDatabase() override;

private:
    SqliteLocalDatabase(QString filePath, const SessionHolder& sessions);

    QCoro::Task<> loadProductKeys();
    // Opens the file found at the path; a damaged one is replaced as `open` says.
    void openFoundFile(const QString& filePath, const RecoverySeams& seams);
    void dropEarlierSyncedSales();
    // The outbox rows the condition (WHERE and ORDER BY) selects; a row whose saved text cannot
    // be read comes as a sound row carrying that text as its sale.
    std::vector<Json> readOutboxRows(const QString& condition, const QVariantList& values);
    // Applies `change` to the tenant's row with the id, if any; writes it when `change` says
    // it changed the row.
    void changeOutboxRow(const QString& tenant, const QString& clientTransactionId,
                         const std::function<bool(Json&)>& change);
    void storeProducts(const QString& tenant, const std::vector<Json>& rows);
    std::vector<Json> findProducts(const QString& tenant, const QString& query, int limit);
    // The tenant's product keys, read from the file on first use. A search walks these in memory,
    // which a walk of the table's index cannot match when nothing matches, and then reads only
    // the rows it returns.
    ProductKeyIndex& productKeys(const QString& tenant);

    QString m_unsavedSalesPath;
    std::optional<DamagedStoreRecovery> m_recovery;
    std::unique_ptr<SqliteConnection> m_connection;  // used on m_thread only
    std::map<QString, ProductKeyIndex> m_productKeys;  // by tenant; used on m_thread only
    WorkerThread m_thread;
};

// Where the program keeps its local store: "trovel.sqlite" in the per-user application data
// folder.
QString defaultLocalDatabasePath();

}  // namespace trovel
