/*
 * Shows one user of a tenant as a card with an initial, two lines of text and a menu of actions.
 * The row is filled once from the record and changes nothing itself: each menu entry is passed on
 * as a signal, and the listener has to act on it. Whether the user is ACTIVE decides the colour of
 * the second line and the wording of one action.
 */
#include "features/platform/tenant_user_row.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/platform/tenant_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

// Gives "@ravi · ACTIVE" for a user who has no recorded login, and adds a third part with the time
// otherwise.
QString tenantUserLine(const PlatformTenantUser& user)
{
    QStringList parts{QStringLiteral("@") + user.username, user.status};
    if (user.lastLoginAt)
        parts.append(QStringLiteral("Last login ") + formatDateTime(*user.lastLoginAt));
    return parts.join(QStringLiteral(" · "));
}

// The user's id is part of the names of the row and its menu button, which tells the rows of a
// list apart.
TenantUserRow::TenantUserRow(const PlatformTenantUser& user, QWidget* parent) : CardFrame(parent)
{
    setObjectName(QStringLiteral("platform_user_item_") + user.id);
    const bool active = user.status == QLatin1String("ACTIVE");
    QLabel* name = styledLabel(user.displayName, 15, QFont::Bold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("platform_user_name"));
    // Any status but exactly ACTIVE puts the whole line in the error colour.
    QLabel* line = styledLabel(tenantUserLine(user), 12, QFont::Normal, active ? AppColors::secondaryText : AppColors::error,
                               this);
    line->setObjectName(QStringLiteral("platform_user_line"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(name);
    texts->addWidget(line);

    auto* menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("platform_user_menu_") + user.id);
    menuButton->setIcon(IconFont::icon(QStringLiteral("more_vert"), AppColors::secondaryText, 20));
    menuButton->setToolTip(QStringLiteral("Actions"));
    menuButton->setAccessibleName(QStringLiteral("Actions"));
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // The button is made the menu's parent because setMenu does not take ownership.
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("platform_user_menu"));
    connect(menu->addAction(QStringLiteral("Edit")), &QAction::triggered, this, &TenantUserRow::editAsked);
    // Both wordings emit the same signal without a target status, so the listener must work out
    // the direction from the user's record.
    connect(menu->addAction(active ? QStringLiteral("Deactivate") : QStringLiteral("Activate")), &QAction::triggered, this,
            &TenantUserRow::statusAsked);
    connect(menu->addAction(QStringLiteral("Reset Password")), &QAction::triggered, this,
            &TenantUserRow::resetPasswordAsked);
    menuButton->setMenu(menu);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(initialBadge(user.displayName, AppColors::secondary, AppColors::gradientBlue, 44, this));
    row->addLayout(texts, 1);
    row->addWidget(menuButton);
}

}  // namespace trovel
