/*
 * Publishes the dialog-based printing service to the engine as a PrintingPlatform and gives up its
 * ownership.
 */
#include "trovel/plugins/printing_plugin.h"

#include "common/publish_plugin.h"
#include "printing/dialog_printing.h"

namespace trovel {

void trovelPrintingPluginRegister(PluginRegistrarHandle* registrar)
{
    publishPlugin<PrintingPlatform>(registrar, std::make_unique<DialogPrinting>());
}

}  // namespace trovel
