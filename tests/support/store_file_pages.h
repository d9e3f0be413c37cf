#pragma once

// Reading and damaging the pages of a closed store file, for tests of what opening it does.

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QtEndian>

namespace trovel::test {

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first value the query gives on a SQLite file, through a connection of the test's own.
inline QVariant queryValue(const QString& path, const QString& sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test_page_reader"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test_page_reader"));
    return value;
}

inline int rootPageOf(const QString& path, const QString& table)
{
    return queryValue(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table)).toInt();
}

// The last leaf of a table spread over several pages: the right-most child of its root; 0 when
// the table fits its root.
inline int lastLeafOf(const QString& path, const QString& table)
{
    const int pageSize = queryValue(path, QStringLiteral("PRAGMA page_size")).toInt();
    const QByteArray root = readFile(path).mid(qint64(rootPageOf(path, table) - 1) * pageSize, pageSize);
    constexpr char interiorTablePage = 0x05;
    if (root.size() < 12 || root[0] != interiorTablePage)
        return 0;
    return qFromBigEndian<qint32>(root.constData() + 8);
}

// Overwrites one page of a closed store file with bytes that are no b-tree page. The page size
// comes from the file's header, so no connection opens the file (closing one would fold a
// "-wal" beside it into the file).
inline void damagePage(const QString& path, int page)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(18);
    QVERIFY(header.size() == 18);
    const int sizeField = qFromBigEndian<quint16>(header.constData() + 16);
    const int pageSize = sizeField == 1 ? 65536 : sizeField;
    QVERIFY(page > 1 && pageSize > 0);
    QVERIFY(file.seek(qint64(page - 1) * pageSize));
    QByteArray garbage;
    for (int i = 0; i < pageSize; ++i)
        garbage.append(static_cast<char>((i * 37 + 11) % 256));
    QCOMPARE(file.write(garbage), qint64(pageSize));
}

}  // namespace trovel::test
