/*
 * Paints a checkable button by hand: a pill, an icon centred on it and a label underneath. The
 * checked state decides the pill's fill, which icon is drawn and the label's weight and colour.
 * Painting and sizeHint() take their fonts from the same look, so a change to one has to be
 * matched in the other.
 */
#include "core/widgets/nav_destination.h"

#include "core/theme/app_colors.h"
#include "core/widgets/button_text.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/shell_look.h"
#include "core/widgets/shell_tab.h"

#include <QPainter>

namespace trovel {

namespace {
// From the top these add up to 6 + 32 + 4 = 42, which leaves the label 22 of the fixed height of
// 64.
constexpr int pillTop = 6;
constexpr int pillHeight = 32;
constexpr int glyphSize = 24;
constexpr int labelGap = 4;
}  // namespace

NavDestination::NavDestination(const ShellTab& tab, bool selected, Look look, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(tab.label)
    , m_icon(tab.icon)
    , m_selectedIcon(tab.selectedIcon)
    , m_color(tab.color)
    , m_look(look)
{
    setText(literalButtonText(tab.label));
    setCheckable(true);
    setChecked(selected);
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);  // a click selects without leaving a focus mark
    // Makes Qt repaint when the pointer enters or leaves; paintEvent() reads underMouse() and
    // would otherwise show a stale hover fill.
    setAttribute(Qt::WA_Hover);
    setFont(ShellLook::font(m_look.labelSize, QFont::Medium));
}

QSize NavDestination::sizeHint() const
{
    // Measured in DemiBold, the weight of a selected label, so that selecting the destination does
    // not call for more width.
    const int labelWidth = QFontMetrics(ShellLook::font(m_look.labelSize, QFont::DemiBold)).horizontalAdvance(m_label);
    return {qMax(m_look.indicatorWidth, labelWidth) + 16, height};
}

void NavDestination::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QRectF pill((width() - m_look.indicatorWidth) / 2.0, pillTop, m_look.indicatorWidth, pillHeight);
    QColor fill = Qt::transparent;
    // Selection wins over hover, so a selected pill does not change under the pointer.
    if (selected)
        fill = m_look.indicator;
    else if (underMouse())
        fill = ShellLook::withOpacity(AppColors::mainText, 0.06);
    painter.setPen(hasFocus() ? QPen(ShellLook::withOpacity(AppColors::primary, 0.7), 1.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, pillHeight / 2.0, pillHeight / 2.0);

    // The icon is centred on the pill: its top is 6 + (32 - 24) / 2 = 10.
    const QRect glyph(int(pill.center().x()) - glyphSize / 2, pillTop + (pillHeight - glyphSize) / 2, glyphSize,
                      glyphSize);
    IconFont::icon(selected ? m_selectedIcon : m_icon, selected ? m_color : AppColors::secondaryText, glyphSize)
        .paint(&painter, glyph);

    QFont labelFont = ShellLook::font(m_look.labelSize, selected ? QFont::DemiBold : QFont::Medium);
    painter.setFont(labelFont);
    painter.setPen(selected ? AppColors::mainText : AppColors::secondaryText);
    const QRect labelBox(0, pillTop + pillHeight + labelGap, width(), QFontMetrics(labelFont).height());
    // A label that is too long is shortened with an ellipsis, keeping about 2 pixels free on each
    // side.
    painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop,
                     QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, width() - 4));
}

}  // namespace trovel
