/*
 * Defines a registration function that ignores its registrar and does nothing.
 */
#include "cloud_core_plugin.h"

namespace trovel {

void registerCloudCorePlugin(PluginRegistrarHandle*)
{
}

}  // namespace trovel
