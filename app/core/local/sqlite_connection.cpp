/*
 * Runs SQL on one SQLite file through a named Qt connection and turns driver failures into
 * exceptions. The object stores just the connection's name and looks the handle up when needed.
 * Statements go through prepare and exec; run hands back a fresh query for the caller to read,
 * while execute and firstRow reuse kept ones and finish them before returning. Queries must be
 * gone before the connection is removed.
 */
#include "core/local/sqlite_connection.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#include <stdexcept>

namespace trovel {

namespace {

[[noreturn]] void fail(const char* what, const QSqlError& error)
{
    throw std::runtime_error(std::string("Local store: ") + what + ": " + error.text().toStdString());
}

}  // namespace

SqliteConnection::SqliteConnection(const QString& filePath, Access access)
    : m_connectionName(QStringLiteral("trovel_local_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Declared outside the block so the error outlives the handle, which must be destroyed before
    // the connection is removed.
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(filePath);
        if (access == readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            return;
        error = db.lastError();
    }
    // A constructor that throws gets no destructor call, so the name is removed here.
    QSqlDatabase::removeDatabase(m_connectionName);
    fail("cannot open the file", error);
}

SqliteConnection::~SqliteConnection()
{
    // The kept queries refer to the connection, so they go before it is closed and removed.
    m_statements.clear();
    database().close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase SqliteConnection::database() const
{
    // false returns the connection as it is, without trying to open it.
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery SqliteConnection::prepare(const QString& sql)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail("cannot prepare a statement", query.lastError());
    return query;
}

void SqliteConnection::exec(QSqlQuery& query, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.bindValue(static_cast<int>(i), QStringLiteral(""));
        else if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull())
            query.bindValue(static_cast<int>(i), QByteArray("", 0));
        else
            query.bindValue(static_cast<int>(i), value);
    }
    if (!query.exec())
        fail("a statement failed", query.lastError());
}

QSqlQuery SqliteConnection::run(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = prepare(sql);
    exec(query, values);
    return query;
}

QSqlQuery& SqliteConnection::kept(const QString& sql)
{
    auto statement = m_statements.find(sql);
    // A later insertion may rehash the table and invalidate the reference returned, so it is used
    // up before another statement is looked up.
    if (statement == m_statements.end())
        statement = m_statements.emplace(sql, prepare(sql));
    return *statement;
}

void SqliteConnection::execute(const QString& sql, const QVariantList& values)
{
    QSqlQuery& statement = kept(sql);
    exec(statement, values);
    // Resets the statement, so it holds no lock on the file while it waits for its next use.
    statement.finish();
}

QVariantList SqliteConnection::firstRow(const QString& sql, const QVariantList& values)
{
    QSqlQuery& statement = kept(sql);
    exec(statement, values);
    QVariantList row;
    if (statement.next()) {
        for (int column = 0; column < statement.record().count(); ++column)
            row.append(statement.value(column));
    }
    // An unfinished read would keep its snapshot of the file open.
    statement.finish();
    return row;
}

void SqliteConnection::transaction(const std::function<void()>& work)
{
    QSqlDatabase db = database();
    // SQLite refuses a BEGIN inside a transaction, so work must not call this method on the same
    // connection.
    if (!db.transaction())
        fail("cannot begin a transaction", db.lastError());
    try {
        work();
    } catch (...) {
        // Rolls back for an exception of any type, then passes the same one on to the caller.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // Copied before the rollback, which could replace the handle's last error.
        const QSqlError error = db.lastError();
        db.rollback();
        fail("cannot commit", error);
    }
}

}  // namespace trovel
