/*
 * Publishes the connectivity service built on Qt to the engine as a ConnectivityPlatform and gives
 * up ownership of it.
 */
#include "trovel/plugins/connectivity_plugin.h"

#include "common/publish_plugin.h"
#include "connectivity/network_information_connectivity.h"

namespace trovel {

void trovelConnectivityPluginRegister(PluginRegistrarHandle* registrar)
{
    publishPlugin<ConnectivityPlatform>(registrar, std::make_unique<NetworkInformationConnectivity>());
}

}  // namespace trovel
