#pragma once

#include "counter_desk.h"
#include "test_app.h"

#include "core/api/api_client.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "root/root_services.h"
#include "shared/sales/sync_service.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace trovel::test {
class FaultProxy;
}

namespace trovel::soak {

// The program as it is made at start, talking to the server through the proxy: its root
// services over the local store in its SQLite file, and its window with the counter. Dropping
// it and making another over the same file is a restart after a crash: what was in memory is
// gone, what the store committed is not.
struct SoakClient {
    SoakClient(test::FaultProxy& proxy, const QString& storeFile);

    InMemoryKeyValueStore secrets;
    SecureStorage storage{secrets};
    SessionHolder sessions;
    std::unique_ptr<SqliteLocalDatabase> outbox;
    RootServices services;
    ApiClient& api;
    AuthSession& session;
    SyncService& sync;
    test::TestWindow window;
    CounterDesk desk;
};

// Signs the soak's shop owner in; throws when the server says no.
QCoro::Task<> signIn(AuthSession& session);

QCoro::Task<std::unique_ptr<SoakClient>> signedInClient(test::FaultProxy& proxy, QString storeFile);

}  // namespace trovel::soak
