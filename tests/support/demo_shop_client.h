/*
 * Brings up the demo server and builds the client on top of it: signIn() listens first, then makes
 * the ApiClient with the port just bound, then the AuthSession that works through that client. For
 * calls expected to fail, apiErrorOf() turns the thrown error into a value.
 */
#pragma once

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "demo_server.h"
#include "run_task.h"

#include <memory>
#include <optional>

namespace trovel::test {

// The real shop client signed in to the demo server.
struct DemoShopClient {
    demo::DemoServer server;
    InMemoryKeyValueStore store;
    SecureStorage storage{store};
    SessionHolder sessions;
    // Null until signIn() has a listening server.
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<AuthSession> session;

    bool signIn(const QString& username, const QString& password)
    {
        if (server.listen() == 0)
            return false;
        api = std::make_unique<ApiClient>(server.baseUrl(), sessions, storage);
        session = std::make_unique<AuthSession>(*api, storage);
        return runTask(session->login(username, password));
    }
};

// Gives nullopt when the task succeeds; an exception of another type passes on to the caller.
template <class T>
std::optional<ApiError> apiErrorOf(QCoro::Task<T>&& task)
{
    try {
        runTask(std::move(task));
    } catch (const ApiError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace trovel::test
