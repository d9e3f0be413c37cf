/*
 * Builds a narrow vertical strip of navigation in one pass: a brand tile that stays put at the top
 * and, under it, a scroll area that takes the remaining height and holds the column of
 * destinations. A click on a destination leaves the rail as tabSelected, carrying that tab's
 * position in the vector. The rail stores no selection, so the selected argument counts at
 * construction alone.
 */
#include "root/shell/shell_rail.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_tile.h"
#include "core/widgets/nav_destination.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {
// The rail is 88 wide and the column's margins take 4 on each side, so a destination of 72 is
// centred in 80.
constexpr int destinationWidth = 72;
}  // namespace

ShellRail::ShellRail(const std::vector<ShellTab>& tabs, int selected, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shell_rail"));
    setFixedWidth(width);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 8);
    layout->setSpacing(16);
    auto* brand =
        new IconTile(QStringLiteral("storefront"), AppColors::onPrimary, 24, 44, AppColors::primary, 12, this);
    layout->addWidget(brand, 0, Qt::AlignHCenter);

    auto* destinations = new QWidget;
    destinations->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(destinations);
    // Narrow enough to stay clear of the scroll bar when the destinations do not all fit.
    column->setContentsMargins(4, 0, 4, 8);
    column->setSpacing(4);
    const NavDestination::Look look{AppColors::primaryContainer, 56, 11};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto* destination = new NavDestination(tabs[i], int(i) == selected, look, destinations);
        destination->setObjectName(QStringLiteral("shell_tab_%1").arg(i));
        // The index is captured by value, because the loop variable is gone by the time a click
        // arrives.
        connect(destination, &NavDestination::clicked, this, [this, i] { Q_EMIT tabSelected(int(i)); });
        destination->setFixedWidth(destinationWidth);
        column->addWidget(destination, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // An auto-filled widget paints itself with its palette's Window colour, so the palette set
    // below decides what shows behind the destinations.
    destinations->setAutoFillBackground(true);
    QPalette white = destinations->palette();
    white.setColor(QPalette::Window, AppColors::surface);
    destinations->setPalette(white);
    scroll->setWidget(destinations);
    layout->addWidget(scroll, 1);
}

void ShellRail::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::surface);
}

}  // namespace trovel
