#pragma once

class QApplication;

namespace trovel {

// Marks a button or tool button that took the focus from the keyboard (Tab, Shift+Tab, a
// shortcut) with the property keyFocus, so the style sheet rings it clearly; a click that focuses
// it draws no ring. Installed once on the application by the theme.
void ringButtonsFocusedByKeys(QApplication& app);

}  // namespace trovel
