#include "command_line.h"
#include "console.h"
#include "engine_project.h"
#include "host_window.h"

#include <windows.h>

#include <objbase.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    // Started from a console: write to it. Started from the desktop: no console, unless a
    // debugger wants to see the output.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        trovel::createAndAttachConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    trovel::EngineProject project(L"data");
    project.entrypointArguments = trovel::commandLineArguments();

    trovel::HostWindow window(project);
    if (!window.create(L"Trovel - Animal Feed Management", {10, 10}, {1280, 720}))
        return 1;
    window.show();
    window.setQuitOnClose(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}
