/*
 * Dresses a flat tool button as the logout control; it handles no click itself, so its user
 * connects to the clicked signal.
 */
#include "features/platform/platform_logout_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"

namespace trovel {

PlatformLogoutButton::PlatformLogoutButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("platform_logout_button"));
    setToolTip(QStringLiteral("Log out"));
    // The button shows no text, so assistive tools need this name.
    setAccessibleName(QStringLiteral("Log out"));
    setIcon(IconFont::icon(QStringLiteral("logout"), AppColors::secondaryText, 20));
    setIconSize({20, 20});
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
}

}  // namespace trovel
