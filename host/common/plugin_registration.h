#pragma once

#include "trovel/engine/embedding.h"

namespace trovel {

// Registers the six platform plug-ins with the engine, in their fixed order.
void registerPlugins(EngineHandle* engine);

}  // namespace trovel
