#pragma once

#include "core/devices/device_revoking.h"
#include "core/devices/registered_device.h"
#include "core/widgets/card_frame.h"

namespace trovel {

// The colour of a device's status: green for ACTIVE, rose for REVOKED and DEACTIVATED, amber
// for every other status. Statuses compare exactly.
QColor deviceStatusColor(const QString& status);

// One device in the device list: its name and status badge, platform, status and last sighting,
// and a revoke button while it can still be revoked.
class DeviceRow : public CardFrame {
    Q_OBJECT
public:
    explicit DeviceRow(const RegisteredDevice& device, QWidget* parent = nullptr);

Q_SIGNALS:
    void revokeClicked();
};

}  // namespace trovel
