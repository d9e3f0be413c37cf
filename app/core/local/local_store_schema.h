#pragma once

#include "core/local/sqlite_connection.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace trovel {

// The schema version of the stores this build writes.
inline constexpr int localStoreSchemaVersion = 1;

// A store file written by a newer build of the program, whose schema this build does not know.
// It is left as it was found: only that newer build may change it.
class NewerLocalStoreError : public std::runtime_error {
public:
    NewerLocalStoreError(QString filePath, int schemaVersion);

    const QString& filePath() const { return m_filePath; }
    int schemaVersion() const { return m_schemaVersion; }

private:
    QString m_filePath;
    int m_schemaVersion;
};

// The schema version a store file records, read without writing or creating anything beside it:
// from the file's header, or through a read-only connection when a log beside the file may hold
// a newer header. None when the file is not a SQLite database or cannot be read.
std::optional<int> recordedSchemaVersion(const QString& filePath);

// Makes the file behind the connection a usable local store: checks it, sets the journal for
// durable commits and creates the schema in a new file. Throws std::runtime_error for a file
// that is not one of ours: not a database, failing the quick check, another program's
// database, or a schema version this build does not know.
void prepareLocalStore(SqliteConnection& connection);

}  // namespace trovel
