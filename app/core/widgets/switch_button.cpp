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
    if (m_onClick == OnClick::toggles)
        QAbstractButton::nextCheckState();
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? AppColors::primary : AppColors::border);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = height() - 4.0;
    const qreal x = isChecked() ? width() - knob - 2 : 2;
    painter.setBrush(AppColors::surface);
    painter.setPen(QPen(AppColors::border, 1));
    painter.drawEllipse(QRectF(x, 2, knob, knob));
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), height() / 2.0);
}

}  // namespace trovel
