#pragma once

#include "core/platform/connectivity_platform.h"

class QNetworkInformation;

namespace trovel {

// Connectivity from Qt's QNetworkInformation. Without a backend on the platform it reports
// nothing.
class NetworkInformationConnectivity : public ConnectivityPlatform {
public:
    NetworkInformationConnectivity();

    std::unique_ptr<ConnectivitySubscription> subscribe(Listener listener) override;

private:
    QNetworkInformation* m_information = nullptr;
};

}  // namespace trovel
