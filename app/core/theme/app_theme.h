#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace trovel {

// One look for the whole program: the palette carries the colour roles, the style sheet the
// component styles. Buttons declare their kind with the dynamic property "kind" (Kind);
// text fields in error carry the property "error".
struct Theme {
    QPalette palette;
    QFont font;
    QString styleSheet;

    void apply(QApplication& app) const;
};

namespace Kind {
// QPushButton; a button without a kind looks outlined.
inline constexpr char filled[] = "filled";
inline constexpr char outlined[] = "outlined";
inline constexpr char text[] = "text";
inline constexpr char fab[] = "fab";
// QLabel
inline constexpr char fieldLabel[] = "fieldLabel";
inline constexpr char dialogTitle[] = "dialogTitle";
inline constexpr char appBarTitle[] = "appBarTitle";
// QFrame: a screen's title bar, white, with its tool buttons' icons at 22
inline constexpr char appBar[] = "appBar";
}  // namespace Kind

class AppTheme {
public:
    static const Theme& lightTheme();

    // Sets a widget's kind (Kind) and restyles it, so it may change after it was shown.
    static void setKind(QWidget* widget, const char* kind);
    // Shows a text field with the error border, or without it.
    static void setError(QWidget* field, bool error);
    // Applies the style sheet anew after a property it reads has changed.
    static void restyle(QWidget* widget);
    // Paints a screen's ground in the theme's background colour.
    static void fillBackground(QWidget* screen);
};

}  // namespace trovel
