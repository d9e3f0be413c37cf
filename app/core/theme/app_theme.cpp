/*
 * Builds the light theme once, as a palette, a font and one style sheet, and applies the three to
 * the application together with the focus ring for buttons. Widgets pick their look through
 * dynamic properties that the sheet's selectors match. Such a property takes effect only when the
 * widget is polished again, which is why the setters here end in restyle().
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_colors.h"
#include "core/theme/keyboard_focus_ring.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace trovel {

namespace {

// Drops the alpha channel: primary becomes "#0d9488". A translucent colour has to go through
// rgba() instead.
QString rgb(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// Style sheets know no #AARRGGBB; translucent colours are written as rgba().
QString rgba(const QColor& colour, double opacity)
{
    // Opacity runs from 0 to 1 and is written as a whole number out of 255: primary at 0.08 gives
    // 20.4, rounded to 20, so the text is "rgba(13, 148, 136, 20)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(qRound(opacity * 255));
}

QPalette lightPalette()
{
    using namespace AppColors;
    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, mainText);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, background);
    palette.setColor(QPalette::Text, mainText);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, mainText);
    palette.setColor(QPalette::BrightText, onPrimary);
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, onPrimary);
    palette.setColor(QPalette::Link, primary);
    palette.setColor(QPalette::PlaceholderText, secondaryText);
    palette.setColor(QPalette::Mid, border);
    palette.setColor(QPalette::ToolTipBase, mainText);
    palette.setColor(QPalette::ToolTipText, surface);
    QColor disabledText = mainText;
    disabledText.setAlphaF(0.38);
    // The calls above name no colour group and so set every group, disabled included. This loop
    // has to come after them, or they would overwrite the faded text with the full colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

// Style sheet borders are whole pixels: the 1.2-pixel outlines and error borders are drawn 1
// wide, the 1.8-pixel focus borders 2 wide. The padding shrinks by the extra pixel so that a
// field keeps its size when it takes the focus.
QString lightStyleSheet()
{
    using namespace AppColors;
    // One arg() call replaces every %1 in the list, so the suffix lands on each selector: ":focus"
    // gives "QLineEdit:focus, QPlainTextEdit:focus" and so on. Appending it to the whole list
    // would reach the last selector alone.
    const QString fields = QStringLiteral("QLineEdit%1, QPlainTextEdit%1, QTextEdit%1, QComboBox%1");
    const auto forFields = [&](const QString& suffix) { return fields.arg(suffix); };
    const QString overlay = rgba(primary, 0.08);
    // Worked for the red channel: 13 + 0.08 * (255 - 13) = 32.4, so 32; at 10 % it is 37.2, so 37.
    // Both are fixed numbers and must be worked out anew if primary changes.
    const QString filledHover = rgb(QColor(32, 157, 146));  // 8 % white over teal
    const QString filledPressed = rgb(QColor(37, 159, 148));  // 10 % white over teal

    // Each piece numbers its own markers from %1. The middle one has twelve: its first arg() call
    // fills %1 to %9, the second the remaining %10 to %12, so the order of the arguments matters.
    // Between selectors of equal weight the later rule wins, so the keyFocus rules stay below the
    // kind rules. Border plus padding stays constant under the ring: 1 + 12 = 2 + 11 for an
    // outlined button, 0 + 14 = 2 + 12 for a filled one. Filled and fab buttons take a dark ring,
    // since one in primary would vanish into their ground.
    return QStringLiteral(R"(
QPushButton {
    background: transparent; color: %1; border: 1px solid %2; border-radius: 10px;
    padding: 12px 18px; font-size: 14px; font-weight: 600;
}
QPushButton:hover { background: %3; }
QPushButton:disabled { color: %4; border-color: %5; }
QPushButton[kind="filled"] { background: %6; color: %7; border: none; padding: 14px 20px; }
QPushButton[kind="filled"]:hover { background: %8; }
QPushButton[kind="filled"]:pressed { background: %9; }
QPushButton[kind="filled"]:disabled { background: %5; color: %4; }
QPushButton[kind="filled"][busy="true"]:disabled { background: %6; }
QPushButton[kind="text"] { background: transparent; color: %6; border: none; padding: 10px 12px; }
QPushButton[kind="text"]:hover { background: %3; }
QPushButton[kind="text"]:disabled { background: transparent; color: %4; }
QPushButton[kind="fab"] { background: %6; color: %7; border: none; border-radius: 14px; padding: 16px; }
QPushButton[kind="fab"]:hover { background: %8; }
QPushButton[keyFocus="true"] { border: 2px solid %6; padding: 11px 17px; }
QPushButton[kind="filled"][keyFocus="true"] { border: 2px solid %1; padding: 12px 18px; }
QPushButton[kind="text"][keyFocus="true"] { border: 2px solid %6; padding: 8px 10px; }
QPushButton[kind="fab"][keyFocus="true"] { border: 2px solid %1; padding: 14px; }
QToolButton[keyFocus="true"] { border: 2px solid %6; border-radius: 8px; }
)")
               .arg(rgb(mainText), rgb(border), overlay, rgba(mainText, 0.38), rgba(mainText, 0.12),
                    rgb(primary), rgb(onPrimary), filledHover, filledPressed) +
           QStringLiteral(R"(
%1 {
    background: %5; color: %6; border: 1px solid %7; border-radius: 10px; padding: 14px 16px;
}
%2 { border: 2px solid %8; padding: 13px 15px; }
%3 { border: 1px solid %9; padding: 14px 16px; }
%4 { border: 2px solid %9; padding: 13px 15px; }
/* The list opens under the box with its items whole, up to ten; DropDown draws the arrow. */
QComboBox { combobox-popup: 0; }
QComboBox::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 32px; border: none; background: transparent;
}
QComboBox QAbstractItemView {
    background: %5; color: %6; selection-background-color: %10; selection-color: %11;
    border: 1px solid %7; outline: 0; padding: 4px;
}
QComboBox QAbstractItemView::item { min-height: 36px; padding: 0 8px; border-radius: 6px; }
QComboBox QAbstractItemView::item:selected { background: %10; color: %11; }
QLabel[kind="fieldLabel"] { color: %12; font-size: 13px; }
QLabel[kind="dialogTitle"], QLabel[kind="appBarTitle"] { color: %6; font-size: 18px; font-weight: 700; }
QFrame[kind="appBar"] { background: %5; border: none; }
QFrame[kind="appBar"] QToolButton { qproperty-iconSize: 22px 22px; background: transparent; border: none; padding: 8px; }
QFrame[kind="appBar"] QToolButton[keyFocus="true"] { border: 2px solid %8; border-radius: 8px; padding: 6px; }
)")
               .arg(forFields(QString()), forFields(QStringLiteral(":focus")),
                    forFields(QStringLiteral("[error=\"true\"]")),
                    forFields(QStringLiteral("[error=\"true\"]:focus")), rgb(surface), rgb(mainText),
                    rgb(border), rgb(primary), rgb(error))
               .arg(rgb(primaryContainer), rgb(onPrimaryContainer), rgb(secondaryText)) +
           QStringLiteral(R"(
QTabWidget::pane { border: none; border-top: 1px solid %1; }
QTabBar::tab {
    background: transparent; color: %2; border: none; border-bottom: 3px solid transparent;
    padding: 12px 16px; font-weight: 600;
}
QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }
QScrollBar::handle:vertical { background: %4; min-height: 32px; margin-left: 3px; border-radius: 2px; }
QScrollBar::handle:horizontal { background: %4; min-width: 32px; margin-top: 3px; border-radius: 2px; }
QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { margin-left: 0; border-radius: 4px; }
QScrollBar::handle:horizontal:hover, QScrollBar::handle:horizontal:pressed { margin-top: 0; border-radius: 4px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)")
               .arg(rgb(border), rgb(secondaryText), rgb(primary), rgba(secondaryText, 0.2));
}

