#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace trovel {

// What the engine hands the application library's entry.
struct AppEntryContext {
    // The program's arguments after its name.
    QStringList arguments;
    // The engine's view, which the application fills.
    QWidget* view = nullptr;
    // The service a plug-in registered under the name, or null.
    std::function<void*(const char* pluginName)> findPlugin;
};

using AppEntry = void (*)(const AppEntryContext& context);

// The symbol the engine resolves when the project names no entry.
inline constexpr char defaultAppEntrySymbol[] = "trovelAppMain";

}  // namespace trovel
