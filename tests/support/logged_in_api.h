#pragma once

#include "core/api/api_client.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "fake_api_server.h"

#include <memory>

namespace trovel::test {

// A fake server and a shop REST client that holds an access token for it: the start of every
// test of a REST wrapper. Made afresh per test case.
struct LoggedInApi {
    FakeApiServer server;
    InMemoryKeyValueStore store;
    SecureStorage storage{store};
    SessionHolder sessions;
    std::unique_ptr<ApiClient> api;
    bool listening = server.listen();

    LoggedInApi()
    {
        sessions.begin(SessionTokens{QStringLiteral("tenant-1"), QStringLiteral("shop-access"), std::nullopt});
        api = std::make_unique<ApiClient>(server.baseUrl(), sessions, storage);
    }
};

}  // namespace trovel::test
