#include "core/platform/platform_plugins.h"

#include "core/platform/plugin_names.h"

namespace trovel {

PlatformPlugins PlatformPlugins::find(const std::function<void*(const char* pluginName)>& findPlugin)
{
    // Each plug-in registers a pointer to its interface type, so the casts restore exactly that.
    return {
        .connectivity = static_cast<ConnectivityPlatform*>(findPlugin(plugin_names::connectivity)),
        .secureStorage = static_cast<SecureStoragePlatform*>(findPlugin(plugin_names::secureStorage)),
        .printing = static_cast<PrintingPlatform*>(findPlugin(plugin_names::printing)),
        .share = static_cast<SharePlatform*>(findPlugin(plugin_names::share)),
        .urlLauncher = static_cast<UrlLauncherPlatform*>(findPlugin(plugin_names::urlLauncher)),
    };
}

}  // namespace trovel
