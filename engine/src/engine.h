#pragma once

#include "app_library.h"
#include "engine_view.h"
#include "plugin_registry.h"
#include "trovel/engine/embedding.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace trovel {

// A running engine: the toolkit's application object, the application code library and the
// plug-ins registered with it.
class Engine {
public:
    // Null when the application library cannot be loaded or lacks its entry.
    static std::unique_ptr<Engine> start(const EngineProperties& properties);

    // Runs the application's entry with the view at the first turn of the event loop, so the
    // host has registered the plug-ins by then.
    void runApp(EngineView* view);
    void callAfterNextFrame(std::function<void()> callback);
    void reloadSystemFonts();
    PluginRegistrar* registrar(const char* pluginName) { return m_plugins.registrar(pluginName); }

private:
    Engine() = default;

    // Only when the host brings none (the Win32 host); destroyed after everything else here.
    std::unique_ptr<QApplication> m_ownApplication;
    std::unique_ptr<AppLibrary> m_library;
    PluginRegistry m_plugins;
    QStringList m_arguments;
    QPointer<EngineView> m_view;
};

}  // namespace trovel
