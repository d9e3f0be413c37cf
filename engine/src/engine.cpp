#include "engine.h"

#include "engine_view.h"
#include "project_paths.h"

#include <QTimer>

namespace trovel {

namespace {

std::unique_ptr<QApplication> makeApplication()
{
    // QApplication keeps references to these for its whole life.
    static char programName[] = "trovel_app";
    static char* argv[] = {programName, nullptr};
    static int argc = 1;
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

std::unique_ptr<Engine> Engine::start(const EngineProperties& properties)
{
    std::unique_ptr<Engine> engine(new Engine);
    if (!QCoreApplication::instance())
        engine->m_ownApplication = makeApplication();
    const bool namedEntry = properties.entrypoint && *properties.entrypoint;
    engine->m_library = AppLibrary::load(resolveProjectPath(properties.aotLibraryPath),
        namedEntry ? QString::fromUtf8(properties.entrypoint) : QString(defaultAppEntrySymbol));
    if (!engine->m_library)
        return nullptr;
    for (int i = 0; i < properties.entrypointArgc; ++i)
        engine->m_arguments.append(QString::fromUtf8(properties.entrypointArgv[i]));
    return engine;
}

void Engine::runApp(EngineView* view)
{
    m_view = view;
    QTimer::singleShot(0, view, [this, view] {
        m_library->entry()(AppEntryContext{
            .arguments = m_arguments,
            .view = view,
            .findPlugin = [this](const char* pluginName) { return m_plugins.find(pluginName); },
        });
    });
}

void Engine::callAfterNextFrame(std::function<void()> callback)
{
    if (m_view)
        m_view->callAfterNextFrame(std::move(callback));
}

void Engine::reloadSystemFonts()
{
    // Qt offers no public call to re-scan the installed fonts; announcing a font change makes
    // every widget drop its cached metrics and lay itself out again.
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent change(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(widget, &change);
    }
}

}  // namespace trovel
