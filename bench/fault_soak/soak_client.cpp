/*
 * Builds the client over a given store file and signs it in before handing it out, so callers get
 * one that is ready to use.
 */
#include "soak_client.h"

#include "fault_proxy.h"

#include "core/session/key_value_store_view.h"

#include <stdexcept>

namespace trovel::soak {

// Members are made in the order the struct declares them: the session holder and storage come
// before the outbox and services that take them, and the references come from services already
// built.
SoakClient::SoakClient(test::FaultProxy& proxy, const QString& storeFile)
    : outbox(SqliteLocalDatabase::open(storeFile, sessions))
    , services(proxy.baseUrl(), sessions, storage, *outbox,
               [this] { return std::make_unique<KeyValueStoreView>(secrets); })
    , api(services.apiClient())
    , session(services.authSession())
    , sync(services.syncService())
    , desk(services, window, proxy)
{
}

QCoro::Task<> signIn(AuthSession& session)
{
    if (!co_await session.login(QStringLiteral("owner"), QStringLiteral("Owner@123")))
        throw std::runtime_error("the soak's owner could not sign in");
}

QCoro::Task<std::unique_ptr<SoakClient>> signedInClient(test::FaultProxy& proxy, QString storeFile)
{
    auto client = std::make_unique<SoakClient>(proxy, storeFile);
    co_await signIn(client->session);
    co_return client;
}

}  // namespace trovel::soak
