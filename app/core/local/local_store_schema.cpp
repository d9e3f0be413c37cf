#include "core/local/local_store_schema.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>
#include <utility>

namespace trovel {

namespace {

// The start of every SQLite database file, and where its header keeps the user version.
constexpr char sqliteMagic[] = "SQLite format 3";
constexpr qint64 userVersionOffset = 60;

QVariant singleValue(SqliteConnection& connection, const QString& sql)
{
    QSqlQuery query = connection.run(sql);
    if (!query.next())
        throw std::runtime_error("Local store: no answer to " + sql.toStdString());
    return query.value(0);
}

void createSchema(SqliteConnection& connection)
{
    connection.transaction([&connection] {
        // seq keeps insertion order: a new row always gets a seq above every row present.
        connection.run(QStringLiteral(
            "CREATE TABLE outbox ("
            " seq INTEGER PRIMARY KEY,"
            " tenant TEXT NOT NULL,"
            " client_transaction_id TEXT NOT NULL,"
            " status TEXT NOT NULL,"
            " created_at TEXT NOT NULL,"
            " row_json TEXT NOT NULL,"
            " UNIQUE (tenant, client_transaction_id))"));
        connection.run(QStringLiteral("CREATE INDEX outbox_by_status ON outbox (tenant, status, seq)"));
        // The key columns hold the lower-cased texts of ProductSearchKey; sku_key as UTF-8
        // bytes, so the skus starting with a query form one byte range. sort_name is the name as
        // stored, compared in BINARY collation (UTF-8 byte order, which is code point order).
        connection.run(QStringLiteral(
            "CREATE TABLE products ("
            " seq INTEGER PRIMARY KEY,"
            " tenant TEXT NOT NULL,"
            " identity TEXT NOT NULL,"
            " active INTEGER NOT NULL,"
            " sku_key BLOB NOT NULL,"
            " name_key TEXT NOT NULL,"
            " local_name_key TEXT NOT NULL,"
            " sort_name TEXT NOT NULL,"
            " row_json TEXT NOT NULL,"
            " UNIQUE (tenant, identity))"));
        // Walks the active products in result order and holds every text a search compares, so
        // a search reads a row itself only for the rows it returns.
        connection.run(QStringLiteral(
            "CREATE INDEX products_by_name ON products"
            " (tenant, sort_name, seq, sku_key, name_key, local_name_key) WHERE active = 1"));
        // Finds the few products whose sku starts with a query without walking them all.
        connection.run(QStringLiteral("CREATE INDEX products_by_sku ON products (tenant, sku_key) WHERE active = 1"));
        connection.run(QStringLiteral(
            "CREATE TABLE text_cache ("
            " tenant TEXT NOT NULL,"
            " key TEXT NOT NULL,"
            " value TEXT NOT NULL,"
            " PRIMARY KEY (tenant, key))"));
        connection.run(QStringLiteral("PRAGMA user_version = %1").arg(localStoreSchemaVersion));
    });
}

std::optional<int> versionInHeader(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(userVersionOffset + 4);
    // The magic text ends with its NUL.
    if (header.size() < userVersionOffset + 4 || !header.startsWith(QByteArray(sqliteMagic, sizeof sqliteMagic)))
        return std::nullopt;
    return qFromBigEndian<qint32>(header.constData() + userVersionOffset);
}

}  // namespace

NewerLocalStoreError::NewerLocalStoreError(QString filePath, int schemaVersion)
    : std::runtime_error("Local store: " + filePath.toStdString() + " has schema version "
                         + std::to_string(schemaVersion) + ", written by a newer build")
    , m_filePath(std::move(filePath))
    , m_schemaVersion(schemaVersion)
{
}

std::optional<int> recordedSchemaVersion(const QString& filePath)
{
    if (!QFile::exists(filePath + QStringLiteral("-wal")))
        return versionInHeader(filePath);
    // The log may hold a newer first page than the file. A read-only connection reads through it
    // and never folds it into the file.
    try {
        SqliteConnection connection(filePath, SqliteConnection::readOnly);
        return singleValue(connection, QStringLiteral("PRAGMA user_version")).toInt();
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

void prepareLocalStore(SqliteConnection& connection)
{
    // Everything is checked before the first change, so a file that is not ours is kept aside
    // as it was found.
    if (singleValue(connection, QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
        throw std::runtime_error("Local store: the file fails its integrity check");
    const int version = singleValue(connection, QStringLiteral("PRAGMA user_version")).toInt();
    if (version != 0 && version != localStoreSchemaVersion)
        throw std::runtime_error("Local store: unknown schema version " + std::to_string(version));
    if (version == 0 && singleValue(connection, QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() != 0)
        throw std::runtime_error("Local store: the file holds another program's database");
    singleValue(connection, QStringLiteral("PRAGMA journal_mode = WAL"));
    connection.run(QStringLiteral("PRAGMA synchronous = FULL"));
    if (version == 0)
        createSchema(connection);
}

}  // namespace trovel
