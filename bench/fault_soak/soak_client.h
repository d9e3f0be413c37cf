#pragma once

#include "core/api/api_client.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/sync/sync_service.h"

#include <chrono>
#include <memory>

namespace trovel::soak {

// The client as the program makes it at start: HTTP client, session, the outbox in its SQLite
// file and the sync. Dropping it and making another over the same file is a restart after a
// crash: what was in memory is gone, what the store committed is not.
struct SoakClient {
    InMemoryKeyValueStore secrets;
    SecureStorage storage{secrets};
    ApiClient api;
    AuthSession session{api, storage};
    std::unique_ptr<SqliteLocalDatabase> outbox;
    SyncService sync;

    SoakClient(const QString& baseUrl, const QString& storeFile, std::chrono::milliseconds timeout)
        : api(baseUrl, storage)
        , outbox(SqliteLocalDatabase::open(storeFile, storage))
        , sync(api, *outbox)
    {
        api.setRequestTimeout(timeout);
    }
};

}  // namespace trovel::soak
