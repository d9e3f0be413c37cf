/*
 * Translates Qt's network state into the application's connection kinds.
 */
#include "connectivity/connection_kinds.h"

namespace trovel {

QList<ConnectionKind> connectionKinds(
    QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium)
{
    using Medium = QNetworkInformation::TransportMedium;
    // Checked first, so a medium that is still named does not count: Disconnected with WiFi gives
    // none. Unknown reachability goes on to the medium.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {ConnectionKind::none};
    switch (medium) {
    case Medium::WiFi:
        return {ConnectionKind::wifi};
    case Medium::Ethernet:
        return {ConnectionKind::ethernet};
    case Medium::Cellular:
        return {ConnectionKind::mobile};
    case Medium::Bluetooth:
        return {ConnectionKind::bluetooth};
    // An unknown medium does not mean offline, so it becomes other.
    case Medium::Unknown:
        break;
    }
    return {ConnectionKind::other};
}

}  // namespace trovel
