/*
 * Keeps one registrar per plug-in name, found by linear search, and releases the registered
 * services when the registry is destroyed.
 */
#include "plugin_registry.h"

#include <algorithm>
#include <ranges>

namespace trovel {

PluginRegistry::~PluginRegistry()
{
    for (const auto& registrar : m_registrars | std::views::reverse) {
        if (registrar->plugin && registrar->release)
            registrar->release(registrar->plugin);
    }
}

PluginRegistrar* PluginRegistry::registrar(const std::string& name)
{
    const auto found = std::ranges::find(m_registrars, name, &PluginRegistrar::name);
    if (found != m_registrars.end())
        return found->get();
    // Each registrar has its own allocation, so pointers already handed out stay valid when the
    // vector grows.
    m_registrars.push_back(std::make_unique<PluginRegistrar>(PluginRegistrar{.name = name}));
    return m_registrars.back().get();
}

void* PluginRegistry::find(const std::string& name) const
{
    const auto found = std::ranges::find(m_registrars, name, &PluginRegistrar::name);
    // Null also when the registrar exists but no service was set.
    return found == m_registrars.end() ? nullptr : (*found)->plugin;
}

}  // namespace trovel
