#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

namespace trovel {

// One Qt Sql connection to a SQLite file, under a connection name of its own that is removed
// with the object. Every value reaches SQLite as a bound parameter, and a failing statement
// throws std::runtime_error with the driver's text (which names no bound value).
class SqliteConnection {
public:
    enum Access { readWrite, readOnly };

    // Opens (and, read-write, creates when absent) the file; throws when the driver cannot.
    explicit SqliteConnection(const QString& filePath, Access access = readWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    QSqlQuery prepare(const QString& sql);
    // Binds the values in order and runs the prepared statement. A null QString or QByteArray
    // is bound as empty text or bytes: Qt would bind SQL NULL, which no "column = ?" matches.
    void exec(QSqlQuery& query, const QVariantList& values);
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    // For the statements run again and again: each text is prepared once and kept, and the
    // statement is reset before these return.
    void execute(const QString& sql, const QVariantList& values);
    // The values of the first row, or none when there is no row.
    QVariantList firstRow(const QString& sql, const QVariantList& values);

    // Runs `work` as one transaction: committed when it returns, rolled back when it throws.
    void transaction(const std::function<void()>& work);

private:
    QSqlDatabase database() const;
    QSqlQuery& kept(const QString& sql);

    QString m_connectionName;
    QHash<QString, QSqlQuery> m_statements;
};

}  // namespace trovel
