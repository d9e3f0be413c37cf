/*
 * Builds the path and JSON body of each device request, sends it through the shared client and
 * awaits the outcome. Listing and code generation also read the reply into records, while revoking
 * and registering only wait for the request to end.
 */
#include "core/devices/device_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {

const QString devicesPath = QStringLiteral("/api/v1/devices");

}  // namespace

// Text parameters are taken by value so that they live in the coroutine while it is suspended.
// Nothing after the co_await reads a member, which matters because a DeviceApi is made per use and
// may be gone by then.
QCoro::Task<std::vector<RegisteredDevice>> DeviceApi::list(QString query)
{
    const Json reply = co_await m_api.getAuthed(searchedPath(devicesPath, query));
    co_return requireRecordList<RegisteredDevice>(reply, "devices");
}

QCoro::Task<> DeviceApi::revoke(QString id, QString reason, QString idempotencyKey)
{
    Json body = Json::object();
    if (!reason.isEmpty())
        body["reason"] = toStd(reason);
    co_await m_api.postAuthed(devicesPath + QLatin1Char('/') + encodePathSegment(id) + QStringLiteral("/revoke"),
                              std::move(body), std::move(idempotencyKey));
}

QCoro::Task<> DeviceApi::registerDevice(QString code, QString deviceUuid, QString displayName, QString idempotencyKey)
{
    Json body = Json::object();
    body["code"] = toStd(code);
    body["device_uuid"] = toStd(deviceUuid);
    body["display_name"] = toStd(displayName);
    body["platform"] = "OTHER";
    co_await m_api.postUnauthed(std::move(body), std::move(idempotencyKey));
}

QCoro::Task<PairingCodeResult> DeviceApi::generatePairingCode(QString idempotencyKey)
{
    const Json reply = co_await m_api.postAuthed(devicesPath + QStringLiteral("/pairing-codes"), Json::object(),
                                                 std::move(idempotencyKey));
    co_return PairingCodeResult::fromJson(reply);
}

}  // namespace trovel
