// The shop's staff and roles: accounts with their roles, status and contacts. Every change is
// written to the shop's audit trail. An account's permissions follow from its roles.
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"
#include "shop_records_json.h"

namespace trovel::demo {

namespace {

// Compared with QString::size, which counts UTF-16 units. The refusal text in passwordFrom spells
// the number out, so the two have to change together.
constexpr int shortestPassword = 8;

// Turns a missing account into a 404, so the handlers can go straight on with a reference. They
// change the account through it, without a step that saves the record back.
DemoUser& requireUser(DemoShop& shop, const QString& id)
{
    DemoUser* user = shop.findUserById(id);
    if (!user)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No staff account %1").arg(id)};
    return *user;
}

// Takes the password exactly as sent. Unlike the names it is not trimmed, so blanks at either end
// belong to it and count towards the length.
QString passwordFrom(const Json& body, const char* key)
{
    const QString password = requireText(body, key);
    if (password.size() < shortestPassword)
        throw validationError(QStringLiteral("The password needs at least 8 characters"));
    return password;
}

// Writes one entry with the caller as the one who acted and the given user as the one acted upon.
// The user's id must be set before the call. The after text is JSON where a handler gives it and
// stays empty otherwise.
void audit(const ShopCaller& caller, const char* action, const DemoUser& user, const QString& after = {})
{
    caller.shop.recordAudit({{}, caller.user.displayName, action, "USER", user.id, {}, after, {}});
}

// Lists accounts in the order the shop holds them. Rows come without role ids; the route for a
// single account gives those.
JsonReply listUsers(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "user.manage");
    const QString q = queryText(request, "q").trimmed();
    Json users = Json::array();
    for (const DemoUser& user : caller.shop.users) {
        // An empty search keeps all accounts. Otherwise a part of either name is enough, in any
        // letter case: "rav" finds a username "Ravi01".
        if (q.isEmpty() || user.username.contains(q, Qt::CaseInsensitive) ||
            user.displayName.contains(q, Qt::CaseInsensitive))
            users.push_back(demoUserJson(user, false));
    }
    return {{{"users", std::move(users)}}};
}

// Runs its checks before it takes a number or stores anything, so a refused request leaves the
// shop as it was.
JsonReply createUser(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "user.manage");
    const Json body = requestObject(request);
    DemoUser user;
    // Trimmed before the checks below, so a name made of blanks ends up empty and is refused, and
    // a taken name cannot be claimed again with a blank added.
    user.username = requireText(body, "username").trimmed();
    user.password = passwordFrom(body, "password");
    user.displayName = requireText(body, "display_name").trimmed();
    user.phone = optionalText(body, "phone").value_or(QString());
    user.email = optionalText(body, "email").value_or(QString());
    user.roleIds = demoRoleIdsFrom(caller.shop, body);
    if (user.username.isEmpty() || user.displayName.isEmpty())
        throw validationError(QStringLiteral("A username and a display name are required"));
    if (caller.shop.findUserByName(user.username))
        throw HttpError{409, "CONFLICT", QStringLiteral("The username %1 is taken").arg(user.username)};
    // The counter moves on with each account made: at 7 the id is user-new-7 and the next one gets
    // 8. Ids do not depend on how many accounts the shop holds.
    user.id = QStringLiteral("user-new-%1").arg(caller.shop.nextUserNumber++);
    // Needs the id from the line above. Only the username goes into the entry; the password stays
    // out of the trail.
    audit(caller, "USER_CREATED", user, QString::fromStdString(Json{{"username", user.username.toStdString()}}.dump()));
    caller.shop.users.push_back(user);
    return {{{"id", user.id.toStdString()}}, 201};
}

// The whole record: a phone or e-mail left out is cleared.
JsonReply updateUser(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "user.manage");
    DemoUser& user = requireUser(caller.shop, id);
    const Json body = requestObject(request);
    // An empty name is refused before the record is touched. The username is not read from the
    // body, so it stays as it was created.
    const QString displayName = requireText(body, "display_name").trimmed();
    if (displayName.isEmpty())
        throw validationError(QStringLiteral("The display name is required"));
    user.displayName = displayName;
    user.phone = optionalText(body, "phone").value_or(QString());
    user.email = optionalText(body, "email").value_or(QString());
    audit(caller, "USER_UPDATED", user);
    return {demoUserJson(user, true)};
}

// Switches an account between its two states without touching its roles or password. Setting the
// state it already has is accepted and still adds an audit entry.
JsonReply setStatus(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "user.manage");
    DemoUser& user = requireUser(caller.shop, id);
    // Reading the flag comes before the assignment, so a body that is refused leaves the old
    // status in place.
    const bool active = requireFlag(requestObject(request), "active");
    user.status = active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    audit(caller, active ? "USER_REACTIVATED" : "USER_DEACTIVATED", user);
    return {demoUserJson(user, true)};
}

