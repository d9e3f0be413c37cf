/*
 * Stores queued sales, cached products and cached text in one SQLite file, with the connection and
 * the loaded product keys touched on a single worker thread. Opening first settles any recovery
 * and the schema version, then prepares the connection on that thread. After that each coroutine
 * puts copies of its arguments and the tenant into a lambda, hands it to the thread and awaits the
 * result. Outbox reads pass through one check that turns unreadable text into a sound row, and
 * edits that need a row's JSON share one read-change-write transaction. Searches walk an in-memory
 * index per tenant, which product writes update after they commit.
 */
#include "core/local/sqlite_local_database.h"

#include "core/async/detach.h"
#include "core/local/local_store_schema.h"
#include "core/local/outbox_row.h"
#include "core/local/outbox_salvage.h"
#include "core/local/product_search.h"
#include "core/local/store_recovery.h"
#include "core/local/unsaved_sales_file.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <stdexcept>

namespace trovel {

namespace {

// When preparing throws, the unique_ptr destroys the connection on the way out, so no handle to
// the file is left open when openFoundFile goes on to move it.
std::unique_ptr<SqliteConnection> openPreparedStore(const QString& filePath)
{
    auto connection = std::make_unique<SqliteConnection>(filePath);
    prepareLocalStore(*connection);
    return connection;
}

QString jsonText(const Json& row)
{
    return QString::fromUtf8(toJsonBytes(row));
}

QVariant text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A QByteArray is bound as a BLOB, so the key's bytes come back exactly as they were. text()
// converts through UTF-16, which would replace bytes that are not valid UTF-8.
QVariant bytes(const std::string& utf8)
{
    return QByteArray::fromStdString(utf8);
}

// What an outbox query selects, in this order, for storedOutboxRow.
const QString outboxColumns = QStringLiteral("client_transaction_id, status, created_at, row_json");

// The row as saved; when its saved text is not a sound row, one rebuilt from the row's columns
// that carries that text as its sale, so the sync sets it aside as unreadable and goes on.
Json storedOutboxRow(const QVariant& clientTransactionId, const QVariant& status, const QVariant& createdAt,
                     const QVariant& rowJson)
{
    const QString saved = rowJson.toString();
    // With exceptions off, bad text gives a discarded value, which is not an object and so falls
    // through to the rebuilt row.
    const Json row = Json::parse(saved.toStdString(), nullptr, /*allow_exceptions=*/false);
    const auto holdsText = [&row](const char* key) {
        const auto found = row.find(key);
        return found != row.end() && found->is_string();
    };
    if (row.is_object() && holdsText("client_transaction_id") && holdsText("payload_json") && holdsText("status")
        && holdsText("created_at"))
        return row;
    Json rebuilt = makeOutboxRow(clientTransactionId.toString(), saved, createdAt.toString());
    // The status column goes over whatever status makeOutboxRow set, so a row selected by its
    // status is also returned with that status.
    rebuilt["status"] = toStd(status.toString());
    return rebuilt;
}

// A second insert of an id the tenant already has leaves the first row untouched and is no error,
// so enqueueing a sale twice queues it once. The conflict target names the tenant too, so two
// tenants can use the same id.
const QString insertOutboxRow = QStringLiteral(
    "INSERT INTO outbox (tenant, client_transaction_id, status, created_at, row_json) VALUES (?, ?, ?, ?, ?)"
    " ON CONFLICT (tenant, client_transaction_id) DO NOTHING");

// Makes a fresh store holding the salvaged sales; it is closed when this returns.
void makeFreshStore(const QString& freshPath, const SalvagedOutbox& salvaged)
{
    const std::unique_ptr<SqliteConnection> fresh = openPreparedStore(freshPath);
    // One transaction for all the rows: a failing insert leaves none of them behind, and the disk
    // is waited for once rather than for each sale.
    fresh->transaction([&] {
        for (const SavedOutboxRow& row : salvaged.rows)
            fresh->execute(insertOutboxRow, {row.tenant, row.clientTransactionId, row.status, row.createdAt, row.rowJson});
    });
}

void warnOfRecovery(const QString& filePath, const QString& fault, const DamagedStoreRecovery& recovery)
{
    // Each arg() call fills the lowest numbers still open: the first takes %1 and %2, the next two
    // %3 and %4, the last %5 and %6. A new placeholder has to fit into that order. %5 is empty
    // when the list of sales was read to its end.
    qWarning().noquote() << QStringLiteral("Local store %1 could not be used (%2): %3 queued sale(s) were carried into "
                                           "a fresh store, %4 could not be read%5; the damaged file was kept as %6")
                                .arg(filePath, fault)
                                .arg(recovery.carriedSales)
                                .arg(recovery.unreadableSales)
                                .arg(recovery.fullyListed ? QString() : QStringLiteral(" (its list of sales is damaged)"),
                                     recovery.keptFile);
}

}  // namespace

std::unique_ptr<SqliteLocalDatabase> SqliteLocalDatabase::open(QString filePath, const SessionHolder& sessions,
                                                               RecoverySeams seams)
{
    // Without the driver every file would look damaged.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw std::runtime_error("Local store: the Qt SQLite driver is not available");
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        throw std::runtime_error("Local store: cannot create the folder of " + filePath.toStdString());

    // A recovery cut short goes on where it stopped, before anything reads the file at the path.
    std::optional<DamagedStoreRecovery> finished = finishCutShortRecovery(filePath, makeFreshStore, seams);
    if (finished)
        warnOfRecovery(filePath, QStringLiteral("a recovery was cut short"), *finished);
    // This has to come before the existence check below, which would otherwise create an empty
    // store at the path and so leave the fresh one unplaced.
    takeUnplacedFreshStore(filePath);
    // Checked ahead of openFoundFile, whose catch would take a newer file for a damaged one and
    // replace it. A file with no recorded version goes on to the normal opening.
    if (const std::optional<int> version = recordedSchemaVersion(filePath);
        version && *version > localStoreSchemaVersion)
        throw NewerLocalStoreError(filePath, *version);

    // The constructor is private, so make_unique cannot reach it.
    auto store = std::unique_ptr<SqliteLocalDatabase>(new SqliteLocalDatabase(filePath, sessions));
    // openFoundFile overwrites this if the file at the path turns out damaged after all, so
    // recovery() then tells of the later recovery.
    store->m_recovery = std::move(finished);
    // A Qt SQL connection may be used only on the thread that made it, so it is opened here and
    // not by the caller. Capturing locals by reference works because runAndWait blocks until the
    // lambda is done.
    store->m_thread.runAndWait([&store, &filePath, &seams] {
        if (QFileInfo::exists(filePath))
            store->openFoundFile(filePath, seams);
        else
            store->m_connection = openPreparedStore(filePath);
        store->dropEarlierSyncedSales();
    });
    return store;
}

void SqliteLocalDatabase::openFoundFile(const QString& filePath, const RecoverySeams& seams)
{
    QString fault;
    try {
        m_connection = openPreparedStore(filePath);
        return;
    } catch (const std::exception& error) {
        // The text is copied because the exception ends with this handler. The recovery runs after
        // it, when the failed connection is already gone and the file can be moved.
        fault = QString::fromStdString(error.what());
    }
    m_recovery = recoverDamagedStore(filePath, QDateTime::currentDateTime(), makeFreshStore, seams);
    warnOfRecovery(filePath, fault, *m_recovery);
    // This second opening is outside the try: if the fresh store cannot be opened either, the
    // exception goes to the caller of `open` and no further recovery is tried.
    m_connection = openPreparedStore(filePath);
}

void SqliteLocalDatabase::dropEarlierSyncedSales()
{
    // A synced sale is shown until the program ends; the next run has no use for it. A store
    // that cannot be written keeps its synced rows.
    const QString synced = QString::fromLatin1(statusSynced);
    // Looking first spares a write when there is nothing to drop. The query names no tenant, so
    // synced sales of all tenants go. It also stands outside the try: a store that cannot be read
    // fails the opening, while one that cannot be written only brings a warning.
    if (m_connection->firstRow(QStringLiteral("SELECT 1 FROM outbox WHERE status = ? LIMIT 1"), {synced}).isEmpty())
        return;
    try {
        m_connection->execute(QStringLiteral("DELETE FROM outbox WHERE status = ?"), {synced});
    } catch (const std::runtime_error& error) {
        qWarning().noquote() << "Local store: the sales synced earlier stay:" << error.what();
    }
}

void SqliteLocalDatabase::holdAtPresentSize()
{
    m_thread.runAndWait([this] {
        const int pages = m_connection->firstRow(QStringLiteral("PRAGMA page_count"), {}).value(0).toInt();
        m_connection->firstRow(QStringLiteral("PRAGMA max_page_count = %1").arg(pages), {});
    });
}

// Opens no connection; `open` does that on m_thread before it gives the object out. For
// "trovel.sqlite" the side file is "trovel.sqlite.unsaved-sales".
SqliteLocalDatabase::SqliteLocalDatabase(QString filePath, const SessionHolder& sessions)
    : LocalDatabase(sessions)
    , m_unsavedSalesPath(filePath + QStringLiteral(".unsaved-sales"))
    , m_thread(QStringLiteral("trovel-local-store"))
{
}

SqliteLocalDatabase::~SqliteLocalDatabase()
{
    // The connection belongs to the store's thread and is closed there, after the work given.
    m_thread.runAndWait([this] { m_connection.reset(); });
}

// The condition is joined into the statement as it stands, so callers pass fixed text and give
// every value through a `?`. The four positions read below follow the order of outboxColumns. Call
// it on m_thread.
std::vector<Json> SqliteLocalDatabase::readOutboxRows(const QString& condition, const QVariantList& values)
{
    QSqlQuery query = m_connection->run(QStringLiteral("SELECT ") + outboxColumns + QStringLiteral(" FROM outbox ")
                                            + condition,
                                        values);
    std::vector<Json> rows;
    while (query.next())
        rows.push_back(storedOutboxRow(query.value(0), query.value(1), query.value(2), query.value(3)));
    return rows;
}

void SqliteLocalDatabase::changeOutboxRow(const QString& tenant, const QString& clientTransactionId,
                                          const std::function<bool(Json&)>& change)
{
    // Reading and writing in one transaction means the row written back is based on the row just
    // read.
    m_connection->transaction([&] {
        const QVariantList found = m_connection->firstRow(
            QStringLiteral("SELECT seq, ") + outboxColumns
                + QStringLiteral(" FROM outbox WHERE tenant = ? AND client_transaction_id = ?"),
            {tenant, clientTransactionId});
        // Leaves the lambda with nothing written; an id the tenant does not have is no error.
        if (found.isEmpty())
            return;
        // seq comes first in this query, so the outbox columns sit at 1 to 4 instead of 0 to 3.
        const qint64 seq = found[0].toLongLong();
        Json row = storedOutboxRow(found[1], found[2], found[3], found[4]);
        if (!change(row))
            return;
        // The status is kept twice, in its column for the queries and inside row_json for the
        // callers, so both change in one statement. A row that storedOutboxRow had to rebuild is
        // saved in its rebuilt form from here on.
        m_connection->execute(QStringLiteral("UPDATE outbox SET status = ?, row_json = ? WHERE seq = ?"),
                              {outboxRowStatus(row), jsonText(row), seq});
    });
}

QCoro::Task<> SqliteLocalDatabase::enqueueInvoice(StoreTenant tenant, QString clientTransactionId, QString payloadJson)
{
    // Taken when the call is made, so time spent waiting for the thread does not shift it. The
    // same string goes into the row and its column, which keeps sorting by the column true to what
    // the row says.
    const QString createdAt = outboxTimestamp(QDateTime::currentDateTime());
    const Json row = makeOutboxRow(clientTransactionId, payloadJson, createdAt);
    const auto work = [this, tenant = tenant.id, clientTransactionId, createdAt, row] {
        m_connection->execute(insertOutboxRow,
                              {tenant, clientTransactionId, outboxRowStatus(row), createdAt, jsonText(row)});
    };
    co_await m_thread.run(work);
}

QCoro::Task<std::vector<Json>> SqliteLocalDatabase::pendingInvoices(StoreTenant tenant)
{
    const auto work = [this, tenant = tenant.id] {
        // The status is matched on the column, not inside the JSON, so a sale whose saved text is
        // unreadable is still selected and reaches the sync in its rebuilt form.
        return readOutboxRows(QStringLiteral("WHERE tenant = ? AND status = ? ORDER BY seq"),
                              {tenant, QString::fromLatin1(statusPending)});
    };
    co_return co_await m_thread.run(work);
}

QCoro::Task<int> SqliteLocalDatabase::pendingInvoiceCount(StoreTenant tenant)
{
    const auto work = [this, tenant = tenant.id] {
        // Counts by the same columns pendingInvoices selects by, so the two agree, unreadable rows
        // included, without parsing a row.
        return m_connection
            ->firstRow(QStringLiteral("SELECT count(*) FROM outbox WHERE tenant = ? AND status = ?"),
                       {tenant, QString::fromLatin1(statusPending)})
            .value(0)
            .toInt();
    };
    co_return co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::markInvoicesSynced(StoreTenant tenant, std::vector<SyncedSale> sales)
{
    // A sync marks every sale it sends, so each is one statement that changes the row in the file,
    // with no read of the row. The keys change as in markOutboxRowSynced: the status in its place,
    // the invoice number (null when none) added.
    const auto work = [this, tenant = tenant.id, sales = std::move(sales)] {
        const QString synced = QString::fromLatin1(statusSynced);
        // The one write that need not wait for the disk: a mark lost to a power cut sends the sale
        // again under its client transaction id, which the server answers as a repeat.
        m_connection->execute(QStringLiteral("PRAGMA synchronous = NORMAL"), {});
        // SQLite does not let the synchronous level change inside a transaction, so both settings
        // stand outside the one below. The guard exists before that transaction starts, so FULL
        // comes back even when an update throws, and later enqueued sales wait for the disk again.
        const auto durableAgain =
            qScopeGuard([this] { m_connection->execute(QStringLiteral("PRAGMA synchronous = FULL"), {}); });
        m_connection->transaction([&] {
            for (const SyncedSale& sale : sales) {
                // json_set replaces a key that exists and appends one that does not, which is what
                // keeps the key order. An id the tenant does not have matches no row and the loop
                // goes on.
                m_connection->execute(
                    QStringLiteral("UPDATE outbox SET status = ?,"
                                   " row_json = json_set(row_json, '$.status', ?, '$.server_invoice_number', ?)"
                                   " WHERE tenant = ? AND client_transaction_id = ?"),
                    {synced, synced, sale.invoiceNumber ? QVariant(*sale.invoiceNumber) : QVariant(), tenant,
                     sale.clientTransactionId});
            }
        });
    };
    co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::markInvoiceFailed(StoreTenant tenant, QString clientTransactionId, QString error)
{
    const auto work = [this, tenant = tenant.id, clientTransactionId, error] {
        changeOutboxRow(tenant, clientTransactionId, [&error](Json& row) {
            markOutboxRowFailed(row, error);
            // The row is written whatever its status was before, so a repeated failure replaces
            // the saved row.
            return true;
        });
    };
    co_await m_thread.run(work);
}

QCoro::Task<std::vector<Json>> SqliteLocalDatabase::allOutboxEntries()
{
    // Read before the work is queued: a login that follows while the work waits does not turn it
    // to another tenant.
    const QString tenant = currentTenant().id;
    const auto work = [this, tenant] {
        // For rows with seq 1, 2 and 3 created at a, b and b, where b is later, the order is 2, 3,
        // 1: newest first, but equal times in rising seq.
        return readOutboxRows(QStringLiteral("WHERE tenant = ? ORDER BY created_at DESC, seq"), {tenant});
    };
    co_return co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::retryInvoice(QString clientTransactionId)
{
    const QString tenant = currentTenant().id;
    const auto work = [this, tenant, clientTransactionId] {
        // retryOutboxRow is itself the change, and its result decides whether the row is written.
        // The search by tenant means another tenant's id finds nothing.
        changeOutboxRow(tenant, clientTransactionId, retryOutboxRow);
    };
    co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::upsertProducts(std::vector<Json> rows)
{
    const QString tenant = currentTenant().id;
    const auto work = [this, tenant, rows = std::move(rows)] { storeProducts(tenant, rows); };
    co_await m_thread.run(work);
}

void SqliteLocalDatabase::storeProducts(const QString& tenant, const std::vector<Json>& rows)
{
    // Keys are gathered here and reach the loaded index after the commit. When a row fails, the
    // transaction rolls back and the index still matches the table.
    std::vector<ProductSearchKey> keys;
    keys.reserve(rows.size());
    m_connection->transaction([&] {
        // Both statements are prepared once and run again for each row. Deleting before inserting
        // replaces the whole product, and when one call holds two rows of the same identity, the
        // later one stands.
        QSqlQuery remove = m_connection->prepare(QStringLiteral("DELETE FROM products WHERE tenant = ? AND identity = ?"));
        QSqlQuery insert = m_connection->prepare(QStringLiteral(
            "INSERT INTO products (tenant, identity, active, sku_key, name_key, local_name_key, sort_name, row_json)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const Json& row : rows) {
            const ProductSearchKey& key = keys.emplace_back(makeProductSearchKey(row));
            m_connection->exec(remove, {tenant, text(key.identity)});
            m_connection->exec(insert, {tenant, text(key.identity), key.active ? 1 : 0, bytes(key.sku), text(key.name),
                                        text(key.localNameTa), text(key.sortName), jsonText(row)});
        }
    });
    // Once committed, the loaded keys follow; keys not loaded yet are read with the rows.
    if (const auto loaded = m_productKeys.find(tenant); loaded != m_productKeys.end()) {
        for (ProductSearchKey& key : keys)
            loaded->second.add(std::move(key));
    }
}

// The reference stays valid while other tenants are loaded, because a std::map does not move its
// elements. A tenant without products gets an empty index, so its next search does not query the
// table again.
ProductKeyIndex& SqliteLocalDatabase::productKeys(const QString& tenant)
{
    if (const auto loaded = m_productKeys.find(tenant); loaded != m_productKeys.end())
        return loaded->second;
    // The key columns hold the keys as storeProducts made them, so no row is parsed again.
    ProductKeyIndex& keys = m_productKeys[tenant];
    QSqlQuery stored = m_connection->run(
        QStringLiteral("SELECT identity, active, sku_key, name_key, local_name_key, sort_name FROM products"
                       " WHERE tenant = ? ORDER BY seq"),
        {tenant});
    while (stored.next()) {
        // The column types mirror what storeProducts bound: sku_key as bytes, active as 1 or 0,
        // the rest as text. A change to one side needs the same change on the other.
        keys.add(productSearchKeyOf(stored.value(0).toString().toStdString(), stored.value(1).toInt() == 1,
                                    stored.value(2).toByteArray().toStdString(), stored.value(3).toString().toStdString(),
                                    stored.value(4).toString().toStdString(), stored.value(5).toString().toStdString()));
    }
    return keys;
}

// Returns without waiting for the load. A search that comes first loads the keys itself, so
// calling this is a matter of speed and not a precondition.
void SqliteLocalDatabase::prepareProductSearch()
{
    detach(loadProductKeys());
}

QCoro::Task<> SqliteLocalDatabase::loadProductKeys()
{
    const QString tenant = currentTenant().id;
    // Work on the store's thread runs in order, so a search asked for meanwhile waits for the keys
    // rather than reading them a second time.
    const auto work = [this, tenant] { productKeys(tenant); };
    co_await m_thread.run(work);
}

QCoro::Task<std::vector<Json>> SqliteLocalDatabase::searchProductsLocal(QString query, int limit)
{
    // Zero or a negative limit is answered at once, without loading keys or waiting for the
    // thread.
    if (limit <= 0)
        co_return std::vector<Json>();
    const QString tenant = currentTenant().id;
    const auto work = [this, tenant, query, limit] { return findProducts(tenant, query, limit); };
    co_return co_await m_thread.run(work);
}

std::vector<Json> SqliteLocalDatabase::findProducts(const QString& tenant, const QString& query, int limit)
{
    std::vector<Json> rows;
    // Rows are fetched one by one in the order the index ranks them, which a single query over all
    // the identities would not keep.
    for (const std::string& identity : productKeys(tenant).search(foldSearchText(query), limit)) {
        const QVariantList found =
            m_connection->firstRow(QStringLiteral("SELECT row_json FROM products WHERE tenant = ? AND identity = ?"),
                                   {tenant, text(identity)});
        // An identity without a row is passed over, so the result can be shorter than the list of
        // hits.
        if (!found.isEmpty())
            rows.push_back(Json::parse(found[0].toString().toStdString()));
    }
    return rows;
}

QCoro::Task<> SqliteLocalDatabase::keepUnsavedSale(StoreTenant tenant, std::optional<QString> saleJson)
{
    // The sale goes to its own file rather than the database, yet on the same thread, so a later
    // unsavedSale call reads what this one wrote.
    co_await m_thread.run([this, tenant = tenant.id, saleJson] { writeUnsavedSale(m_unsavedSalesPath, tenant, saleJson); });
}

QCoro::Task<std::optional<QString>> SqliteLocalDatabase::unsavedSale(StoreTenant tenant)
{
    co_return co_await m_thread.run([this, tenant = tenant.id] { return readUnsavedSale(m_unsavedSalesPath, tenant); });
}

QCoro::Task<> SqliteLocalDatabase::setCache(QString key, QString value)
{
    const QString tenant = currentTenant().id;
    const auto work = [this, tenant, key, value] {
        // excluded.value is the value this insert brought, so a tenant has one row per key and the
        // latest call wins.
        m_connection->execute(QStringLiteral("INSERT INTO text_cache (tenant, key, value) VALUES (?, ?, ?)"
                                             " ON CONFLICT (tenant, key) DO UPDATE SET value = excluded.value"),
                              {tenant, key, value});
    };
    co_await m_thread.run(work);
}

QCoro::Task<std::optional<QString>> SqliteLocalDatabase::getCache(QString key)
{
    const QString tenant = currentTenant().id;
    // The return type is spelled out because the two returns differ in type. A key that was not
    // saved gives nullopt, which callers can tell from a saved empty text.
    const auto work = [this, tenant, key]() -> std::optional<QString> {
        const QVariantList found = m_connection->firstRow(
            QStringLiteral("SELECT value FROM text_cache WHERE tenant = ? AND key = ?"), {tenant, key});
        if (found.isEmpty())
            return std::nullopt;
        return found[0].toString();
    };
    co_return co_await m_thread.run(work);
}

// Qt builds this folder from the organization and application names, so they must be set before
// the call. The folder need not exist, as `open` creates it. The recovery, set-aside and
// unsaved-sales files take their names from this path and so lie beside it.
QString defaultLocalDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/trovel.sqlite");
}

}  // namespace trovel
