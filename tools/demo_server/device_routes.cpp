/*
 * Pairs devices with a shop, lists and revokes them, and records their push tokens. A signed-in
 * caller with device.manage has issuePairingCode make a short code; a device then sends that code
 * to registerDevice, which needs no session because the code itself leads to the shop. Revoking
 * ends the device's sessions and drops its push token. The handlers share the shops in DemoState,
 * and each code is kept in the shop that issued it.
 */
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"
#include "shop_records_json.h"

#include <QRandomGenerator>

namespace trovel::demo {

namespace {

constexpr qint64 pairingCodeLifetimeSecs = 10 * 60;

// A code is dead from the exact moment of its expiry, and after one use.
bool isLive(const PairingCode& code, const QDateTime& now) { return !code.used && code.expiresAt > now; }

// The shop that issued a live code, with the code.
std::pair<DemoShop*, PairingCode*> findLiveCode(DemoData& data, const QString& code, const QDateTime& now)
{
    // Both pointers lead into the shop data itself, so registerDevice can mark the code used
    // through them; both are null when nothing matches.
    for (DemoShop& shop : data.shops) {
        for (PairingCode& issued : shop.pairingCodes) {
            if (issued.code == code && isLive(issued, now))
                return {&shop, &issued};
        }
    }
    return {nullptr, nullptr};
}

// The token is filed under the session's device, not one named in the body, so a caller changes
// its own device alone. An empty token removes the entry and the reply says false. No permission
// beyond being signed in is asked.
JsonReply updatePushToken(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    const QString token = requireText(requestObject(request), "token");
    if (token.isEmpty())
        caller.shop.pushTokens.remove(caller.session.deviceUuid);
    else
        caller.shop.pushTokens.insert(caller.session.deviceUuid, token);
    return {{{"registered", !token.isEmpty()}}};
}

JsonReply createPairingCode(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "device.manage");
    const PairingCode issued = issuePairingCode(state.data, caller.shop);
    return {{{"code", issued.code.toStdString()}, {"expires_at", isoUtc(issued.expiresAt)}}, 201};
}

JsonReply registerDevice(DemoState& state, const Json& body)
{
    const QString code = requireText(body, "code");
    const QString deviceUuid = requireText(body, "device_uuid");
    const QString displayName = requireText(body, "display_name");
    const QString platform = requireText(body, "platform");
    // Checked before the code is looked up, so a blank field does not use the code up. Trimming
    // serves the test alone; the values are stored as sent.
    if (deviceUuid.trimmed().isEmpty() || displayName.trimmed().isEmpty() || platform.trimmed().isEmpty())
        throw validationError("\"device_uuid\", \"display_name\" and \"platform\" must not be empty");

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto [shop, issued] = findLiveCode(state.data, code, now);
    if (!shop)
        throw HttpError{400, "INVALID_PAIRING_CODE", "Invalid or expired pairing code"};
    issued->used = true;

    // The search covers this shop alone. A known UUID reuses its record and keeps its id, so
    // pairing again makes no duplicate.
    DemoDevice* device = shop->findDeviceByUuid(deviceUuid);
    if (!device) {
        device = &shop->devices.emplace_back();
        device->id = QStringLiteral("dev-%1").arg(shop->nextDeviceNumber++);
        device->deviceUuid = deviceUuid;
    }
    // Pairing again brings a revoked device back.
    device->displayName = displayName;
    device->platform = platform;
    device->status = QStringLiteral("ACTIVE");
    device->registeredAt = now;
    device->revokeReason.clear();
    return {{{"device", demoDeviceJson(*device)}}, 201};
}

JsonReply listDevices(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "device.manage");
    const QString query = queryText(request, "q");
    Json devices = Json::array();
    for (const DemoDevice& device : caller.shop.devices) {
        // An empty search text is contained in every name, so it lists all devices.
        if (device.displayName.contains(query, Qt::CaseInsensitive))
            devices.push_back(demoDeviceJson(device));
    }
    return {{{"devices", std::move(devices)}}};
}

JsonReply revokeDevice(DemoState& state, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "device.manage");
    const std::optional<QString> reason = optionalText(requestObject(request), "reason");
    // Looks in the caller's shop alone, so an id that exists just in another shop gives 404.
    DemoDevice* device = caller.shop.findDeviceById(id);
    if (!device)
        throw HttpError{404, "NOT_FOUND", "Device not found"};
    if (device->status == QLatin1String("REVOKED") || device->status == QLatin1String("DEACTIVATED"))
        throw HttpError{409, "CONFLICT", "This device is already revoked"};
    device->status = QStringLiteral("REVOKED");
    device->revokeReason = reason.value_or(QString());
    // Signed out at once: its sessions end and it gets no more push messages.
    state.shopSessions.closeDevice(caller.shop.tenant.id, device->deviceUuid);
    caller.shop.pushTokens.remove(device->deviceUuid);
    return {{{"device", demoDeviceJson(*device)}}};
}

}  // namespace

Json demoDeviceJson(const DemoDevice& device)
{
    // Any status but ACTIVE, REVOKED and DEACTIVATED included, is reported as UNTRUSTED.
    const bool active = device.status == QLatin1String("ACTIVE");
    return {{"id", device.id.toStdString()},
            {"device_uuid", device.deviceUuid.toStdString()},
            {"display_name", device.displayName.toStdString()},
            {"platform", device.platform.toStdString()},
            {"status", device.status.toStdString()},
            {"security_state", active ? "TRUSTED" : "UNTRUSTED"},
            {"registered_at", isoUtc(device.registeredAt)},
            {"last_seen_at", device.lastSeenAt ? Json(isoUtc(*device.lastSeenAt)) : Json(nullptr)},
            {"revoke_reason", textOrNull(device.revokeReason)}};
}

PairingCode issuePairingCode(DemoData& data, DemoShop& shop)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // This shop's used and expired codes are cleared out first, so they do not pile up.
    std::erase_if(shop.pairingCodes, [&](const PairingCode& code) { return !isLive(code, now); });
    // Registration names no shop, so a code must be unique among every shop's live codes.
    QString code;
    do {
        // The bound is exclusive, giving 0 to 999999, and padding keeps six digits: 4271 becomes
        // "004271". A code already live in some shop is drawn again.
        code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    } while (findLiveCode(data, code, now).first);
    return shop.pairingCodes.emplace_back(PairingCode{code, now.addSecs(pairingCodeLifetimeSecs)});
}

void addDeviceRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // The handlers hold the state by reference, so it must outlive the server.
    addRoute(server, Method::Put, "/api/v1/devices/fcm-token",
             [&state](const QHttpServerRequest& request) { return updatePushToken(state, request); });
    addRoute(server, Method::Post, "/api/v1/devices/pairing-codes",
             [&state](const QHttpServerRequest& request) { return createPairingCode(state, request); });
    addRoute(server, Method::Post, "/api/v1/devices/register",
             [&state](const QHttpServerRequest& request) { return registerDevice(state, requestObject(request)); });
    addRoute(server, Method::Get, "/api/v1/devices",
             [&state](const QHttpServerRequest& request) { return listDevices(state, request); });
    // The path argument is the record's id, such as dev-1, not the device UUID.
    addRoute<QString>(server, Method::Post, "/api/v1/devices/<arg>/revoke",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return revokeDevice(state, id, request);
                      });
}

}  // namespace trovel::demo
