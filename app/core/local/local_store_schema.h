#pragma once

#include "core/local/sqlite_connection.h"

namespace trovel {

// Makes the file behind the connection a usable local store: checks it, sets the journal for
// durable commits and creates the schema in a new file. Throws std::runtime_error for a file
// that is not one of ours: not a database, failing the quick check, another program's
// database, or a schema version this build does not know.
void prepareLocalStore(SqliteConnection& connection);

}  // namespace trovel
