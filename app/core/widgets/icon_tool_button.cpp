/*
 * Configures a stock tool button that shows an icon and no text, and leaves connecting its click
 * to the caller.
 */
#include "core/widgets/icon_tool_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"

#include <QToolButton>

namespace trovel {

QToolButton* iconToolButton(const QString& icon, const QString& label, const QString& key, QWidget* parent)
{
    constexpr int iconSize = 22;
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setToolTip(label);
    // With no visible text, this is what a screen reader announces.
    button->setAccessibleName(label);
    button->setIcon(IconFont::icon(icon, AppColors::mainText, iconSize));
    button->setIconSize({iconSize, iconSize});
    // The button's frame appears only under the mouse.
    button->setAutoRaise(true);
    return button;
}

}  // namespace trovel
