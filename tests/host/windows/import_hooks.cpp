/*
 * Redirects four Windows calls of the main executable by rewriting its import address table, so
 * they land in functions here that log the call, answer from an environment variable, or both.
 * hookHostImports drives patchImport once per function and keeps the previous pointer for the two
 * replacements that may forward to the real call. Just the executable's own table changes, so the
 * same calls made from other modules still reach Windows directly.
 */
#include "import_hooks.h"

#include "call_log.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace trovel {

namespace {

using DwmSetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using AttachConsoleFunction = BOOL(WINAPI*)(DWORD);

DwmSetWindowAttributeFunction originalDwmSetWindowAttribute = nullptr;
AttachConsoleFunction originalAttachConsole = nullptr;

// An unset variable makes getenv return null, which matches no mode; otherwise the comparison is
// exact and case-sensitive.
bool consoleMode(const char* mode)
{
    const char* chosen = std::getenv("TROVEL_STUB_CONSOLE");
    return chosen && std::strcmp(chosen, mode) == 0;
}

HRESULT WINAPI recordingDwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    // The value is read as a BOOL only when the size fits one; another size logs -1 instead of
    // reading past a shorter buffer. TRUE for attribute 20 logs "dwm attribute 20 value 1 size 4".
    const int flag = size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
    stubLog("dwm attribute " + std::to_string(attribute) + " value " + std::to_string(flag) + " size "
        + std::to_string(size));
    return originalDwmSetWindowAttribute(window, attribute, value, size);
}

BOOL WINAPI recordingAttachConsole(DWORD process)
{
    stubLog("attach console " + std::to_string(process == ATTACH_PARENT_PROCESS ? -1 : int(process)));
    // In "parent" mode the real call is skipped, so no console is attached although the host is
    // told so.
    return consoleMode("parent") ? TRUE : originalAttachConsole(process);
}

BOOL WINAPI recordingIsDebuggerPresent()
{
    return consoleMode("debugger");
}

BOOL WINAPI recordingAllocConsole()
{
    stubLog("alloc console");
    // Pretends success: a real console under Wine would start a terminal of its own.
    return consoleMode("debugger");
}

// Points the main program's import of dll!function at the replacement; the original or null.
void* patchImport(const char* dll, const char* function, void* replacement)
{
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptor array has no count: an entry whose Name is zero ends it.
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name; ++library) {
        if (_stricmp(reinterpret_cast<const char*>(base + library->Name), dll) != 0)
            continue;
        // Two parallel arrays: the first still holds the imported names, the second the addresses
        // the loader filled in. They must advance together so that the slot belongs to the name
        // just compared.
        auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; name->u1.AddressOfData; ++name, ++slot) {
            // An import by ordinal carries no name, so its value must not be used as an offset to
            // one.
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD protection = 0;
            // The table can be read-only once loaded, so the slot is made writable for the swap
            // and then gets its former protection back.
            VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &protection);
            void* original = reinterpret_cast<void*>(slot->u1.Function);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), protection, &protection);
            return original;
        }
    }
    stubLog(std::string("no import to hook: ") + dll + "!" + function);
    return nullptr;
}

}  // namespace

void hookHostImports()
{
    originalDwmSetWindowAttribute = reinterpret_cast<DwmSetWindowAttributeFunction>(
        patchImport("dwmapi.dll", "DwmSetWindowAttribute", reinterpret_cast<void*>(recordingDwmSetWindowAttribute)));
    originalAttachConsole = reinterpret_cast<AttachConsoleFunction>(
        patchImport("kernel32.dll", "AttachConsole", reinterpret_cast<void*>(recordingAttachConsole)));
    // The previous pointers are not kept for these two, because their replacements do not forward.
    patchImport("kernel32.dll", "IsDebuggerPresent", reinterpret_cast<void*>(recordingIsDebuggerPresent));
    patchImport("kernel32.dll", "AllocConsole", reinterpret_cast<void*>(recordingAllocConsole));
}

}  // namespace trovel
