#pragma once

namespace trovel {

struct PluginRegistrarHandle;

// The cloud-services core. The client SDK it fronts is not carried by this build and the
// application never calls it, so registering it keeps only its place in the order.
void registerCloudCorePlugin(PluginRegistrarHandle* registrar);

}  // namespace trovel
