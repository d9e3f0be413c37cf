/*
 * Wraps a top-level Win32 window in a C++ object. create registers the window class when needed
 * and passes the object to CreateWindowExW; windowProcedure stores that pointer with the window at
 * WM_NCCREATE and sends later messages to messageHandler. Teardown can start from destroy or from
 * the system closing the window, and both paths run onDestroy and try to drop the class. The count
 * of objects and the registered flag are static, so all instances share them.
 */
#include "win32_window.h"

#include "resources/resource_ids.h"
#include "title_bar_theme.h"
#include "trovel/engine/embedding.h"

namespace trovel {

namespace {

constexpr wchar_t windowClassName[] = L"TROVEL_HOST_WINDOW";

using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);

// Scales the title bar and borders with the monitor; the export is missing before Windows 10.
void enableNonClientDpiScaling(HWND window)
{
    // Looked up at run time, because a static import would keep the program from starting where
    // the export is missing.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

int scaled(unsigned logical, double scale)
{
    // The cast drops the fraction: 101 at a scale of 1.25 is 126.25 and gives 126.
    return static_cast<int>(logical * scale);
}

}  // namespace

// Counts objects, not window handles: an object without a window still keeps the class registered.
int Win32Window::s_liveWindows = 0;
bool Win32Window::s_classRegistered = false;

Win32Window::Win32Window()
{
    ++s_liveWindows;
}

Win32Window::~Win32Window()
{
    // The count drops before destroy so that the last object finds zero there and unregisters the
    // class. Virtual calls from a destructor stay in this class, so a derived class that needs its
    // own onDestroy must call destroy earlier.
    --s_liveWindows;
    destroy();
}

bool Win32Window::create(const std::wstring& title, const Point& origin, const Size& size)
{
    // Drops an earlier window, so create can be called again. onDestroy runs here on the first
    // call too, when there is nothing to release yet.
    destroy();
    if (!s_classRegistered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(TROVEL_APP_ICON));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = windowClassName;
        RegisterClassW(&windowClass);
        s_classRegistered = true;
    }

    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // 96 DPI is a scale of 1: on a monitor with 144 DPI the scale is 1.5, and a width of 800
    // becomes 1200.
    const double scale = trovelGetDpiForMonitor(monitor) / 96.0;
    // The last argument reaches windowProcedure in WM_NCCREATE, which sets m_window during this
    // call. The local handle only tells whether creation succeeded.
    HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
        scaled(origin.x, scale), scaled(origin.y, scale), scaled(size.width, scale),
        scaled(size.height, scale), nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    updateTitleBarTheme(window);
    // When the hook refuses, the window still exists until destroy or the destructor runs.
    return onCreate();
}

bool Win32Window::show()
{
    // The window is created without WS_VISIBLE, so it stays hidden until this call.
    return ShowWindow(m_window, SW_SHOWNORMAL);
}

void Win32Window::destroy()
{
    // Runs while the window still exists. DestroyWindow then sends WM_DESTROY, whose handler calls
    // onDestroy again, so overrides must cope with a second run.
    onDestroy();
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    unregisterClassWhenUnused();
}

void Win32Window::setChildContent(HWND content)
{
    m_childContent = content;
    // Comes before the move, because MoveWindow takes a child's position relative to its parent.
    SetParent(content, m_window);
    const RECT frame = clientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(m_childContent);
}

RECT Win32Window::clientArea() const
{
    RECT frame{};
    GetClientRect(m_window, &frame);
    return frame;
}

bool Win32Window::onCreate()
{
    return true;
}

void Win32Window::onDestroy()
{
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so that the hook and a later destroy see no handle and do not call
        // DestroyWindow again.
        m_window = nullptr;
        onDestroy();
        unregisterClassWhenUnused();
        if (m_quitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // The window can be resized before a child has been set.
        if (m_childContent) {
            const RECT frame = clientArea();
            MoveWindow(m_childContent, frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (m_childContent)
            SetFocus(m_childContent);
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests a rectangle that suits the new DPI; the flags keep the stacking order
        // and activation as they are.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        updateTitleBarTheme(window);
        return 0;
    }
    // The message's own window: after WM_DESTROY the object has already let go of its handle,
    // and the last messages still need their default handling.
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no stored pointer and get
    // the default handling at the end.
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* object = static_cast<Win32Window*>(created->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        enableNonClientDpiScaling(window);
        object->m_window = window;
        // The default result must be passed on, since FALSE here cancels the creation of the
        // window.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (auto* object = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return object->messageHandler(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Window::unregisterClassWhenUnused()
{
    // Windows does not unregister a class that still has windows. Clearing the flag makes the next
    // create register it again.
    if (s_liveWindows == 0) {
        UnregisterClassW(windowClassName, nullptr);
        s_classRegistered = false;
    }
}

}  // namespace trovel
