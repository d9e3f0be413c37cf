/*
 * Splits the process's command line and converts its arguments from UTF-16 to UTF-8.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace trovel {

std::vector<std::string> commandLineArguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::string> utf8;
    // Starts at 1 to leave out the program's name. An argument that cannot be converted stays as
    // an empty string, so the others keep their positions.
    for (int i = 1; i < count; ++i)
        utf8.push_back(utf8FromUtf16(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

std::string utf8FromUtf16(const wchar_t* text)
{
    if (!text)
        return {};
    const int inputLength = static_cast<int>(std::wcslen(text));
    if (inputLength == 0)
        return {};
    // Without an output buffer the call only measures: L"é" is one unit in and two bytes out. An
    // unpaired surrogate makes it return 0.
    const int length = WideCharToMultiByte(
        CP_UTF8, WC_ERR_INVALID_CHARS, text, inputLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, inputLength, utf8.data(), length,
            nullptr, nullptr) != length)
        return {};
    return utf8;
}

}  // namespace trovel
