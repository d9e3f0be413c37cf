#include "core/widgets/tappable_card.h"

#include "core/widgets/choose_keys.h"

#include <QMouseEvent>
#include <QPainter>

namespace trovel {

TappableCard::TappableCard(QWidget* parent, BoxDecoration decoration) : CardFrame(parent, std::move(decoration))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    chooseWithKeys(this, [this] { Q_EMIT tapped(); });
}

void TappableCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TappableCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = std::exchange(m_pressed, false);
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton && inside)
        Q_EMIT tapped();
}

void TappableCard::paintEvent(QPaintEvent* event)
{
    CardFrame::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        paintFocusRing(painter, boxRect(), decoration().radius);
    }
}

}  // namespace trovel
