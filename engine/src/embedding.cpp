// The embedding interface on the Qt engine. The opaque handles are the engine's own objects.

#include "trovel/engine/embedding.h"

#include "platform_embedding.h"
#include "view_controller.h"

namespace trovel {

namespace {

// Valid only for a pointer that trovelViewControllerCreate returned, since the cast undoes the one
// made there and checks nothing.
ViewController* controllerOf(ViewControllerHandle* handle)
{
    return reinterpret_cast<ViewController*>(handle);
}

Engine* engineOf(EngineHandle* handle)
{
    return reinterpret_cast<Engine*>(handle);
}

EngineView* viewOf(ViewHandle* handle)
{
    return reinterpret_cast<EngineView*>(handle);
}

}  // namespace

ViewControllerHandle* trovelViewControllerCreate(int width, int height, const EngineProperties* properties)
{
    // The properties are dereferenced at once, so they must not be null. The caller owns the
    // controller even when the engine failed to start, and must still destroy it.
    return reinterpret_cast<ViewControllerHandle*>(new ViewController(width, height, *properties));
}

void trovelViewControllerDestroy(ViewControllerHandle* controller)
{
    delete controllerOf(controller);
}

EngineHandle* trovelViewControllerGetEngine(ViewControllerHandle* controller)
{
    return reinterpret_cast<EngineHandle*>(controllerOf(controller)->engine());
}

ViewHandle* trovelViewControllerGetView(ViewControllerHandle* controller)
{
    return reinterpret_cast<ViewHandle*>(controllerOf(controller)->view());
}

void trovelViewControllerForceRedraw(ViewControllerHandle* controller)
{
    // There is no view when the engine did not start. update() only queues a paint, so the event
    // loop must run before anything is drawn.
    if (EngineView* view = controllerOf(controller)->view())
        view->update();
}

bool trovelViewControllerHandleTopLevelMessage(ViewControllerHandle*, void* window, uint32_t message,
    uintptr_t wParam, intptr_t lParam, intptr_t* result)
{
    // *result is written only when a filter took the message; otherwise the host's value stays as
    // it was.
    const auto handled = filterTopLevelMessage(window, message, wParam, lParam);
    if (handled)
        *result = *handled;
    return handled.has_value();
}

void* trovelViewGetNativeWindow(ViewHandle* view)
{
    // On Windows this also makes the view frameless, so it changes the view as well as reading its
    // handle.
    return nativeWindowOf(viewOf(view));
}

void trovelEngineSetNextFrameCallback(EngineHandle* engine, NextFrameCallback callback, void* userData)
{
    // userData is held as a bare pointer and must stay valid until the callback runs, in an event
    // loop turn after the paint. Without a view the callback is dropped.
    engineOf(engine)->callAfterNextFrame([callback, userData] { callback(userData); });
}

void trovelEngineReloadSystemFonts(EngineHandle* engine)
{
    engineOf(engine)->reloadSystemFonts();
}

PluginRegistrarHandle* trovelEngineGetPluginRegistrar(EngineHandle* engine, const char* pluginName)
{
    // The name becomes a std::string, so it must not be null.
    return reinterpret_cast<PluginRegistrarHandle*>(engineOf(engine)->registrar(pluginName));
}

uint32_t trovelGetDpiForMonitor(void* monitor)
{
    return monitorDpi(monitor);
}

void trovelResyncOutputStreams()
{
    reopenConsoleStreams();
}

void trovelPluginRegistrarSetPlugin(PluginRegistrarHandle* handle, void* plugin, PluginRelease release)
{
    auto* registrar = reinterpret_cast<PluginRegistrar*>(handle);
    // The registrar holds one service at a time, so an earlier one is released here, before its
    // pointer and release function are overwritten.
    if (registrar->plugin && registrar->release)
        registrar->release(registrar->plugin);
    registrar->plugin = plugin;
    registrar->release = release;
}

}  // namespace trovel
