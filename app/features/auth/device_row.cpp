/*
 * Maps a registered device to the text and colours of its card and keeps no state. deviceCardOf
 * asks deviceStatusColor once and uses the answer for both colours of the card, so they cannot
 * differ.
 */
#include "features/auth/device_row.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"

namespace trovel {

QColor deviceStatusColor(const QString& status)
{
    if (status == QLatin1String("ACTIVE"))
        return AppColors::success;
    if (status == QLatin1String("REVOKED") || status == QLatin1String("DEACTIVATED"))
        return AppColors::error;
    return AppColors::pending;
}

DeviceCardContent deviceCardOf(const RegisteredDevice& device)
{
    const QString separator = QStringLiteral(" · ");
    // Platform "android" with status ACTIVE gives "android · ACTIVE", and a known last sighting
    // adds a third part.
    QString line = device.platform + separator + device.status;
    if (device.lastSeenAt)
        line += separator + QStringLiteral("Last seen ") + formatDateTime(*device.lastSeenAt);
    const QColor color = deviceStatusColor(device.status);
    return {device.id, device.displayName, device.status, color, line, color};
}

}  // namespace trovel
