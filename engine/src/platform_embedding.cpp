#include "platform_embedding.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <iostream>

#if defined(Q_OS_WIN)
#include <shellscalingapi.h>
#include <windows.h>
#endif

namespace trovel {

namespace {

constexpr uint32_t defaultDpi = 96;

}  // namespace

#if defined(Q_OS_WIN)

void* nativeWindowOf(QWidget* view)
{
    // The host makes it a child of its own window; it must not bring a frame of its own.
    view->setWindowFlag(Qt::FramelessWindowHint);
    return reinterpret_cast<void*>(view->winId());
}

std::optional<intptr_t> filterTopLevelMessage(
    void* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    MSG msg{static_cast<HWND>(window), message, wParam, lParam, 0, {}};
    qintptr result = 0;
    if (dispatcher && dispatcher->filterNativeEvent("windows_generic_MSG", &msg, &result))
        return result;
    return std::nullopt;
}

uint32_t monitorDpi(void* monitor)
{
    UINT dpiX = defaultDpi;
    UINT dpiY = defaultDpi;
    if (FAILED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return defaultDpi;
    return dpiX;
}

void reopenConsoleStreams()
{
    FILE* reopened = nullptr;
    freopen_s(&reopened, "CONOUT$", "w", stdout);
    freopen_s(&reopened, "CONOUT$", "w", stderr);
    std::ios::sync_with_stdio(true);
}

#else

void* nativeWindowOf(QWidget* view)
{
    return view;
}

std::optional<intptr_t> filterTopLevelMessage(void*, uint32_t, uintptr_t, intptr_t)
{
    // The top-level window is a Qt widget here: Qt sees its events itself.
    return std::nullopt;
}

uint32_t monitorDpi(void*)
{
    // Monitor handles are a Windows notion; Qt scales by the primary screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<uint32_t>(screen->logicalDotsPerInch()) : defaultDpi;
}

void reopenConsoleStreams()
{
    // Only the Win32 host attaches a console after start.
}

#endif

}  // namespace trovel
