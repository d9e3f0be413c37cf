/*
 * Assembles a fixed-width navigation column from top to bottom: header, user card, tab list, then
 * a separator, the outbox entry and the logout entry held at the bottom. The constructor calls one
 * builder method per section, and each returns a parentless widget that becomes the sidebar's own
 * when it is added to the layout. Clicks are passed on as the class's three signals, so the
 * sidebar decides nothing about navigation itself. The content is read once during construction,
 * and a new pending count therefore needs a new sidebar.
 */
#include "root/shell/shell_sidebar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_tile.h"
#include "core/widgets/shell_look.h"
#include "core/widgets/sidebar_item.h"
#include "core/widgets/sidebar_tab_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace trovel {

namespace {

using ShellLook::css;

// The inset of the other sections, so that everything lines up with the tabs.
constexpr int inset = SidebarTabList::shadowRoom.left();

// Wraps a section in a box whose side margins equal the room the tab list keeps for its shadows.
// The bottom margin serves as the gap to the next section, since the outer layout has no spacing
// of its own. The box takes ownership of the content.
QWidget* padded(QWidget* content, int bottom = 0)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(inset, 0, inset, bottom);
    layout->addWidget(content);
    return box;
}

// The label has no parent yet, so the caller must put it in a layout or give it a parent, or it
// would be left as a window of its own that nobody deletes.
QLabel* styleSheetLabel(const QString& text, const QString& style, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

// The order of the addWidget calls is the order on screen. The tab list is the one section added
// without padding, because it brings its own shadow room.
ShellSidebar::ShellSidebar(const std::vector<ShellTab>& tabs, int selected, const SidebarContent& content,
                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shell_sidebar"));
    setFixedWidth(width);

    auto* layout = new QVBoxLayout(this);
    // The outer margin gives back what the inset takes: (10 - inset) + inset is 10 on each side,
    // so the padded sections are 260 - 20 = 240 wide. The tab list reaches further out by the
    // inset, which leaves its shadows space to be drawn.
    layout->setContentsMargins(10 - inset, 20, 10 - inset, 16);
    layout->setSpacing(0);
    layout->addWidget(padded(header(content), 20));
    layout->addWidget(padded(userCard(content), 20));
    layout->addWidget(tabList(tabs, selected));
    // Takes up the spare height, which pushes the separator and the two entries below it to the
    // bottom edge.
    layout->addStretch(1);
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(css(AppColors::border)));
    // Has the style sheet's background painted on this otherwise empty widget, whose colour is all
    // there is to see of the line.
    rule->setAttribute(Qt::WA_StyledBackground);
    layout->addWidget(padded(rule, 10));
    layout->addWidget(padded(outboxEntry(content.pendingCount), 6));
    layout->addWidget(padded(logoutEntry()));
}

void ShellSidebar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::surface);
}

// Places the brand tile beside the name and tagline. The text column has the row's only stretch,
// so it gets the width that the tile leaves, and a long name is elided rather than widening the
// sidebar.
QWidget* ShellSidebar::header(const SidebarContent& content)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconTile(QStringLiteral("storefront"), AppColors::onPrimary, 24, 44, AppColors::primary, 12));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(content.appName, AppColors::mainText, ShellLook::font(19, QFont::Bold));
    name->setObjectName(QStringLiteral("app_name"));
    auto* tagline = new ElidedLabel(content.appTagline, AppColors::secondaryText, ShellLook::font(11));
    tagline->setObjectName(QStringLiteral("app_tagline"));
    // Equal stretches above and below keep the two lines centred vertically against the taller
    // tile.
    texts->addStretch(1);
    texts->addWidget(name);
    texts->addWidget(tagline);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return box;
}

// The card's layout has 240 - 24 = 216 for its contents. The avatar takes 40 and the spacing 12,
// which leaves 164 for the name and role.
QWidget* ShellSidebar::userCard(const SidebarContent& content)
{
    BoxDecoration look;
    look.color = AppColors::background;
    look.border = BorderSide{AppColors::border, 1};
    look.radius = 14;
    auto* card = new CardFrame(nullptr, look);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    auto* avatar = styleSheetLabel(content.avatarLetter,
                               QStringLiteral("background: %1; color: %2; border-radius: 20px; font-size: 16px;"
                                              " font-weight: 700;")
                                   .arg(css(AppColors::primary), css(AppColors::onPrimary)),
                               QStringLiteral("user_avatar"));
    // The fixed size goes with the 20px radius in the style: half of 40, which makes the square a
    // circle. Change the two together.
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    row->addWidget(avatar);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name = new ElidedLabel(content.userName, AppColors::mainText, ShellLook::font(14, QFont::DemiBold));
    name->setObjectName(QStringLiteral("user_name"));
    auto* role = styleSheetLabel(content.role,
                             QStringLiteral("color: %1; font-size: 10px; font-weight: 700; letter-spacing: 1px;")
                                 .arg(css(AppColors::onPrimaryContainer)),
                             QStringLiteral("user_role"));
    texts->addWidget(name);
    texts->addWidget(role);
    row->addLayout(texts, 1);
    return card;
}

