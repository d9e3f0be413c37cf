#pragma once

#include "core/platform/connectivity_platform.h"

#include <QNetworkInformation>

namespace trovel {

// The kinds of connection the platform reports: none when it is disconnected, otherwise the
// medium it names (other when it cannot tell).
QList<ConnectionKind> connectionKinds(
    QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium);

}  // namespace trovel
