#include "core/local/outbox_salvage.h"

#include "core/local/local_database.h"
#include "core/local/sqlite_connection.h"

#include <QSqlError>

#include <set>
#include <stdexcept>

namespace trovel {

namespace {

bool isQueued(const QString& status)
{
    return status == QLatin1String(LocalDatabase::statusPending) || status == QLatin1String(LocalDatabase::statusFailed);
}

// Adds the seq of every queued row the query gives; false when it stopped at a damaged page.
bool collectQueuedSeqs(SqliteConnection& file, const QString& sql, std::set<qint64>& seqs)
{
    try {
        QSqlQuery rows = file.run(sql);
        while (rows.next()) {
            if (isQueued(rows.value(1).toString()))
                seqs.insert(rows.value(0).toLongLong());
        }
        // A read cut short by damage ends as if the rows had run out, with the error kept.
        return !rows.lastError().isValid();
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

SalvagedOutbox salvageOutbox(const QString& filePath)
{
    SalvagedOutbox salvaged;
    try {
        SqliteConnection file(filePath, SqliteConnection::readOnly);
        std::set<qint64> seqs;  // in queue order
        if (!collectQueuedSeqs(file, QStringLiteral("SELECT seq, status FROM outbox INDEXED BY outbox_by_status"), seqs))
            salvaged.fullyListed =
                collectQueuedSeqs(file, QStringLiteral("SELECT seq, status FROM outbox NOT INDEXED"), seqs);
        for (const qint64 seq : seqs) {
            QVariantList row;
            try {
                row = file.firstRow(QStringLiteral("SELECT tenant, client_transaction_id, status, created_at, row_json"
                                                   " FROM outbox WHERE seq = ?"),
                                    {seq});
            } catch (const std::runtime_error&) {
                // On a damaged page: counted below.
            }
            if (row.size() != 5 || !isQueued(row[2].toString())) {
                ++salvaged.unreadable;
                continue;
            }
            salvaged.rows.push_back(
                {row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString(), row[4].toString()});
        }
    } catch (const std::runtime_error&) {
        // Not even the file's tables could be read.
        salvaged.fullyListed = false;
    }
    return salvaged;
}

}  // namespace trovel