QWidget* ShellSidebar::tabList(const std::vector<ShellTab>& tabs, int selected)
{
    auto* list = new SidebarTabList(tabs, selected, {.selectedDot = true});
    // Signal to signal: the index goes out unchanged, as a position in the tabs vector passed to
    // the constructor.
    connect(list, &SidebarTabList::tabSelected, this, &ShellSidebar::tabSelected);
    return list;
}

// Builds one of two forms from the count. Above zero, the icon carries a badge with the number and
// the row ends in a chip such as "3 pending"; at zero or below there is neither, and a check icon
// ends the row.
QWidget* ShellSidebar::outboxEntry(int pendingCount)
{
    auto* item = new SidebarItem(QStringLiteral("Offline Outbox"));
    item->setObjectName(QStringLiteral("outbox_entry"));
    auto* icon = new IconTile(QStringLiteral("sync"), AppColors::secondaryText, 20, 32,
                              ShellLook::withOpacity(AppColors::secondaryText, 0.10), 9);
    if (pendingCount > 0) {
        auto* badge = styleSheetLabel(QString::number(pendingCount),
                                  QStringLiteral("background: %1; color: %2; border-radius: 8px; font-size: 10px;"
                                                 " font-weight: 700; padding: 0 4px;")
                                      .arg(css(AppColors::pending), css(AppColors::onPrimary)),
                                  QStringLiteral("outbox_badge"));
        // The badge is a child of the icon but in no layout, so it has to be sized and placed by
        // hand. adjustSize must come after the text, style and size limits and before the move,
        // which reads the resulting width. With an icon 32 wide and a badge 16 wide, x comes to
        // 16.
        badge->setParent(icon);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedHeight(16);
        badge->setMinimumWidth(16);
        badge->adjustSize();
        badge->move(icon->width() - badge->width(), 0);  // on the tile's top right corner
    }
    item->addPart(icon);
    // Cut rather than the chip, should a large count leave too little room.
    auto* label = new ElidedLabel(item->label(), AppColors::mainText, ShellLook::font(14, QFont::Medium));
    label->setObjectName(QStringLiteral("outbox_label"));
    // The stretch gives the label whatever width the icon and the closing chip or check icon do
    // not use.
    item->addPart(label, 1);
    if (pendingCount > 0) {
        item->addPart(styleSheetLabel(QStringLiteral("%1 pending").arg(pendingCount),
                                  QStringLiteral("background: %1; color: %2; border-radius: 9px; font-size: 10px;"
                                                 " font-weight: 600; padding: 2px 5px;")
                                      .arg(css(AppColors::pendingLight), css(AppColors::pendingText)),
                                  QStringLiteral("outbox_pending_chip")),
                      0, Qt::AlignVCenter);
    } else {
        auto* synced = new IconTile(QStringLiteral("check_circle"), AppColors::success, 20, 24);
        synced->setObjectName(QStringLiteral("outbox_synced_icon"));
        item->addPart(synced);
    }
    connect(item, &SidebarItem::clicked, this, &ShellSidebar::outboxRequested);
    return item;
}

// Uses the same row form as the outbox entry, in the error colour. A click only emits
// logoutRequested; ending the session is left to whoever is connected.
QWidget* ShellSidebar::logoutEntry()
{
    auto* item = new SidebarItem(QStringLiteral("Logout"));
    item->setObjectName(QStringLiteral("logout_entry"));
    item->addPart(new IconTile(QStringLiteral("logout"), AppColors::error, 20, 32,
                               ShellLook::withOpacity(AppColors::error, 0.08), 9));
    const QString style = QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(css(AppColors::error));
    item->addPart(styleSheetLabel(item->label(), style, QStringLiteral("logout_label")), 1);
    connect(item, &SidebarItem::clicked, this, &ShellSidebar::logoutRequested);
    return item;
}

}  // namespace trovel
