/*
 * Publishes the desktop URL launcher to the engine as a UrlLauncherPlatform and gives up its
 * ownership.
 */
#include "trovel/plugins/url_launcher_plugin.h"

#include "common/publish_plugin.h"
#include "url_launcher/desktop_url_launcher.h"

namespace trovel {

void trovelUrlLauncherPluginRegister(PluginRegistrarHandle* registrar)
{
    publishPlugin<UrlLauncherPlatform>(registrar, std::make_unique<DesktopUrlLauncher>());
}

}  // namespace trovel
