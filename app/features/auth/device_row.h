#pragma once

#include "core/devices/registered_device.h"
#include "core/widgets/device_card.h"

namespace trovel {

// The colour of a device's status: green for ACTIVE, rose for REVOKED and DEACTIVATED, amber
// for every other status. Statuses compare exactly.
QColor deviceStatusColor(const QString& status);

// What the shop's device list shows of one device: the platform, status and last sighting, in
// the status colour, under its name.
DeviceCardContent deviceCardOf(const RegisteredDevice& device);

}  // namespace trovel
