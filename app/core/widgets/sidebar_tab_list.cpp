/*
 * Lays out the sidebar's tabs as rows and paints one gradient fill beneath the selected row. The
 * constructor fixes the selection and prepares the fill; a click only emits the index, so a new
 * selection is shown by building a new list. If a row to slide from was given, showing the list
 * starts an animation that drives m_slide from 0 to 1, and painting places the fill between the
 * two rows accordingly.
 */
#include "core/widgets/sidebar_tab_list.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_tile.h"
#include "core/widgets/shell_look.h"
#include "core/widgets/sidebar_item.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace trovel {

namespace {

using ShellLook::css;

constexpr int slideMilliseconds = 220;

QLabel* tabLabel(const QString& text, const QString& style)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("shell_tab_label"));
    label->setStyleSheet(style);
    return label;
}

// Moves and resizes in a straight line. Rows are 48 high and 6 apart, so between neighbours y
// changes by 54, and a share of 0.5 puts the box 27 from the start.
QRectF between(const QRectF& from, const QRectF& to, qreal share)
{
    return {from.x() + (to.x() - from.x()) * share, from.y() + (to.y() - from.y()) * share,
            from.width() + (to.width() - from.width()) * share, from.height() + (to.height() - from.height()) * share};
}

}  // namespace

SidebarTabList::SidebarTabList(const std::vector<ShellTab>& tabs, int selected, Options options, QWidget* parent)
    : QWidget(parent), m_selected(selected), m_slideFrom(options.slideFrom)
{
    // An index out of range is allowed: no row is marked as selected, the fill keeps its defaults
    // and paintEvent draws nothing.
    if (selected >= 0 && selected < int(tabs.size())) {
        const ShellTab& tab = tabs[std::size_t(selected)];
        m_fill.gradient = tab.gradient;
        m_fill.border.width = 0;
        m_fill.radius = SidebarItem::radius;
        m_fill.shadows = {BoxShadow{ShellLook::withOpacity(tab.color, 0.35), {0, 4}, 12}};
    }

    auto* column = new QVBoxLayout(this);
    // The fill is painted by this widget and clipped to it, so its shadow needs these margins
    // around the rows.
    column->setContentsMargins(shadowRoom);
    column->setSpacing(6);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const ShellTab& tab = tabs[i];
        const bool isSelected = int(i) == selected;
        auto* item = new SidebarItem(tab.label, this);
        item->setObjectName(QStringLiteral("shell_tab_%1").arg(i));
        item->setCheckable(true);
        item->setChecked(isSelected);
        if (isSelected) {
            // The parts are made without a parent; adding them to the item's layout makes them its
            // children.
            item->addPart(new IconTile(tab.selectedIcon, AppColors::onPrimary, 22, 32));
            item->addPart(tabLabel(tab.label, QStringLiteral("color: %1; font-size: 14px; font-weight: 700;")
                                                  .arg(css(AppColors::onPrimary))),
                          1);
            if (options.selectedDot) {
                auto* dot = new QWidget;
                dot->setFixedSize(6, 6);
                dot->setAttribute(Qt::WA_StyledBackground);
                dot->setStyleSheet(
                    QStringLiteral("background: %1; border-radius: 3px;").arg(css(AppColors::onPrimary)));
                item->addPart(dot);
            }
        } else {
            item->addPart(new IconTile(tab.icon, tab.color, 20, 32, ShellLook::withOpacity(tab.color, 0.10), 9));
            item->addPart(tabLabel(tab.label, QStringLiteral("color: %1; font-size: 14px; font-weight: 500;")
                                                  .arg(css(AppColors::mainText))),
                          1);
        }
        connect(item, &SidebarItem::clicked, this, [this, i] { Q_EMIT tabSelected(int(i)); });
        column->addWidget(item);
        // Kept in tab order, so that m_selected and m_slideFrom can index this list directly. The
        // list's Qt parentage owns the items, not this vector.
        m_items.push_back(item);
    }
}

void SidebarTabList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Nothing slides when no start row is given, when it equals the selected row or lies past the
    // end, or while an animation is still running.
    if (m_slideFrom < 0 || m_slideFrom == m_selected || m_slideFrom >= int(m_items.size()) || m_animation)
        return;
    // Set before the first paint, so that the fill starts at the old row. Left at its initial 1,
    // it would show at the target first and then jump back.
    m_slide = 0;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(slideMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_slide = value.toReal();
        update();
    });
    // The animation deletes itself at the end, and the QPointer then turns null instead of
    // dangling.
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SidebarTabList::paintEvent(QPaintEvent*)
{
    if (m_selected < 0 || m_selected >= int(m_items.size()))
        return;
    // Row geometry is read at each paint, not stored, so the fill follows the rows when the layout
    // changes, even during a slide. The rows are child widgets and so are drawn over it.
    const QRectF target = m_items[std::size_t(m_selected)]->geometry();
    const bool sliding = m_slide < 1 && m_slideFrom >= 0 && m_slideFrom < int(m_items.size());
    const QRectF box = sliding ? between(m_items[std::size_t(m_slideFrom)]->geometry(), target, m_slide) : target;
    QPainter painter(this);
    paintBoxDecoration(painter, box, m_fill);
}

}  // namespace trovel
