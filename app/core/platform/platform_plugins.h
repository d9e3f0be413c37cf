#pragma once

#include "core/platform/connectivity_platform.h"
#include "core/platform/printing_platform.h"
#include "core/platform/secure_storage_platform.h"
#include "core/platform/share_platform.h"
#include "core/platform/url_launcher_platform.h"

#include <functional>

namespace trovel {

// The application's road to the platform: the services the plug-ins registered with the engine.
// A plug-in that did not register leaves its member null.
struct PlatformPlugins {
    ConnectivityPlatform* connectivity = nullptr;
    SecureStoragePlatform* secureStorage = nullptr;
    PrintingPlatform* printing = nullptr;
    SharePlatform* share = nullptr;
    UrlLauncherPlatform* urlLauncher = nullptr;

    // findPlugin is the engine's lookup by registration name (AppEntryContext::findPlugin).
    static PlatformPlugins find(const std::function<void*(const char* pluginName)>& findPlugin);
};

}  // namespace trovel
