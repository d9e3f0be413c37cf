#pragma once

#include "trovel/engine/embedding.h"

#include <memory>

namespace trovel {

// Hands the engine a plug-in's service as a pointer to its interface type, which is the type the
// application casts the registered pointer back to.
template <typename Interface>
void publishPlugin(PluginRegistrarHandle* registrar, std::unique_ptr<Interface> plugin)
{
    trovelPluginRegistrarSetPlugin(registrar, plugin.release(),
        [](void* published) { delete static_cast<Interface*>(published); });
}

}  // namespace trovel
