/*
 * Publishes the save dialog as the engine's SharePlatform service and gives up ownership of it.
 */
#include "trovel/plugins/share_plugin.h"

#include "common/publish_plugin.h"
#include "share/save_dialog_share.h"

namespace trovel {

void trovelSharePluginRegister(PluginRegistrarHandle* registrar)
{
    publishPlugin<SharePlatform>(registrar, std::make_unique<SaveDialogShare>());
}

}  // namespace trovel
