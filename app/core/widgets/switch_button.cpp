/*
 * Implements a painted switch on top of QAbstractButton, which handles clicks and keys. The click
 * mode decides whether a click changes the checked state, and painting reads that state. The
 * drawing itself is a free function that needs no widget.
 */
#include "core/widgets/switch_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/choose_keys.h"

#include <QPainter>

namespace trovel {

SwitchButton::SwitchButton(QWidget* parent, OnClick onClick) : QAbstractButton(parent), m_onClick(onClick)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

void SwitchButton::nextCheckState()
{
    // Qt calls this during a click, before clicked() is sent. Doing nothing keeps the checked
    // state, yet clicked() still follows.
    if (m_onClick == OnClick::toggles)
        QAbstractButton::nextCheckState();
}

void SwitchButton::setOnColor(const QColor& color)
{
    m_onColor = color;
    update();
}

void paintSwitch(QPainter& painter, const QRectF& box, bool on, const QColor& onColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = box.adjusted(1, 3, -1, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? (onColor.isValid() ? onColor : AppColors::primary) : AppColors::border);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // In a 44 by 24 box the knob is 20 wide; its left edge is at 2 when off and at 44 - 20 - 2 =
    // 22 when on.
    const qreal knob = box.height() - 4.0;
    const qreal x = on ? box.right() - knob - 2 : box.left() + 2;
    painter.setBrush(AppColors::surface);
    painter.setPen(QPen(AppColors::border, 1));
    painter.drawEllipse(QRectF(x, box.top() + 2, knob, knob));
    painter.restore();
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSwitch(painter, QRectF(rect()), isChecked(), m_onColor);
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), height() / 2.0);
}

}  // namespace trovel
