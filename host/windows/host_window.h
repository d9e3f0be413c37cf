#pragma once

#include "engine_project.h"
#include "view_controller_ptr.h"
#include "win32_window.h"

namespace trovel {

// The main window: its whole client area is the engine's view, and the engine sees its messages
// first.
class HostWindow : public Win32Window {
public:
    explicit HostWindow(const EngineProject& project);
    ~HostWindow() override;

protected:
    LRESULT messageHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept override;
    bool onCreate() override;
    void onDestroy() override;

private:
    EngineProject m_project;
    ViewControllerPtr m_controller;
};

}  // namespace trovel
