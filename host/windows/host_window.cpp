/*
 * Hosts the engine's view in a Win32 window from creation to teardown. onCreate makes the
 * controller at the client area's size, registers the plug-ins and sets the view as the window's
 * content. While the controller exists, messageHandler offers it a message before the base class;
 * onDestroy releases it, and the destructor does so if it is still held.
 */
#include "host_window.h"

#include "plugin_registration.h"

namespace trovel {

HostWindow::HostWindow(const EngineProject& project) : m_project(project)
{
}

HostWindow::~HostWindow()
{
    // Before the base destructor destroys the window, so the engine goes first.
    m_controller.reset();
}

bool HostWindow::onCreate()
{
    if (!Win32Window::onCreate())
        return false;
    const RECT frame = clientArea();
    // The EnginePropertiesOf temporary lives until the end of this statement, so its pointers hold
    // only during the call.
    m_controller.reset(trovelViewControllerCreate(
        frame.right - frame.left, frame.bottom - frame.top, EnginePropertiesOf(m_project).get()));
    EngineHandle* engine = trovelViewControllerGetEngine(m_controller.get());
    ViewHandle* view = trovelViewControllerGetView(m_controller.get());
    if (!engine || !view)
        return false;
    registerPlugins(engine);
    setChildContent(static_cast<HWND>(trovelViewGetNativeWindow(view)));
    trovelEngineSetNextFrameCallback(
        engine, [](void* window) { static_cast<HostWindow*>(window)->show(); }, this);
    trovelViewControllerForceRedraw(m_controller.get());
    show();
    return true;
}

void HostWindow::onDestroy()
{
    m_controller.reset();
    Win32Window::onDestroy();
}

LRESULT HostWindow::messageHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (m_controller) {
        intptr_t result = 0;
        if (trovelViewControllerHandleTopLevelMessage(
                m_controller.get(), window, message, wParam, lParam, &result))
            return result;
    }
    // Reached only when the controller did not claim the message; a font change still goes on to
    // the base class.
    if (message == WM_FONTCHANGE && m_controller)
        trovelEngineReloadSystemFonts(trovelViewControllerGetEngine(m_controller.get()));
    return Win32Window::messageHandler(window, message, wParam, lParam);
}

}  // namespace trovel
