/*
 * Signs shop users in by password and renews their sessions by refresh token. Both paths check the
 * user and the shop, mark the device as seen and answer with the same grant. Sessions live in the
 * shared state's shopSessions, which login opens and refresh rotates, while users, shops and
 * devices come from the shared data.
 */
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "sign_in.h"


namespace trovel::demo {

namespace {

// Permissions are worked out anew for each grant, so a refresh picks up changes made since login.
Json grant(const DemoShop& shop, const DemoUser& user, const TokenPair& tokens, const TokenStore& sessions)
{
    Json permissions = Json::array();
    for (const QString& code : shop.permissionsOf(user))
        permissions.push_back(code.toStdString());
    Json reply = tokenGrant(tokens, sessions);
    reply["tenant_id"] = shop.tenant.id.toStdString();
    reply["display_name"] = user.displayName.toStdString();
    reply["permissions"] = std::move(permissions);
    return reply;
}

void refuseSuspended(const DemoShop& shop)
{
    if (shop.tenant.status == QLatin1String("SUSPENDED"))
        throw HttpError{403, "TENANT_SUSPENDED", QStringLiteral("This shop's account is suspended")};
}

// An unknown device is passed over silently, so login works from a device no shop has registered.
void markSeen(DemoShop& shop, const QString& deviceUuid)
{
    if (DemoDevice* device = shop.findDeviceByUuid(deviceUuid))
        device->lastSeenAt = QDateTime::currentDateTimeUtc();
}

JsonReply login(DemoState& state, const Json& body)
{
    const QString deviceUuid = requireText(body, "device_uuid");
    const QString username = requireText(body, "username");
    const QString password = requireText(body, "password");
    // The shop this device is registered to is asked first, so a user name another shop also
    // holds signs in where the device belongs.
    std::vector<DemoShop*> shops;
    // Shops that know the device go to the front, the rest to the back. With shops A, B, C and the
    // device in B, the list grows as A, then B A, then B A C. It holds pointers into the shared
    // data, so the updates below reach the stored records.
    for (DemoShop& shop : state.data.shops)
        shops.insert(shop.findDeviceByUuid(deviceUuid) ? shops.begin() : shops.end(), &shop);
    for (DemoShop* candidate : shops) {
        DemoShop& shop = *candidate;
        DemoUser* user = shop.findUserByName(username);
        // A wrong password moves on to the next shop, since the same user name may exist there. An
        // unknown name and a wrong password therefore end in the same refusal.
        if (user && user->password == password) {
            // Account state is checked only after the password matches, so a caller without it
            // learns nothing about suspension. A refusal here ends the login without trying the
            // remaining shops, and before any session is opened.
            refuseSuspended(shop);
            if (user->status != QLatin1String("ACTIVE"))
                throw HttpError{403, "USER_INACTIVE", QStringLiteral("This account is not active")};
            user->lastLoginAt = QDateTime::currentDateTimeUtc();
            const TokenPair tokens = state.shopSessions.open({user->id, shop.tenant.id, deviceUuid});
            markSeen(shop, deviceUuid);
            return {grant(shop, *user, tokens, state.shopSessions)};
        }
    }
    throw invalidCredentials();
}

JsonReply refresh(DemoState& state, const Json& body)
{
    const QString tenantId = requireText(body, "tenant_id");
    const QString refreshToken = requireText(body, "refresh_token");
    const auto rotated = state.shopSessions.rotate(refreshToken, tenantId);
    if (!rotated)
        throw refreshRefused();
    const auto& [session, tokens] = *rotated;
    DemoShop* shop = state.data.findShop(session.tenantId);
    const DemoUser* user = shop ? shop->findUserById(session.subjectId) : nullptr;
    // The user or shop may have changed since login. A missing shop leaves user null, so the first
    // test also keeps the later ones from following a null shop.
    if (!user || user->status != QLatin1String("ACTIVE") || shop->tenant.status == QLatin1String("SUSPENDED")) {
        // The rotation has already issued new tokens, so that session is closed before refusing;
        // otherwise it would stay open for an account that may not use it.
        state.shopSessions.close(tokens.refreshToken);
        throw refreshRefused();
    }
    markSeen(*shop, session.deviceUuid);
    return {grant(*shop, *user, tokens, state.shopSessions)};
}

}  // namespace

void addAuthRoutes(QHttpServer& server, DemoState& state)
{
    const auto post = QHttpServerRequest::Method::Post;
    addRoute(server, post, "/api/v1/auth/login", [&state](const QHttpServerRequest& request) {
        return login(state, requestObject(request));
    });
    addRoute(server, post, "/api/v1/auth/refresh", [&state](const QHttpServerRequest& request) {
        return refresh(state, requestObject(request));
    });
}

}  // namespace trovel::demo
