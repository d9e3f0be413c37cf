/*
 * Builds the wide layout's navigation column from top to bottom: emblem and title, a rule, the
 * account card, then the section list with the spare height below it. The sidebar keeps no state
 * of its own: its constructor receives the selection and the name, and a change is shown by making
 * a new sidebar. Clicks on the list and the logout button are only passed on as signals, for the
 * owner to act on.
 */
#include "features/platform/platform_sidebar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/gradient_badge.h"
#include "core/widgets/shell_look.h"
#include "core/widgets/sidebar_tab_list.h"
#include "features/platform/platform_logout_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace trovel {

namespace {

using ShellLook::css;

const QColor emblemEnd = QColor::fromRgba(0xFF2563EB);
const QColor accountCardFill = QColor::fromRgba(0xFFF1F5F9);

// The inset of the header and the card, so that they line up with the sections.
constexpr int inset = SidebarTabList::shadowRoom.left();

// Insets content by the same width the section list reserves for its shadows, so that their
// visible edges share one line.
QWidget* padded(QWidget* content, int bottom)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(inset, 0, inset, bottom);
    layout->addWidget(content);
    return box;
}

QWidget* divider()
{
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(css(AppColors::border)));
    return rule;
}

}  // namespace

// Only a missing name is replaced. An empty one stays empty, and the avatar then falls back to its
// own letter.
QString shownAdminName(const std::optional<QString>& displayName)
{
    return displayName.value_or(QStringLiteral("Admin"));
}

QString adminAvatarLetter(const QString& shownName)
{
    if (shownName.isEmpty())
        return QStringLiteral("A");
    // A character outside the basic plane takes two UTF-16 units, and cutting after the first
    // would leave half a character. So "ravi" gives "R", while a name starting with an emoji keeps
    // both of its units.
    const int length = shownName.at(0).isHighSurrogate() && shownName.size() > 1 ? 2 : 1;
    return shownName.left(length).toUpper();
}

PlatformSidebar::PlatformSidebar(const std::vector<ShellTab>& sections, int selected, int slideFrom,
                                 const QString& adminName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("platform_sidebar"));
    // This is the class constant, 260, which hides QWidget::width() inside the class.
    setFixedWidth(width);

    auto* layout = new QVBoxLayout(this);
    // The side margin is reduced by the inset that padded() adds back: with an inset of 4 it is 6,
    // and 6 + 4 puts the header and card 10 from the edge. The list is added without padding and
    // uses that room for its shadows.
    layout->setContentsMargins(10 - inset, 20, 10 - inset, 16);
    layout->setSpacing(0);
    layout->addWidget(padded(header(), 16));
    layout->addWidget(padded(divider(), 16));
    layout->addWidget(padded(accountCard(adminName), 20));
    auto* list = new SidebarTabList(sections, selected, {.slideFrom = slideFrom});
    // Forwarded directly, while this sidebar is still inside the list's signal. A receiver that
    // deletes the sidebar must therefore connect with a queued connection.
    connect(list, &SidebarTabList::tabSelected, this, &PlatformSidebar::sectionSelected);
    layout->addWidget(list);
    layout->addStretch(1);
}

void PlatformSidebar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::surface);
}

QWidget* PlatformSidebar::header()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new GradientBadge(QStringLiteral("admin_panel_settings"), AppColors::secondary, emblemEnd, 44));
    auto* title = new QLabel(QStringLiteral("Platform Admin"));
    title->setObjectName(QStringLiteral("platform_sidebar_title"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 700;").arg(css(AppColors::mainText)));
    row->addWidget(title, 1);
    return box;
}

QWidget* PlatformSidebar::accountCard(const QString& adminName)
{
    BoxDecoration look;
    look.color = accountCardFill;
    look.border = BorderSide{AppColors::border, 1};
    look.radius = 14;
    auto* card = new CardFrame(nullptr, look);
    card->setObjectName(QStringLiteral("platform_account_card"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(10);

    auto* avatar = new QLabel(adminAvatarLetter(adminName));
    avatar->setObjectName(QStringLiteral("platform_avatar"));
    avatar->setFixedSize(36, 36);
    avatar->setAlignment(Qt::AlignCenter);
    // A radius of 18 is half the fixed 36 pixel side, which makes the square a circle. Change both
    // together.
    avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 18px; font-size: 15px;"
                                         " font-weight: 700;")
                              .arg(css(AppColors::secondary), css(AppColors::onSecondary)));
    row->addWidget(avatar);

    auto* name = new ElidedLabel(adminName, AppColors::mainText, ShellLook::font(14, QFont::DemiBold));
    name->setObjectName(QStringLiteral("platform_admin_name"));
    // The name gets the width left between the avatar and the logout button, and a longer one is
    // elided.
    row->addWidget(name, 1);

    auto* logout = new PlatformLogoutButton;
    connect(logout, &QToolButton::clicked, this, &PlatformSidebar::logoutRequested);
    row->addWidget(logout);
    return card;
}

}  // namespace trovel
