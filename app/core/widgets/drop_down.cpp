/*
 * Lets the base combo box paint itself, then draws an icon-font arrow over the area the style
 * reserves for one. Wheel events are refused here, so they go on to the parent widget.
 */
#include "core/widgets/drop_down.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace trovel {

namespace {
constexpr int arrowSize = 24;
}

void DropDown::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void DropDown::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style is asked for the arrow's area, so the icon follows its geometry.
    const QRect area = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QColor colour = isEnabled() ? AppColors::secondaryText : AppColors::border;
    QPainter painter(this);
    // Half of 24 is taken off the area's centre, which puts the icon's top left corner 12 px left
    // of and above it.
    IconFont::icon(QStringLiteral("arrow_drop_down"), colour, arrowSize)
        .paint(&painter, QRect(QPoint(), QSize(arrowSize, arrowSize)).translated(area.center() - QPoint(arrowSize / 2, arrowSize / 2)));
}

}  // namespace trovel
