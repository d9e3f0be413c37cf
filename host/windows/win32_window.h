#pragma once

#include <windows.h>

#include <string>

namespace trovel {

// A top-level window that registers its class on first use, is created scaled by its monitor's
// DPI, routes its messages to the object, follows the system's light or dark title bar and keeps
// one child window over its whole client area.
class Win32Window {
public:
    struct Point {
        unsigned x;
        unsigned y;
    };
    struct Size {
        unsigned width;
        unsigned height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // origin and size are in logical pixels. False when no window was made or the create hook
    // refused.
    bool create(const std::wstring& title, const Point& origin, const Size& size);
    // True when the window was visible before.
    bool show();
    void destroy();
    void setChildContent(HWND content);
    RECT clientArea() const;
    // Whether destroying the window ends the thread's message loop.
    void setQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }

protected:
    virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    // Runs once the window exists; false makes create fail.
    virtual bool onCreate();
    virtual void onDestroy();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    static void unregisterClassWhenUnused();

    bool m_quitOnClose = false;
    HWND m_window = nullptr;
    HWND m_childContent = nullptr;

    static int s_liveWindows;
    static bool s_classRegistered;
};

}  // namespace trovel
