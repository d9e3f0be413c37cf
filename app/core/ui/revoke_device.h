#pragma once

#include "core/ui/write_step.h"
#include "core/ui/revoke_device_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <source_location>

class QWidget;

namespace trovel {

class PendingWrites;

// One device to revoke: its id and name, and the names of the question's controls.
struct DeviceToRevoke {
    QString id;
    QString displayName;
    RevokeDeviceKeys keys;
};

// Asks for the revoke of device, then sends it through post(reason, key) as a shared write step
// does, with "<name> has been revoked" and the reload after it. The key is kept in writes for
// the device and reason until the server takes the revoke, so a revoke asked again after a lost
// reply is a repeat of the first.
QCoro::Task<> revokeDevice(QWidget* screen, PendingWrites& writes, DeviceToRevoke device,
                           std::function<QCoro::Task<>(QString reason, QString key)> post, Reload reload,
                           std::source_location where = std::source_location::current());

}  // namespace trovel
