/*
 * Decides from the status text alone; "active" or an unknown status gives false.
 */
#include "core/devices/device_revoking.h"

namespace trovel {

bool deviceCanBeRevoked(const QString& status)
{
    return status == QLatin1String("ACTIVE") || status == QLatin1String("PENDING");
}

}  // namespace trovel
