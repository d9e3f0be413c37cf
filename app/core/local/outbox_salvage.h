#pragma once

#include <QString>

#include <vector>

namespace trovel {

// One outbox row as a store file holds it, column by column.
struct SavedOutboxRow {
    QString tenant;
    QString clientTransactionId;
    QString status;
    QString createdAt;
    QString rowJson;
};

// What could be read of the queued sales (PENDING and FAILED rows) of a damaged store file.
struct SalvagedOutbox {
    std::vector<SavedOutboxRow> rows;  // in queue order
    int unreadable = 0;                // rows the file lists that could not be read
    // False when the file's list of its rows could not be read to its end (or at all), so that
    // it may hold more rows than it listed.
    bool fullyListed = true;
};

// Reads every queued sale that can still be read from the store file, through a read-only
// connection that changes nothing in the file. A row is found through the outbox's index, or
// through the table itself when the index is damaged, and read on its own, so one damaged page
// costs only the rows on it. Never throws.
SalvagedOutbox salvageOutbox(const QString& filePath);

}  // namespace trovel
