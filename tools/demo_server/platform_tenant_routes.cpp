// The console's tenants: every client shop with its details, status, plan, features and
// whitelabel branding, its users and roles (the same accounts the shop's staff screens edit),
// and its devices and pairing codes. Every route needs a console administrator.
#include "add_route.h"
#include "demo_routes.h"
#include "platform_caller.h"
#include "request_reading.h"
#include "shop_records_json.h"

#include <QRandomGenerator>

namespace trovel::demo {

namespace {

// The largest page searchPage returns, whatever limit the request asks for.
constexpr int tenantSearchLimit = 50;
constexpr int tenantPasswordLength = 12;

// An unset time becomes JSON null, so the key is still present in the reply.
Json timeOrNull(const std::optional<QDateTime>& time)
{
    return time ? Json(isoUtc(*time)) : Json(nullptr);
}

// The short form used for the tenant list; tenantDetailJson starts from it, so a key added here
// shows up in both replies.
Json tenantSummaryJson(const DemoShop& shop)
{
    const DemoTenant& tenant = shop.tenant;
    return {{"id", tenant.id.toStdString()},
            {"legal_name", tenant.name.toStdString()},
            {"trade_name", textOrNull(tenant.tradeName)},
            {"city", tenant.city.toStdString()},
            {"status", tenant.status.toStdString()},
            {"plan_code", tenant.planCode.toStdString()},
            {"plan_expires_at", timeOrNull(tenant.planExpiresAt)},
            {"user_count", qint64(shop.users.size())},
            {"created_at", isoUtc(tenant.createdAt)}};
}

// Extends the summary instead of repeating it. Texts passed through textOrNull are the ones a shop
// may lack; the address line and state code are required on creation and update, so they go out as
// they are.
Json tenantDetailJson(const DemoShop& shop)
{
    const DemoTenant& tenant = shop.tenant;
    Json reply = tenantSummaryJson(shop);
    reply["gstin"] = textOrNull(tenant.gstin);
    reply["fssai_license_no"] = textOrNull(tenant.fssaiLicenseNo);
    reply["address_line1"] = tenant.addressLine1.toStdString();
    reply["address_line2"] = textOrNull(tenant.addressLine2);
    reply["district"] = textOrNull(tenant.district);
    reply["state_code"] = tenant.stateCode.toStdString();
    reply["postal_code"] = textOrNull(tenant.postalCode);
    reply["phone"] = textOrNull(tenant.phone);
    reply["email"] = textOrNull(tenant.email);
    reply["app_display_name"] = textOrNull(tenant.appDisplayName);
    reply["logo_url"] = textOrNull(tenant.logoUrl);
    reply["primary_color"] = textOrNull(tenant.primaryColor);
    // Starts as an empty object, so a shop with no features gets {} and not null.
    Json features = Json::object();
    for (auto it = tenant.features.cbegin(); it != tenant.features.cend(); ++it)
        features[it.key().toStdString()] = it.value();
    reply["features"] = std::move(features);
    return reply;
}

// Hands back the stored shop itself, not a copy: the handlers edit it in place and have no
// separate step to save it. An unknown id ends the request with 404.
DemoShop& requireTenant(DemoState& state, const QString& id)
{
    DemoShop* shop = state.data.findShop(id);
    if (!shop)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No tenant %1").arg(id)};
    return *shop;
}

// Looks only among the users of the given shop, so a user id that belongs to another tenant gives
// 404 as well.
DemoUser& requireTenantUser(DemoShop& shop, const QString& id)
{
    DemoUser* user = shop.findUserById(id);
    if (!user)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No user %1").arg(id)};
    return *user;
}

// A text the body must hold, not blank once trimmed.
QString requireFilled(const Json& body, const char* key)
{
    const QString text = requireText(body, key).trimmed();
    if (text.isEmpty())
        throw validationError(QStringLiteral("%1 is required").arg(QLatin1String(key)));
    return text;
}

// A key present sets the field, an empty text clearing it; an absent key leaves it.
void setIfPresent(const Json& body, const char* key, QString& field)
{
    if (std::optional<QString> text = optionalText(body, key))
        field = text->trimmed();
}

// Searches every shop and not just the one being edited, which makes usernames unique across the
// whole platform. Case is ignored, so "Kumar" is taken once "kumar" exists.
bool usernameTaken(const DemoData& data, const QString& username)
{
    for (const DemoShop& shop : data.shops) {
        for (const DemoUser& user : shop.users) {
            if (user.username.compare(username, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// The first 50 matches from the offset, with the count of all.
template <class Record, class Matches, class ToJson>
Json searchPage(const QHttpServerRequest& request, const std::vector<Record>& records, Matches matches, ToJson toJson,
                const char* listKey)
{
    // Both values are forced into range instead of being refused: a limit of 200 becomes 50, a
    // limit of 0 becomes 1 and a negative offset becomes 0.
    const int limit = std::clamp(queryText(request, "limit").toInt(), 1, tenantSearchLimit);
    const int offset = std::max(queryText(request, "offset").toInt(), 0);
    Json rows = Json::array();
    int total = 0;
    for (const Record& record : records) {
        if (!matches(record))
            continue;
        // Before it is raised, total is the zero-based position of this match. With offset 1 and
        // limit 2, four matches at positions 0 to 3 put positions 1 and 2 in the rows and leave a
        // total of 4. The loop goes on after the page is full because the total has to count all
        // matches.
        if (total >= offset && total < offset + limit)
            rows.push_back(toJson(record));
        ++total;
    }
    return {{listKey, std::move(rows)}, {"total", total}};
}

QString generatedPassword()
{
    // Leaves out I, O, l, o, 0 and 1, which are easily confused when a password is read out or
    // copied by hand.
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString password;
    // Each character is drawn on its own from the operating system's random source. bounded()
    // excludes its upper limit, so the index stays within the 56 letters and digits.
    for (int i = 0; i < tenantPasswordLength; ++i)
        password += letters.at(QRandomGenerator::system()->bounded(int(letters.size())));
    return password;
}

// Builds the shop, its owner role and its owner account in a local object and stores it as the
// last step. Any check that throws on the way therefore leaves no half-made tenant behind.
JsonReply createTenant(DemoState& state, const Json& body)
{
    DemoShop shop;
    DemoTenant& tenant = shop.tenant;
    tenant.name = requireFilled(body, "legal_name");
    tenant.addressLine1 = requireFilled(body, "address_line1");
    tenant.city = requireFilled(body, "city");
    tenant.stateCode = requireFilled(body, "state_code");
    setIfPresent(body, "trade_name", tenant.tradeName);
    setIfPresent(body, "phone", tenant.phone);
    setIfPresent(body, "email", tenant.email);
    // A tenant created without a plan code starts on TRIAL.
    tenant.planCode = optionalText(body, "plan_code").value_or(QStringLiteral("TRIAL"));
    const QString username = requireFilled(body, "owner_username");
    // Not trimmed, unlike the other texts, since blanks may be part of a password.
    const QString password = requireText(body, "owner_password");
    if (password.size() < 8)
        throw validationError(QStringLiteral("The owner's password needs at least 8 characters"));
    // Has to run before the shop is stored, as the search would otherwise find the new owner's own
    // name.
    if (usernameTaken(state.data, username))
        throw HttpError{409, "CONFLICT", QStringLiteral("The username %1 is taken").arg(username)};
    // Numbered by position: with three shops present the new one is "tenant-new-4". This stays
    // distinct only while shops are never removed from the list.
    tenant.id = QStringLiteral("tenant-new-%1").arg(state.data.shops.size() + 1);
    // The app is named after the trade name, or after the legal name when no trade name was given.
    // The tagline is copied from the platform's branding as it stands now.
    tenant.branding = {tenant.tradeName.isEmpty() ? tenant.name : tenant.tradeName, state.data.defaultBranding.appTagline};
    tenant.createdAt = QDateTime::currentDateTimeUtc();
    // The role id here and the one given to the owner below must match, as that link is what gives
    // the owner the role's permissions.
    shop.roles = {{"role-owner", "Owner", "Every permission of the shop", true, everyShopPermission()}};
    // The owner's id is built from the tenant's, such as "tenant-new-4-owner", so the tenant id
    // must be set first. A missing owner_name is also caught here, still before anything is
    // stored.
    shop.users = {{QStringLiteral("%1-owner").arg(tenant.id), username, password, requireFilled(body, "owner_name"),
                   {"role-owner"}}};
    state.data.shops.push_back(std::move(shop));
    // Read from the stored shop, because the local one, and the tenant reference into it, has just
    // been moved from.
    return {{{"tenant_id", state.data.shops.back().tenant.id.toStdString()}}, 201};
}

// The four required texts must come with every request, even if unchanged, while the others may be
// left out to keep their value. Plan, status, features and branding are not touched, as they have
// routes of their own.
JsonReply updateTenant(DemoShop& shop, const Json& body)
{
    DemoTenant& tenant = shop.tenant;
    tenant.name = requireFilled(body, "legal_name");
    tenant.addressLine1 = requireFilled(body, "address_line1");
    tenant.city = requireFilled(body, "city");
    tenant.stateCode = requireFilled(body, "state_code");
    setIfPresent(body, "trade_name", tenant.tradeName);
    setIfPresent(body, "gstin", tenant.gstin);
    setIfPresent(body, "fssai_license_no", tenant.fssaiLicenseNo);
    setIfPresent(body, "address_line2", tenant.addressLine2);
    setIfPresent(body, "district", tenant.district);
    setIfPresent(body, "postal_code", tenant.postalCode);
    setIfPresent(body, "phone", tenant.phone);
    setIfPresent(body, "email", tenant.email);
    return {tenantDetailJson(shop)};
}

JsonReply setPlan(DemoShop& shop, const Json& body)
{
    shop.tenant.planCode = requireFilled(body, "plan_code");
    // Without this key the plan changes and the expiry the shop already had stays in force.
    if (std::optional<QString> expiry = optionalText(body, "plan_expires_at")) {
        // An unreadable text gives an invalid QDateTime and not an exception, hence the check that
        // follows.
        const QDateTime time = QDateTime::fromString(*expiry, Qt::ISODateWithMs);
        if (!time.isValid())
            throw validationError(QStringLiteral("plan_expires_at must be an ISO-8601 date-time"));
        shop.tenant.planExpiresAt = time;
    }
    return {tenantDetailJson(shop)};
}

// Adds an account to an existing shop. The user is assembled locally and stored once every check
// has passed, so a refused request changes nothing.
JsonReply createTenantUser(DemoState& state, DemoShop& shop, const Json& body)
{
    DemoUser user;
    user.username = requireFilled(body, "username");
    user.password = requireText(body, "password");
    if (user.password.size() < 8)
        throw validationError(QStringLiteral("The password needs at least 8 characters"));
    user.displayName = requireFilled(body, "display_name");
    setIfPresent(body, "phone", user.phone);
    setIfPresent(body, "email", user.email);
    // The shop is passed along because the role ids in the body refer to that shop's own roles.
    user.roleIds = demoRoleIdsFrom(shop, body);
    if (usernameTaken(state.data, user.username))
        throw HttpError{409, "CONFLICT", QStringLiteral("The username %1 is taken").arg(user.username)};
    // The counter moves on only here, after the checks, so a refused request uses up no number.
    // For shop "tenant-new-4" with the counter at 7 the id is "tenant-new-4-user-7", and the next
    // user gets 8.
    user.id = QStringLiteral("%1-user-%2").arg(shop.tenant.id).arg(shop.nextUserNumber++);
    // Copied and not moved, since the reply below still reads the id from user.
    shop.users.push_back(user);
    return {{{"id", user.id.toStdString()}}, 201};
}

}  // namespace

// Registers the routes, which share one pattern: check the administrator, find the tenant, then
// read the body and act. Lookups and checks report failure by throwing, so a handler needs no
// error branches for them. The handlers refer to state, which must outlive the server's use of
// them.
void addPlatformTenantRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // Handlers capture this and the next lambda by value, because they run after this function has
    // returned and its locals are gone. The check comes first in each handler, so a caller it
    // turns away does not learn whether a tenant exists.
    const auto admin = [&state](const QHttpServerRequest& request) { requireConsoleAdmin(state, request); };
    // The explicit return type is needed: without it the lambda would return a copy of the shop,
    // and every edit made through it would be lost.
    const auto tenant = [&state](const QString& id) -> DemoShop& { return requireTenant(state, id); };

    addRoute(server, Method::Get, "/api/v1/platform/tenants", [&state, admin](const QHttpServerRequest& request) {
        admin(request);
        Json tenants = Json::array();
        for (const DemoShop& shop : state.data.shops)
            tenants.push_back(tenantSummaryJson(shop));
        return JsonReply{{{"tenants", std::move(tenants)}}};
    });
    addRoute(server, Method::Post, "/api/v1/platform/tenants", [&state, admin](const QHttpServerRequest& request) {
        admin(request);
        return createTenant(state, requestObject(request));
    });
    addRoute<QString>(server, Method::Get, "/api/v1/platform/tenants/<arg>",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          return JsonReply{tenantDetailJson(tenant(id))};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/platform/tenants/<arg>",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          return updateTenant(tenant(id), requestObject(request));
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/platform/tenants/<arg>/status",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          DemoShop& shop = tenant(id);
                          shop.tenant.status = requireFilled(requestObject(request), "status");
                          return JsonReply{tenantDetailJson(shop)};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/platform/tenants/<arg>/features",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          DemoShop& shop = tenant(id);
                          const Json body = requestObject(request);
                          // Inserting replaces the value of a code already present, so a request
                          // switches one feature and leaves the others alone. A code the shop did
                          // not have yet is added.
                          shop.tenant.features.insert(requireFilled(body, "feature_code"), requireFlag(body, "enabled"));
                          return JsonReply{tenantDetailJson(shop)};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/platform/tenants/<arg>/branding",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          DemoShop& shop = tenant(id);
                          const Json body = requestObject(request);
                          // Each of the three texts is handled on its own, so a body with just a
                          // colour leaves the name and logo alone.
                          setIfPresent(body, "app_display_name", shop.tenant.appDisplayName);
                          setIfPresent(body, "logo_url", shop.tenant.logoUrl);
                          setIfPresent(body, "primary_color", shop.tenant.primaryColor);
                          return JsonReply{tenantDetailJson(shop)};
                      });
    addRoute<QString>(server, Method::Put, "/api/v1/platform/tenants/<arg>/plan",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          return setPlan(tenant(id), requestObject(request));
                      });

    addRoute<QString>(server, Method::Get, "/api/v1/platform/tenants/<arg>/users",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          // An empty search text is contained in every name, so a request without
                          // q lists all users, page by page.
                          const QString q = queryText(request, "q").trimmed();
                          const auto matches = [&q](const DemoUser& user) {
                              return user.username.contains(q, Qt::CaseInsensitive) ||
                                     user.displayName.contains(q, Qt::CaseInsensitive);
                          };
                          // The list asks demoUserJson for its form with false, while the routes
                          // that answer with a single user pass true.
                          return JsonReply{searchPage(request, tenant(id).users, matches,
                                                      [](const DemoUser& user) { return demoUserJson(user, false); },
                                                      "users")};
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/platform/tenants/<arg>/users",
                      [&state, admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          return createTenantUser(state, tenant(id), requestObject(request));
                      });
    // The two path arguments arrive in the order of the path: first the tenant, then the user.
    addRoute<QString, QString>(server, Method::Get, "/api/v1/platform/tenants/<arg>/users/<arg>",
                               [admin, tenant](const QString& id, const QString& userId, const QHttpServerRequest& request) {
                                   admin(request);
                                   return JsonReply{demoUserJson(requireTenantUser(tenant(id), userId), true)};
                               });
    addRoute<QString, QString>(
        server, Method::Put, "/api/v1/platform/tenants/<arg>/users/<arg>",
        [admin, tenant](const QString& id, const QString& userId, const QHttpServerRequest& request) {
            admin(request);
            DemoUser& user = requireTenantUser(tenant(id), userId);
            const Json body = requestObject(request);
            // The username is not read here, so it cannot be changed and needs no new check for
            // duplicates.
            user.displayName = requireFilled(body, "display_name");
            setIfPresent(body, "phone", user.phone);
            setIfPresent(body, "email", user.email);
            return JsonReply{demoUserJson(user, true)};
        });
    addRoute<QString, QString>(
        server, Method::Put, "/api/v1/platform/tenants/<arg>/users/<arg>/roles",
        [admin, tenant](const QString& id, const QString& userId, const QHttpServerRequest& request) {
            admin(request);
            DemoShop& shop = tenant(id);
            DemoUser& user = requireTenantUser(shop, userId);
            // Replaces the whole list, so the body has to name every role the user is to keep. The
            // ids are resolved against the same shop the user was found in.
            user.roleIds = demoRoleIdsFrom(shop, requestObject(request));
            return JsonReply{demoUserJson(user, true)};
        });
    addRoute<QString, QString>(
        server, Method::Post, "/api/v1/platform/tenants/<arg>/users/<arg>/status",
        [admin, tenant](const QString& id, const QString& userId, const QHttpServerRequest& request) {
            admin(request);
            DemoUser& user = requireTenantUser(tenant(id), userId);
            // The request sends a flag, while the account stores a word: true becomes ACTIVE and
            // false INACTIVE.
            user.status = requireFlag(requestObject(request), "active") ? QStringLiteral("ACTIVE")
                                                                         : QStringLiteral("INACTIVE");
            return JsonReply{demoUserJson(user, true)};
        });
    addRoute<QString, QString>(
        server, Method::Post, "/api/v1/platform/tenants/<arg>/users/<arg>/reset-password",
        [admin, tenant](const QString& id, const QString& userId, const QHttpServerRequest& request) {
            admin(request);
            DemoUser& user = requireTenantUser(tenant(id), userId);
            // The caller does not choose the password, so the reply has to carry it for the
            // administrator to pass on. The old one is overwritten at once.
            user.password = generatedPassword();
            return JsonReply{{{"new_password", user.password.toStdString()}}};
        });
    addRoute<QString>(server, Method::Get, "/api/v1/platform/tenants/<arg>/roles",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          Json roles = Json::array();
                          // Iterates over the stored shop's roles, which works because tenant()
                          // returns a reference and not a temporary.
                          for (const DemoRole& role : tenant(id).roles)
                              roles.push_back({{"id", role.id.toStdString()},
                                               {"name", role.name.toStdString()},
                                               {"description", textOrNull(role.description)},
                                               {"is_system_role", role.systemRole}});
                          return JsonReply{{{"roles", std::move(roles)}}};
                      });

    addRoute<QString>(server, Method::Get, "/api/v1/platform/tenants/<arg>/devices",
                      [admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          const QString q = queryText(request, "q").trimmed();
                          // Only the display name is searched, so a device cannot be found here by
                          // its id or UUID.
                          const auto matches = [&q](const DemoDevice& device) {
                              return device.displayName.contains(q, Qt::CaseInsensitive);
                          };
                          return JsonReply{searchPage(request, tenant(id).devices, matches, demoDeviceJson, "devices")};
                      });
    addRoute<QString, QString>(
        server, Method::Post, "/api/v1/platform/tenants/<arg>/devices/<arg>/revoke",
        [&state, admin, tenant](const QString& id, const QString& deviceId, const QHttpServerRequest& request) {
            admin(request);
            DemoShop& shop = tenant(id);
            DemoDevice* device = shop.findDeviceById(deviceId);
            if (!device)
                throw HttpError{404, "NOT_FOUND", "Device not found"};
            device->status = QStringLiteral("REVOKED");
            // With no reason in the body the field becomes empty, so a reason from an earlier
            // revocation does not linger.
            device->revokeReason = optionalText(requestObject(request), "reason").value_or(QString());
            // The path names the device by its id, but sessions and push tokens are both looked up
            // by its deviceUuid, and sessions by the shop as well. The device record itself stays
            // in the list with its new status.
            state.shopSessions.closeDevice(shop.tenant.id, device->deviceUuid);
            shop.pushTokens.remove(device->deviceUuid);
            return JsonReply{{{"device", demoDeviceJson(*device)}}};
        });
    addRoute<QString>(server, Method::Post, "/api/v1/platform/tenants/<arg>/devices/pairing-codes",
                      [&state, admin, tenant](const QString& id, const QHttpServerRequest& request) {
                          admin(request);
                          // Answers 201 because each call issues a code; the expiry goes with it
                          // so the console can show how long it may be used.
                          const PairingCode issued = issuePairingCode(state.data, tenant(id));
                          return JsonReply{{{"code", issued.code.toStdString()}, {"expires_at", isoUtc(issued.expiresAt)}},
                                           201};
                      });
}

}  // namespace trovel::demo
