#include "core/local/sqlite_local_database.h"

#include "core/local/damaged_store_file.h"
#include "core/local/local_store_schema.h"
#include "core/local/outbox_row.h"
#include "core/local/product_search.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace trovel {

namespace {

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

QVariant bytes(const std::string& utf8)
{
    return QByteArray::fromStdString(utf8);
}

// A search gives the sku-prefix group, then the other matches, each in result order, and asks
// for the second group only when the first leaves room. The prefix group comes from the sku
// range when it is small, and otherwise from walking the name index, where its rows are then
// dense enough to fill the limit soon; the other matches always walk the name index.
constexpr int smallSkuRange = 1000;

const auto countSkuRange = QStringLiteral(
    "SELECT count(*) FROM (SELECT 1 FROM products INDEXED BY products_by_sku"
    " WHERE tenant = ? AND active = 1 AND sku_key >= ? AND sku_key < ? LIMIT ?)");
const auto skuPrefixGroupFromRange = QStringLiteral(
    "SELECT row_json FROM products INDEXED BY products_by_sku"
    " WHERE tenant = ? AND active = 1 AND sku_key >= ? AND sku_key < ?"
    " ORDER BY sort_name, seq LIMIT ?");
const auto skuPrefixGroupByName = QStringLiteral(
    "SELECT row_json FROM products INDEXED BY products_by_name"
    " WHERE tenant = ? AND active = 1 AND instr(sku_key, ?) = 1"
    " ORDER BY sort_name, seq LIMIT ?");
const auto otherMatchesByName = QStringLiteral(
    "SELECT row_json FROM products INDEXED BY products_by_name"
    " WHERE tenant = ? AND active = 1 AND (instr(sku_key, ?) > 1"
    " OR ((instr(name_key, ?) > 0 OR instr(local_name_key, ?) > 0) AND instr(sku_key, ?) <> 1))"
    " ORDER BY sort_name, seq LIMIT ?");

// The least byte text above every text that starts with the prefix. UTF-8 never holds the byte
// 0xFF, so the last byte can always be raised.
QByteArray afterEveryExtension(QByteArray prefix)
{
    prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
    return prefix;
}

}  // namespace

std::unique_ptr<SqliteLocalDatabase> SqliteLocalDatabase::open(QString filePath, SecureStorage& storage)
{
    // Without the driver every file would look damaged.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw std::runtime_error("Local store: the Qt SQLite driver is not available");
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        throw std::runtime_error("Local store: cannot create the folder of " + filePath.toStdString());

    auto store = std::unique_ptr<SqliteLocalDatabase>(new SqliteLocalDatabase(storage));
    store->m_thread.runAndWait([&store, &filePath] {
        if (QFileInfo::exists(filePath)) {
            try {
                store->m_connection = openPreparedStore(filePath);
            } catch (const std::exception& error) {
                store->m_recoveredDamagedFile = keepDamagedStoreAside(filePath, QDateTime::currentDateTime());
                qWarning().noquote() << QStringLiteral("Local store %1 could not be used (%2); it was kept as %3 and "
                                                       "a fresh store was created")
                                            .arg(filePath, QString::fromStdString(error.what()),
                                                 *store->m_recoveredDamagedFile);
            }
        }
        if (!store->m_connection)
            store->m_connection = openPreparedStore(filePath);
    });
    return store;
}

SqliteLocalDatabase::SqliteLocalDatabase(SecureStorage& storage)
    : m_storage(storage), m_thread(QStringLiteral("trovel-local-store"))
{
}

SqliteLocalDatabase::~SqliteLocalDatabase()
{
    // The connection belongs to the store's thread and is closed there, after the work given.
    m_thread.runAndWait([this] { m_connection.reset(); });
}

QCoro::Task<QString> SqliteLocalDatabase::currentTenant()
{
    co_return (co_await m_storage.getTenantId()).value_or(QString());
}

std::vector<Json> SqliteLocalDatabase::readRows(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = m_connection->run(sql, values);
    std::vector<Json> rows;
    while (query.next())
        rows.push_back(Json::parse(query.value(0).toString().toStdString()));
    return rows;
}

int SqliteLocalDatabase::countSmallSkuRange(const QString& tenant, const QByteArray& prefix)
{
    return m_connection->firstRow(countSkuRange, {tenant, prefix, afterEveryExtension(prefix), smallSkuRange + 1})
        .value(0)
        .toInt();
}

void SqliteLocalDatabase::changeOutboxRow(const QString& tenant, const QString& clientTransactionId,
                                          const std::function<bool(Json&)>& change)
{
    m_connection->transaction([&] {
        const QVariantList found = m_connection->firstRow(
            QStringLiteral("SELECT seq, row_json FROM outbox WHERE tenant = ? AND client_transaction_id = ?"),
            {tenant, clientTransactionId});
        if (found.isEmpty())
            return;
        const qint64 seq = found[0].toLongLong();
        Json row = Json::parse(found[1].toString().toStdString());
        if (!change(row))
            return;
        m_connection->execute(QStringLiteral("UPDATE outbox SET status = ?, row_json = ? WHERE seq = ?"),
                              {outboxRowStatus(row), jsonText(row), seq});
    });
}

QCoro::Task<> SqliteLocalDatabase::enqueueInvoice(QString clientTransactionId, QString payloadJson)
{
    const QString tenant = co_await currentTenant();
    const QString createdAt = outboxTimestamp(QDateTime::currentDateTime());
    const Json row = makeOutboxRow(clientTransactionId, payloadJson, createdAt);
    const auto work = [this, tenant, clientTransactionId, createdAt, row] {
        m_connection->execute(QStringLiteral("INSERT INTO outbox (tenant, client_transaction_id, status, created_at,"
                                             " row_json) VALUES (?, ?, ?, ?, ?)"
                                             " ON CONFLICT (tenant, client_transaction_id) DO NOTHING"),
                              {tenant, clientTransactionId, outboxRowStatus(row), createdAt, jsonText(row)});
    };
    co_await m_thread.run(work);
}

