#pragma once

// The engine's embedding interface: what a host program calls to start the user-interface engine
// inside one of its windows. Plain C linkage so that hosts and plug-ins built apart from the
// engine link against it by name.

#include <cstdint>

#if defined(_WIN32)
#if defined(TROVEL_ENGINE_BUILDING)
#define TROVEL_ENGINE_API __declspec(dllexport)
#else
#define TROVEL_ENGINE_API __declspec(dllimport)
#endif
#else
#define TROVEL_ENGINE_API __attribute__((visibility("default")))
#endif

namespace trovel {

extern "C" {

struct EngineHandle;
struct ViewControllerHandle;
struct ViewHandle;
struct PluginRegistrarHandle;

// The project the host hands to the engine. Relative paths are resolved against the folder of
// the running program, never against the working directory.
struct EngineProperties {
    const wchar_t* assetsPath;
    const wchar_t* icuDataPath;
    const wchar_t* aotLibraryPath;
    // Null or empty: the application's default entry.
    const char* entrypoint;
    int entrypointArgc;
    // UTF-8, without the program name.
    const char* const* entrypointArgv;
    int32_t options[2];
};

using PluginRegistrationFunction = void (*)(PluginRegistrarHandle* registrar);
using NextFrameCallback = void (*)(void* userData);
using PluginRelease = void (*)(void* plugin);

// Starts an engine with a view of the given size in physical pixels. Never null; when the engine
// or its view cannot be made, the controller's engine or view is null.
TROVEL_ENGINE_API ViewControllerHandle* trovelViewControllerCreate(
    int width, int height, const EngineProperties* properties);
// Shuts the view and the engine down.
TROVEL_ENGINE_API void trovelViewControllerDestroy(ViewControllerHandle* controller);
TROVEL_ENGINE_API EngineHandle* trovelViewControllerGetEngine(ViewControllerHandle* controller);
TROVEL_ENGINE_API ViewHandle* trovelViewControllerGetView(ViewControllerHandle* controller);
TROVEL_ENGINE_API void trovelViewControllerForceRedraw(ViewControllerHandle* controller);
// Offers a message of the host's top-level window to the engine first. True when the engine
// handled it; *result is then the message's result.
TROVEL_ENGINE_API bool trovelViewControllerHandleTopLevelMessage(ViewControllerHandle* controller,
    void* window, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t* result);

// The view's native window: an HWND on Windows, the view's QWidget elsewhere.
TROVEL_ENGINE_API void* trovelViewGetNativeWindow(ViewHandle* view);

// Calls callback(userData) once, after the engine has drawn its next frame.
TROVEL_ENGINE_API void trovelEngineSetNextFrameCallback(
    EngineHandle* engine, NextFrameCallback callback, void* userData);
TROVEL_ENGINE_API void trovelEngineReloadSystemFonts(EngineHandle* engine);
TROVEL_ENGINE_API PluginRegistrarHandle* trovelEngineGetPluginRegistrar(
    EngineHandle* engine, const char* pluginName);

// Dots per inch of a monitor (an HMONITOR on Windows); 96 means 100 %.
TROVEL_ENGINE_API uint32_t trovelGetDpiForMonitor(void* monitor);
// Points the engine's output at a console the host attached after start.
TROVEL_ENGINE_API void trovelResyncOutputStreams();

// Called by a plug-in's registration function: hands the engine the plug-in's service, which the
// application finds under the registrar's name. The engine calls release(plugin) at shutdown.
TROVEL_ENGINE_API void trovelPluginRegistrarSetPlugin(
    PluginRegistrarHandle* registrar, void* plugin, PluginRelease release);

}  // extern "C"

}  // namespace trovel