// Replaces the whole set of roles instead of adding to it. An empty list, or null, takes all roles
// away.
JsonReply setRoles(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "user.manage");
    DemoUser& user = requireUser(caller.shop, id);
    const Json body = requestObject(request);
    // demoRoleIdsFrom reads a missing key as no roles, which suits a new account. Here that would
    // strip the account of its roles by accident, so the key has to be present.
    if (!body.contains("role_ids"))
        throw validationError(QStringLiteral("role_ids is required"));
    user.roleIds = demoRoleIdsFrom(caller.shop, body);
    // Built from the stored list, so the audit entry shows the roles after unknown ids were
    // refused and repeats dropped, not the raw request.
    Json roleIds = Json::array();
    for (const QString& roleId : user.roleIds)
        roleIds.push_back(roleId.toStdString());
    audit(caller, "USER_ROLES_CHANGED", user, QString::fromStdString(Json{{"role_ids", roleIds}}.dump()));
    return {demoUserJson(user, true)};
}

// Sets the new password under the same length rule as a new account. Neither the reply nor the
// audit entry repeats it.
JsonReply resetPassword(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "user.manage");
    DemoUser& user = requireUser(caller.shop, id);
    user.password = passwordFrom(requestObject(request), "new_password");
    audit(caller, "USER_PASSWORD_RESET", user);
    return {{{"ok", true}}};
}

// Gives the roles whose ids createUser and setRoles accept. Being signed in to the shop is enough
// here.
JsonReply listRoles(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    Json roles = Json::array();
    for (const DemoRole& role : caller.shop.roles)
        roles.push_back({{"id", role.id.toStdString()},
                         {"name", role.name.toStdString()},
                         {"description", textOrNull(role.description)},
                         {"is_system_role", role.systemRole}});
    return {{{"roles", std::move(roles)}}};
}

}  // namespace

// The password is left out of the reply in both forms.
Json demoUserJson(const DemoUser& user, bool withRoles)
{
    // Empty contacts become null, and so does the login time of an account that has none recorded.
    Json reply = {{"id", user.id.toStdString()},
                  {"username", user.username.toStdString()},
                  {"display_name", user.displayName.toStdString()},
                  {"phone", textOrNull(user.phone)},
                  {"email", textOrNull(user.email)},
                  {"status", user.status.toStdString()},
                  {"last_login_at", user.lastLoginAt ? Json(isoUtc(*user.lastLoginAt)) : Json(nullptr)}};
    // Without roles the key is absent, not an empty list, so a reader can tell "not given" from
    // "has no roles".
    if (withRoles) {
        Json roles = Json::array();
        for (const QString& id : user.roleIds)
            roles.push_back(id.toStdString());
        reply["role_ids"] = std::move(roles);
    }
    return reply;
}

// Collects into a new list and throws at the first bad entry, so a caller that assigns the result
// gets all of the list or keeps what it had.
QStringList demoRoleIdsFrom(DemoShop& shop, const Json& body)
{
    QStringList ids;
    const auto found = body.find("role_ids");
    if (found == body.end() || found->is_null())
        return ids;
    if (!found->is_array())
        throw validationError(QStringLiteral("role_ids must be a list"));
    for (const Json& id : *found) {
        if (!id.is_string())
            throw validationError(QStringLiteral("role_ids must hold texts"));
        const QString text = QString::fromStdString(id.get<std::string>());
        // Checked against this shop's own roles, so an id known only to another shop is refused as
        // unknown.
        if (!shop.findRole(text))
            throw validationError(QStringLiteral("Unknown role %1").arg(text));
        // Keeps the order of first mention: a body with "a", "b", "a" gives "a", "b".
        if (!ids.contains(text))
            ids.append(text);
    }
    return ids;
}

// The handlers keep a reference to the state, so it has to outlive the server. Each one finds its
// caller anew from the request.
void addStaffRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, "/api/v1/users", [&state](const QHttpServerRequest& request) {
        return listUsers(state, request);
    });
    addRoute(server, Method::Post, "/api/v1/users", [&state](const QHttpServerRequest& request) {
        return createUser(state, request);
    });
    // The one read that includes role ids. The temporary caller lasts until the reply is built,
    // and its shop member is a reference to the shop itself.
    addRoute<QString>(server, Method::Get, "/api/v1/users/<arg>", [&state](const QString& id, const QHttpServerRequest& request) {
        return JsonReply{demoUserJson(requireUser(requireShopCaller(state, request).shop, id), true)};
    });
    addRoute<QString>(server, Method::Put, "/api/v1/users/<arg>", [&state](const QString& id, const QHttpServerRequest& request) {
        return updateUser(state, id, request);
    });
    addRoute<QString>(server, Method::Post, "/api/v1/users/<arg>/status",
                      [&state](const QString& id, const QHttpServerRequest& request) { return setStatus(state, id, request); });
    addRoute<QString>(server, Method::Put, "/api/v1/users/<arg>/roles",
                      [&state](const QString& id, const QHttpServerRequest& request) { return setRoles(state, id, request); });
    addRoute<QString>(server, Method::Post, "/api/v1/users/<arg>/reset-password",
                      [&state](const QString& id, const QHttpServerRequest& request) { return resetPassword(state, id, request); });
    addRoute(server, Method::Get, "/api/v1/roles", [&state](const QHttpServerRequest& request) {
        return listRoles(state, request);
    });
}

}  // namespace trovel::demo
