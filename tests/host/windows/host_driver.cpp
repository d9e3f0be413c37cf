// Starts trovel_app.exe, finds its window and drives it from outside, printing what it measures:
//   trovel_host_driver run <host.exe> [command-line tail]   geometry, then close
//   trovel_host_driver invalid-utf16 <host.exe>             arguments a, a lone surrogate, "b c"
//   trovel_host_driver messages <host.exe>                  WM_SIZE, WM_ACTIVATE, WM_FONTCHANGE,
//                                                           WM_DPICHANGED, theme change, close
//   trovel_host_driver font-change <host.exe>               one WM_FONTCHANGE and its result
// Markers ("driver ...") go into the stand-ins' log, so each step's effect can be found there.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace trovel {

namespace {

constexpr wchar_t hostWindowClass[] = L"TROVEL_HOST_WINDOW";
constexpr UINT dropFocusMessage = WM_APP + 1;
constexpr DWORD waitMs = 15000;

void mark(const char* step)
{
    if (const char* path = std::getenv("TROVEL_STUB_LOG")) {
        if (FILE* log = std::fopen(path, "ab")) {
            std::fprintf(log, "driver %s\n", step);
            std::fclose(log);
        }
    }
}

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t className[64] = {};
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    GetClassNameW(window, className, 64);
    if (owner == search->processId && std::wstring(className) == hostWindowClass && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The host's visible window, or null when the process ended or the time ran out.
HWND waitForWindow(const PROCESS_INFORMATION& process)
{
    for (DWORD waited = 0; waited < waitMs; waited += 50) {
        Search search{process.dwProcessId, nullptr};
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

void printWindow(const char* label, HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    std::printf("%s %ld %ld %ld %ld\n", label, frame.left, frame.top, frame.right - frame.left,
        frame.bottom - frame.top);
}

// Whether the child covers the whole client area.
void printChild(const char* label, HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    HWND child = GetWindow(window, GW_CHILD);
    RECT area{};
    GetWindowRect(child, &area);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
    std::printf("%s client %ldx%ld child %ld,%ld %ldx%ld\n", label, client.right, client.bottom, area.left,
        area.top, area.right - area.left, area.bottom - area.top);
}

void sendDpiChange(HWND window, HANDLE process)
{
    // lParam points into the host: a pointer of this process would mean nothing there.
    const RECT suggested{100, 50, 1100, 650};
    void* remote = VirtualAllocEx(process, nullptr, sizeof(suggested), MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(process, remote, &suggested, sizeof(suggested), nullptr);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
}

void setAppsUseLightTheme(DWORD value)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value));
}

void driveMessages(HWND window, HANDLE process)
{
    mark("resize");
    SetWindowPos(window, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    printChild("resized", window);

    SendMessageW(GetWindow(window, GW_CHILD), dropFocusMessage, 0, 0);
    mark("activate");
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);

    mark("font change");
    SendMessageW(window, WM_FONTCHANGE, 0, 0);

    mark("dpi change");
    sendDpiChange(window, process);
    printWindow("dpi changed", window);

    setAppsUseLightTheme(0);
    mark("theme change");
    SendMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    mark("done");
}

int drive(const std::wstring& scenario, const std::wstring& host, const std::wstring& tail)
{
    std::wstring commandLine = L"\"" + host + L"\" " + tail;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(host.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
            &startup, &process)) {
        std::printf("cannot start host: error %lu\n", GetLastError());
        return 2;
    }
    if (HWND window = waitForWindow(process)) {
        // Lets the host's loop run dry once, so its first frame and timers come before our messages.
        WaitForInputIdle(process.hProcess, waitMs);
        printWindow("window", window);
        printChild("created", window);
        if (scenario == L"messages")
            driveMessages(window, process.hProcess);
        if (scenario == L"font-change")
            std::printf("font change result %lld\n", static_cast<long long>(SendMessageW(window, WM_FONTCHANGE, 0, 0)));
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process.hProcess, waitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        std::printf("host did not end\n");
        return 3;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    std::printf("exit %lu\n", exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace

}  // namespace trovel

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3)
        return 2;
    const std::wstring scenario = argv[1];
    std::wstring tail = argc > 3 ? argv[3] : L"";
    if (scenario == L"invalid-utf16")
        tail = L"a \xD800 \"b c\"";
    const int result = trovel::drive(scenario, argv[2], tail);
    std::fflush(stdout);
    return result;
}
