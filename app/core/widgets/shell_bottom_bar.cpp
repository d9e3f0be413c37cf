/*
 * Draws the bottom navigation and the separate shadow strip that goes with it. The constructor
 * turns the tabs into a row of destinations, marks the selected one, and forwards a click as
 * tabSelected with the tab's index. The bar keeps no record of the selection, so acting on the
 * signal is left to its owner.
 */
#include "core/widgets/shell_bottom_bar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/nav_destination.h"
#include "core/widgets/shell_look.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace trovel {

ShellBottomBar::ShellBottomBar(const std::vector<ShellTab>& tabs, int selected, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shell_bottom_bar"));
    setFixedHeight(NavDestination::height);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const NavDestination::Look look{ShellLook::withOpacity(tabs[i].color, 0.16), 64, 12};
        auto* destination = new NavDestination(tabs[i], int(i) == selected, look, this);
        destination->setObjectName(QStringLiteral("shell_tab_%1").arg(i));
        destination->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        destination->setMinimumWidth(0);
        connect(destination, &NavDestination::clicked, this, [this, i] { Q_EMIT tabSelected(int(i)); });
        // Equal stretch for each destination shares the width evenly, whatever the label lengths.
        row->addWidget(destination, 1);
    }
}

void ShellBottomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::surface);
    // Painted after the surface, so the one-pixel line along the top edge stays visible.
    painter.fillRect(QRect(0, 0, width(), 1), AppColors::border);
}

UpwardShadow::UpwardShadow(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(8);
    // Lets clicks on the strip reach the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void UpwardShadow::paintEvent(QPaintEvent*)
{
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, ShellLook::withOpacity(AppColors::mainText, 0.06));
    QPainter(this).fillRect(rect(), shade);
}

}  // namespace trovel
