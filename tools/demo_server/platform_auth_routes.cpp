/*
 * Signs console administrators in, renews their sessions and signs them out, with the sessions
 * held in state.consoleSessions. login opens a session once the password matches, refresh trades a
 * refresh token for a new pair, and logout closes the session. login and refresh both answer
 * through grant, which adds the display name to the token reply.
 */
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "sign_in.h"

namespace trovel::demo {

namespace {

// Console sessions belong to no tenant.
const QString noTenant;

Json grant(const DemoAdmin& admin, const TokenPair& tokens, const TokenStore& sessions)
{
    Json reply = tokenGrant(tokens, sessions);
    reply["display_name"] = admin.displayName.toStdString();
    return reply;
}

JsonReply login(DemoState& state, const Json& body)
{
    const QString username = requireText(body, "username");
    const QString password = requireText(body, "password");
    const DemoAdmin* admin = state.data.findAdminByName(username);
    // An unknown name and a wrong password get the same error, so the reply does not tell which
    // names exist.
    if (!admin || admin->password != password)
        throw invalidCredentials();
    return {grant(*admin, state.consoleSessions.open({admin->id, noTenant, {}}), state.consoleSessions)};
}

JsonReply refresh(DemoState& state, const Json& body)
{
    const auto rotated = state.consoleSessions.rotate(requireText(body, "refresh_token"), noTenant);
    if (!rotated)
        throw refreshRefused();
    const auto& [session, tokens] = *rotated;
    const DemoAdmin* admin = state.data.findAdminById(session.subjectId);
    if (!admin) {
        // rotate has already issued a new pair by now, so the session of an administrator who no
        // longer exists has to be closed by the new refresh token.
        state.consoleSessions.close(tokens.refreshToken);
        throw refreshRefused();
    }
    return {grant(*admin, tokens, state.consoleSessions)};
}

// Succeeds for a token that is already gone too: the session is over either way.
JsonReply logout(DemoState& state, const Json& body)
{
    state.consoleSessions.close(requireText(body, "refresh_token"));
    return {{{"logged_out", true}}};
}

}  // namespace

void addPlatformAuthRoutes(QHttpServer& server, DemoState& state)
{
    const auto post = QHttpServerRequest::Method::Post;
    addRoute(server, post, "/api/v1/platform/auth/login", [&state](const QHttpServerRequest& request) {
        return login(state, requestObject(request));
    });
    addRoute(server, post, "/api/v1/platform/auth/refresh", [&state](const QHttpServerRequest& request) {
        return refresh(state, requestObject(request));
    });
    addRoute(server, post, "/api/v1/platform/auth/logout", [&state](const QHttpServerRequest& request) {
        return logout(state, requestObject(request));
    });
}

}  // namespace trovel::demo