QCoro::Task<std::vector<Json>> SqliteLocalDatabase::pendingInvoices()
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant] {
        return readRows(QStringLiteral("SELECT row_json FROM outbox WHERE tenant = ? AND status = ? ORDER BY seq"),
                        {tenant, QString::fromLatin1(statusPending)});
    };
    co_return co_await m_thread.run(work);
}

QCoro::Task<int> SqliteLocalDatabase::pendingInvoiceCount()
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant] {
        return m_connection
            ->firstRow(QStringLiteral("SELECT count(*) FROM outbox WHERE tenant = ? AND status = ?"),
                       {tenant, QString::fromLatin1(statusPending)})
            .value(0)
            .toInt();
    };
    co_return co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::markInvoiceSynced(QString clientTransactionId, std::optional<QString> invoiceNumber)
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant, clientTransactionId, invoiceNumber] {
        changeOutboxRow(tenant, clientTransactionId, [&invoiceNumber](Json& row) {
            markOutboxRowSynced(row, invoiceNumber);
            return true;
        });
    };
    co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::markInvoiceFailed(QString clientTransactionId, QString error)
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant, clientTransactionId, error] {
        changeOutboxRow(tenant, clientTransactionId, [&error](Json& row) {
            markOutboxRowFailed(row, error);
            return true;
        });
    };
    co_await m_thread.run(work);
}

QCoro::Task<std::vector<Json>> SqliteLocalDatabase::allOutboxEntries()
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant] {
        return readRows(QStringLiteral("SELECT row_json FROM outbox WHERE tenant = ? ORDER BY created_at DESC, seq"),
                        {tenant});
    };
    co_return co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::retryInvoice(QString clientTransactionId)
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant, clientTransactionId] {
        changeOutboxRow(tenant, clientTransactionId, retryOutboxRow);
    };
    co_await m_thread.run(work);
}

QCoro::Task<> SqliteLocalDatabase::upsertProducts(std::vector<Json> rows)
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant, rows = std::move(rows)] { storeProducts(tenant, rows); };
    co_await m_thread.run(work);
}

void SqliteLocalDatabase::storeProducts(const QString& tenant, const std::vector<Json>& rows)
{
    m_connection->transaction([&] {
        QSqlQuery remove = m_connection->prepare(QStringLiteral("DELETE FROM products WHERE tenant = ? AND identity = ?"));
        QSqlQuery insert = m_connection->prepare(QStringLiteral(
            "INSERT INTO products (tenant, identity, active, sku_key, name_key, local_name_key, sort_name, row_json)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const Json& row : rows) {
            const ProductSearchKey key = makeProductSearchKey(row);
            m_connection->exec(remove, {tenant, text(key.identity)});
            m_connection->exec(insert, {tenant, text(key.identity), key.active ? 1 : 0, bytes(key.sku), text(key.name),
                                        text(key.localNameTa), text(key.sortName), jsonText(row)});
        }
    });
}

QCoro::Task<std::vector<Json>> SqliteLocalDatabase::searchProductsLocal(QString query, int limit)
{
    // SQLite reads a negative LIMIT as no limit at all.
    if (limit <= 0)
        co_return std::vector<Json>();
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant, query, limit] { return findProducts(tenant, query, limit); };
    co_return co_await m_thread.run(work);
}

std::vector<Json> SqliteLocalDatabase::findProducts(const QString& tenant, const QString& query, int limit)
{
    const std::string folded = foldSearchText(query);
    const QVariant foldedText = text(folded);
    const QByteArray foldedBytes = QByteArray::fromStdString(folded);
    std::vector<Json> rows;
    if (foldedBytes.isEmpty() || countSmallSkuRange(tenant, foldedBytes) > smallSkuRange)
        rows = readRows(skuPrefixGroupByName, {tenant, foldedBytes, limit});
    else
        rows = readRows(skuPrefixGroupFromRange, {tenant, foldedBytes, afterEveryExtension(foldedBytes), limit});
    const int room = limit - static_cast<int>(rows.size());
    if (room > 0) {
        std::vector<Json> others =
            readRows(otherMatchesByName, {tenant, foldedBytes, foldedText, foldedText, foldedBytes, room});
        rows.insert(rows.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    }
    return rows;
}

QCoro::Task<> SqliteLocalDatabase::setCache(QString key, QString value)
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant, key, value] {
        m_connection->execute(QStringLiteral("INSERT INTO text_cache (tenant, key, value) VALUES (?, ?, ?)"
                                             " ON CONFLICT (tenant, key) DO UPDATE SET value = excluded.value"),
                              {tenant, key, value});
    };
    co_await m_thread.run(work);
}

QCoro::Task<std::optional<QString>> SqliteLocalDatabase::getCache(QString key)
{
    const QString tenant = co_await currentTenant();
    const auto work = [this, tenant, key]() -> std::optional<QString> {
        const QVariantList found = m_connection->firstRow(
            QStringLiteral("SELECT value FROM text_cache WHERE tenant = ? AND key = ?"), {tenant, key});
        if (found.isEmpty())
            return std::nullopt;
        return found[0].toString();
    };
    co_return co_await m_thread.run(work);
}

QString defaultLocalDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/trovel.sqlite");
}

}  // namespace trovel
