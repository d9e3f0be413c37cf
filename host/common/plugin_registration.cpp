/*
 * Pairs plug-in names with their registration functions in a table and walks it from top to bottom
 * for one engine, so the table's order is the order of registration. The engine gives a registrar
 * for an entry's name, and that registrar goes straight to the entry's function.
 */
#include "plugin_registration.h"

#include "cloud_core_plugin.h"
#include "core/platform/plugin_names.h"
#include "trovel/plugins/connectivity_plugin.h"
#include "trovel/plugins/printing_plugin.h"
#include "trovel/plugins/secure_storage_plugin.h"
#include "trovel/plugins/share_plugin.h"
#include "trovel/plugins/url_launcher_plugin.h"

namespace trovel {

namespace {

struct PluginEntry {
    const char* name;
    PluginRegistrationFunction registerWith;
};

// Not constexpr: on Windows the functions are imported, their addresses known only at load.
const PluginEntry plugins[] = {
    {plugin_names::connectivity, trovelConnectivityPluginRegister},
    {plugin_names::cloudCore, registerCloudCorePlugin},
    {plugin_names::secureStorage, trovelSecureStoragePluginRegister},
    {plugin_names::printing, trovelPrintingPluginRegister},
    {plugin_names::share, trovelSharePluginRegister},
    {plugin_names::urlLauncher, trovelUrlLauncherPluginRegister},
};

}  // namespace

// The engine is passed on unchecked; both host windows call this only after finding it non-null.
void registerPlugins(EngineHandle* engine)
{
    for (const PluginEntry& plugin : plugins)
        plugin.registerWith(trovelEngineGetPluginRegistrar(engine, plugin.name));
}

}  // namespace trovel
