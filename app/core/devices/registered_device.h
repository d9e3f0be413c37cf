#pragma once

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// One device of the shop, as the device list gives it.
struct RegisteredDevice {
    QString id;
    QString displayName;
    QString platform;
    QString status;  // ACTIVE, PENDING, REVOKED or DEACTIVATED; any other text is kept as sent
    std::optional<QDateTime> lastSeenAt;  // as parsed; none while the device was never seen

    static RegisteredDevice fromJson(const Json& object);
    bool operator==(const RegisteredDevice&) const = default;
};

}  // namespace trovel
