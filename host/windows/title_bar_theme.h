#pragma once

#include <windows.h>

namespace trovel {

// Gives the window a dark title bar when the user's apps use the dark theme, a light one when
// they use the light theme; without the setting the system decides.
void updateTitleBarTheme(HWND window);

}  // namespace trovel
