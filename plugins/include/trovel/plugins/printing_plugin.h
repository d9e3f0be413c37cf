/*
 * Declares the printing plug-in's registration function with an unmangled C name.
 */
#pragma once

#include "trovel/plugins/plugin_export.h"

namespace trovel {

struct PluginRegistrarHandle;

extern "C" TROVEL_PLUGIN_API void trovelPrintingPluginRegister(PluginRegistrarHandle* registrar);

}  // namespace trovel
