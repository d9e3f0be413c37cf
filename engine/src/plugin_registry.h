#pragma once

#include "trovel/engine/embedding.h"

#include <memory>
#include <string>
#include <vector>

namespace trovel {

// One plug-in's place in the engine: its registration name and the service it registered.
struct PluginRegistrar {
    std::string name;
    void* plugin = nullptr;
    PluginRelease release = nullptr;
};

// The registrars in the order the host asked for them; plug-ins are released in reverse order.
class PluginRegistry {
public:
    PluginRegistry() = default;
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;
    ~PluginRegistry();

    // The same registrar every time for the same name.
    PluginRegistrar* registrar(const std::string& name);
    // What the plug-in of that name registered, or null.
    void* find(const std::string& name) const;

private:
    std::vector<std::unique_ptr<PluginRegistrar>> m_registrars;
};

}  // namespace trovel
