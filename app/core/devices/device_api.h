#pragma once

#include "core/devices/pairing_code_result.h"
#include "core/devices/registered_device.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The device endpoints, made per use around the shared client; it keeps nothing between calls.
// Request failures are the client's ApiError, unchanged; a malformed reply is a ReadError.
class DeviceApi {
public:
    explicit DeviceApi(ApiClient& api) : m_api(api) {}

    // The shop's devices whose name matches the query (all of them for an empty query), in
    // the server's order.
    QCoro::Task<std::vector<RegisteredDevice>> list(QString query);
    // An empty reason is left out of the request; idempotencyKey makes a repeat harmless.
    QCoro::Task<> revoke(QString id, QString reason, QString idempotencyKey);
    // Sent without a bearer token: the device is not signed in yet.
    QCoro::Task<> registerDevice(QString code, QString deviceUuid, QString displayName, QString idempotencyKey);
    // idempotencyKey makes a resend of the same press one code, not two.
    QCoro::Task<PairingCodeResult> generatePairingCode(QString idempotencyKey);

private:
    ApiClient& m_api;
};

}  // namespace trovel