Theme makeLightTheme()
{
    // Starts from the application's current font, so family and weight are kept and only the size
    // is replaced.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return Theme{lightPalette(), font, lightStyleSheet()};
}

}  // namespace

void Theme::apply(QApplication& app) const
{
    app.setPalette(palette);
    app.setFont(font);
    app.setStyleSheet(styleSheet);
    ringButtonsFocusedByKeys(app);
}

const Theme& AppTheme::lightTheme()
{
    // Built on the first call and shared from then on. The application's font is read at that
    // moment, so a font set later does not change the theme.
    static const Theme theme = makeLightTheme();
    return theme;
}

// Qt does not re-evaluate property selectors when a dynamic property changes. Unpolishing drops
// the rules worked out for the widget, polishing matches them again, and update() schedules the
// repaint. Call it after the property is set, with a widget that is not null.
void AppTheme::restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void AppTheme::fillBackground(QWidget* screen)
{
    // A plain child widget does not paint its own ground by default; without this flag the palette
    // colour below would not show.
    screen->setAutoFillBackground(true);
    QPalette page = screen->palette();
    page.setColor(QPalette::Window, AppColors::background);
    screen->setPalette(page);
}

// A kind without a rule of its own falls back to the plain QPushButton look: "outlined" matches no
// kind selector, so setting it on a filled button brings the outline back.
void AppTheme::setKind(QWidget* widget, const char* kind)
{
    widget->setProperty("kind", QString::fromLatin1(kind));
    restyle(widget);
}

void AppTheme::setError(QWidget* field, bool error)
{
    // The selector compares the property as text, so true matches [error="true"], while false
    // matches no error rule and the normal border returns.
    field->setProperty("error", error);
    restyle(field);
}

}  // namespace trovel
