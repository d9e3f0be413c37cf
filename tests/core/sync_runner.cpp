// Test helper: opens the local store at the given path for the given tenant, signed in with a
// token, and syncs its outbox to the given server; prints "ended" after the run and waits until
// it is killed. The test kills it in the middle of the run.
#include "core/api/api_client.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "shared/sales/sync_service.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace trovel;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::cerr << "usage: sync_runner <store path> <tenant> <base url>\n";
        return 2;
    }
    InMemoryKeyValueStore secrets;
    SecureStorage storage(secrets);
    SessionHolder sessions;
    sessions.begin(SessionTokens{args[2], QStringLiteral("runner-token"), std::nullopt});
    const auto store = SqliteLocalDatabase::open(args[1], sessions);
    ApiClient api(args[3], sessions, storage);
    SyncService sync(api, *store);
    auto run = [&]() -> QCoro::Task<> {
        co_await sync.syncPendingInvoices();
        std::cout << "ended" << std::endl;
    };
    auto task = run();
    return app.exec();
}
