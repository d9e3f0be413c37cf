// The engine's stand-in for the Windows test: every operation of the embedding interface records
// what the host asked to TROVEL_STUB_LOG. Its view is a real child window that records the size
// and focus it gets. TROVEL_STUB_NO_VIEW makes creation fail without a view;
// TROVEL_STUB_HANDLES_MESSAGE=<n> makes the message hook handle message n with result 4242.

#include "call_log.h"
#include "import_hooks.h"
#include "trovel/engine/embedding.h"

#include <windows.h>

#include <shellscalingapi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trovel {

struct PluginRegistrarHandle {
    std::string name;
};

// The registrars are held by pointer so that handles already given out stay valid when the vector
// grows. There is one slot for a frame callback, not a queue.
struct EngineHandle {
    std::vector<std::unique_ptr<PluginRegistrarHandle>> registrars;
    NextFrameCallback nextFrame = nullptr;
    void* nextFrameData = nullptr;
};

struct ViewHandle {
    HWND window = nullptr;
};

// Engine and view are held by value, so the pointers given out for them live exactly as long as
// the controller.
struct ViewControllerHandle {
    EngineHandle engine;
    ViewHandle view;
    bool hasView = false;
};

namespace {

constexpr wchar_t viewClassName[] = L"TROVEL_STUB_VIEW";
// Sent by the driver: the view gives up the keyboard focus, so a later focus is observable.
constexpr UINT dropFocusMessage = WM_APP + 1;

std::string utf8(const wchar_t* text)
{
    if (!text)
        return "(null)";
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // Passing -1 makes the length include the terminator: "ab" gives 3, hence a string of 2. A
    // failed conversion gives 0 and an empty string.
    std::string result(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    return result;
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages sent while the window is still being created, because createView stores
    // the pointer afterwards; the paint branch therefore checks it.
    auto* engine = reinterpret_cast<EngineHandle*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_SIZE:
        stubLog("view size " + std::to_string(LOWORD(lParam)) + " " + std::to_string(HIWORD(lParam)));
        return 0;
    case WM_SETFOCUS:
        stubLog("view focus");
        return 0;
    case dropFocusMessage:
        SetFocus(nullptr);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Even with nothing to draw, this pair marks the window as painted; without it Windows
        // would keep sending WM_PAINT.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        if (engine && engine->nextFrame) {
            // The slot is emptied before the call, so each callback runs once and may itself
            // register the next one.
            const NextFrameCallback callback = std::exchange(engine->nextFrame, nullptr);
            stubLog("frame drawn");
            callback(engine->nextFrameData);
        }
        return 0;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs only when the host's message loop dispatches: shows that the loop ran.
void CALLBACK loopProbe(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Windows timers repeat until killed, so this keeps the log to one line per created
    // controller.
    KillTimer(nullptr, timer);
    stubLog("message loop running");
}

HWND createView(int width, int height, EngineHandle* engine)
{
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = viewProcedure;
    viewClass.hInstance = GetModuleHandleW(nullptr);
    viewClass.lpszClassName = viewClassName;
    RegisterClassW(&viewClass);
    // A child window needs a parent at creation, and the desktop serves as one here.
    HWND view = CreateWindowExW(0, viewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
        GetDesktopWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return view;
}

}  // namespace

ViewControllerHandle* trovelViewControllerCreate(int width, int height, const EngineProperties* properties)
{
    stubLog("create " + std::to_string(width) + "x" + std::to_string(height));
    stubLog("project assets=" + utf8(properties->assetsPath) + " icu=" + utf8(properties->icuDataPath)
        + " aot=" + utf8(properties->aotLibraryPath) + " entrypoint=" + properties->entrypoint
        + " options=" + std::to_string(properties->options[0]) + "," + std::to_string(properties->options[1]));
    for (int i = 0; i < properties->entrypointArgc; ++i)
        stubLog("argument[" + std::to_string(i) + "]=" + properties->entrypointArgv[i]);
    // With no window given, the timer belongs to the calling thread and gets a new id, which
    // loopProbe receives and uses to kill it.
    SetTimer(nullptr, 0, 0, loopProbe);
    auto* controller = new ViewControllerHandle;
    // Only the presence of the variable counts, not its value. The caller still gets a controller
    // to destroy, but its view is reported as null.
    if (!std::getenv("TROVEL_STUB_NO_VIEW")) {
        controller->view.window = createView(width, height, &controller->engine);
        controller->hasView = controller->view.window != nullptr;
    }
    return controller;
}

void trovelViewControllerDestroy(ViewControllerHandle* controller)
{
    stubLog("release");
    // The window may already be gone, since destroying a parent destroys its children. It has to
    // go before the controller is deleted, because its procedure reads the engine stored inside.
    if (controller->view.window && IsWindow(controller->view.window))
        DestroyWindow(controller->view.window);
    delete controller;
}

EngineHandle* trovelViewControllerGetEngine(ViewControllerHandle* controller)
{
    return &controller->engine;
}

ViewHandle* trovelViewControllerGetView(ViewControllerHandle* controller)
{
    return controller->hasView ? &controller->view : nullptr;
}

void trovelViewControllerForceRedraw(ViewControllerHandle* controller)
{
    stubLog("force redraw");
    // The invalidated window gets a WM_PAINT from the message loop, and that is what runs a
    // waiting frame callback.
    InvalidateRect(controller->view.window, nullptr, TRUE);
}

bool trovelViewControllerHandleTopLevelMessage(
    ViewControllerHandle*, void*, uint32_t message, uintptr_t, intptr_t, intptr_t* result)
{
    const char* handled = std::getenv("TROVEL_STUB_HANDLES_MESSAGE");
    // The variable is read as a decimal number: "26" handles message 26 and no other. When false
    // is returned, the result is left untouched.
    if (!handled || std::strtoul(handled, nullptr, 10) != message)
        return false;
    stubLog("hook handled " + std::to_string(message));
    *result = 4242;
    return true;
}

void* trovelViewGetNativeWindow(ViewHandle* view)
{
    return view->window;
}

void trovelEngineSetNextFrameCallback(EngineHandle* engine, NextFrameCallback callback, void* userData)
{
    stubLog("next frame callback");
    // A callback still waiting is replaced and will not run.
    engine->nextFrame = callback;
    engine->nextFrameData = userData;
}

void trovelEngineReloadSystemFonts(EngineHandle*)
{
    stubLog("reload fonts");
}

PluginRegistrarHandle* trovelEngineGetPluginRegistrar(EngineHandle* engine, const char* pluginName)
{
    stubLog(std::string("registrar ") + pluginName);
    // Each call adds a registrar, even for a name seen before; the engine owns it, not the caller.
    engine->registrars.push_back(std::make_unique<PluginRegistrarHandle>(PluginRegistrarHandle{pluginName}));
    return engine->registrars.back().get();
}

uint32_t trovelGetDpiForMonitor(void* monitor)
{
    // 96 is the DPI of an unscaled display and the starting value for both axes; the horizontal
    // one is returned.
    UINT dpiX = 96;
    UINT dpiY = 96;
    GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &dpiX, &dpiY);
    stubLog("monitor dpi " + std::to_string(dpiX));
    return dpiX;
}

void trovelResyncOutputStreams()
{
    stubLog("resync output streams");
}

// The plug-in pointer and its release function are ignored, so nothing is kept and nothing is
// released later.
void trovelPluginRegistrarSetPlugin(PluginRegistrarHandle* registrar, void*, PluginRelease)
{
    stubLog("plugin set " + registrar->name);
}

}  // namespace trovel

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    // The host's imports are bound before its libraries start, so they can be replaced here.
    if (reason == DLL_PROCESS_ATTACH)
        trovel::hookHostImports();
    // Returning FALSE on attach would make the library fail to load, so a hook that finds no
    // import is logged and loading goes on.
    return TRUE;
}
