// One plug-in library's stand-in: its registration function records the call and registers
// nothing. Built once per plug-in with STUB_PLUGIN_FUNCTION and STUB_PLUGIN_LABEL.

#include "call_log.h"
#include "trovel/engine/embedding.h"
#include "trovel/plugins/plugin_export.h"

namespace trovel {

extern "C" TROVEL_PLUGIN_API void STUB_PLUGIN_FUNCTION(PluginRegistrarHandle* registrar)
{
    stubLog(std::string("register ") + STUB_PLUGIN_LABEL);
    trovelPluginRegistrarSetPlugin(registrar, nullptr, nullptr);
}

}  // namespace trovel
