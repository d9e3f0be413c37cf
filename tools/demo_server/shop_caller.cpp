/*
 * Resolves a request's bearer token to live shop and user records and checks permissions on them,
 * so handlers call requireShopCaller first and pass its result to requirePermission.
 */
#include "shop_caller.h"

#include "request_reading.h"
#include "sign_in.h"

namespace trovel::demo {

ShopCaller requireShopCaller(DemoState& state, const QHttpServerRequest& request)
{
    const std::optional<SessionOwner> session = state.shopSessions.ownerOf(bearerToken(request));
    if (!session)
        throw accessRefused();
    DemoShop* shop = state.data.findShop(session->tenantId);
    DemoUser* user = shop ? shop->findUserById(session->subjectId) : nullptr;
    // A user switched off is signed out at its next request.
    if (!user || user->status != QLatin1String("ACTIVE"))
        throw accessRefused();
    // Shop and user are references into the shared state, so changes made through them are kept.
    return {*shop, *user, *session};
}

void requirePermission(const ShopCaller& caller, const QString& code)
{
    if (!caller.shop.permissionsOf(caller.user).contains(code))
        throw HttpError{403, "FORBIDDEN", QStringLiteral("You do not have the permission %1").arg(code)};
}

}  // namespace trovel::demo
