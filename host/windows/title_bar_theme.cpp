/*
 * Reads the user's app theme from the registry and passes it to the desktop window manager as the
 * window's dark or light title bar attribute.
 */
#include "title_bar_theme.h"

#include <dwmapi.h>

namespace trovel {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; mingw-w64's headers do not name it.
constexpr DWORD immersiveDarkModeAttribute = 20;

}  // namespace

void updateTitleBarTheme(HWND window)
{
    DWORD lightTheme = 0;
    DWORD size = sizeof(lightTheme);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size)
        != ERROR_SUCCESS)
        return;
    // The registry value is 1 for light apps and 0 for dark ones, so 0 gives TRUE.
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &dark, sizeof(dark));
}

}  // namespace trovel
