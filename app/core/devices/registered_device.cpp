#include "core/devices/registered_device.h"

#include "core/json/json_read.h"

namespace trovel {

RegisteredDevice RegisteredDevice::fromJson(const Json& object)
{
    RegisteredDevice device;
    device.id = requireString(object, "id");
    device.displayName = requireString(object, "display_name");
    device.platform = requireString(object, "platform");
    device.status = requireString(object, "status");
    device.lastSeenAt = optionalDateTime(object, "last_seen_at");
    // Not kept, but a reply that breaks their types is malformed.
    requireString(object, "security_state");
    requireDateTime(object, "registered_at");
    return device;
}

}  // namespace trovel
