/*
 * Declares the URL launcher plug-in's registration function with an unmangled C name.
 */
#pragma once

#include "trovel/plugins/plugin_export.h"

namespace trovel {

struct PluginRegistrarHandle;

extern "C" TROVEL_PLUGIN_API void trovelUrlLauncherPluginRegister(PluginRegistrarHandle* registrar);

}  // namespace trovel
