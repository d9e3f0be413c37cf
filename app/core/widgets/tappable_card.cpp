/*
 * Adds tapping by mouse or keyboard to a card, together with a focus ring. A mouse tap needs a
 * left press remembered in m_pressed and a left release inside; a choose key taps at once. Both
 * routes end in the same signal.
 */
#include "core/widgets/tappable_card.h"

#include "core/widgets/choose_keys.h"

#include <QMouseEvent>
#include <QPainter>

namespace trovel {

TappableCard::TappableCard(QWidget* parent, BoxDecoration decoration) : CardFrame(parent, std::move(decoration))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void TappableCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TappableCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Reads and clears the press in one step, so a release outside the card cannot leave it set
    // for a later one.
    const bool wasPressed = std::exchange(m_pressed, false);
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton && inside)
        Q_EMIT tapped();
}

void TappableCard::keyPressEvent(QKeyEvent* event)
{
    // Holding the key down taps once, since its repeats are not taken here.
    if (isChooseKey(*event) && !event->isAutoRepeat()) {
        Q_EMIT tapped();
        return;
    }
    // Keys that do not move the focus go on to the base class.
    if (!moveFocusWithinList(this, *event))
        CardFrame::keyPressEvent(event);
}

void TappableCard::paintEvent(QPaintEvent* event)
{
    // The card is drawn first so that the ring lies on top of it.
    CardFrame::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        paintFocusRing(painter, boxRect(), decoration().radius);
    }
}

void TappableCard::focusInEvent(QFocusEvent* event)
{
    CardFrame::focusInEvent(event);
    update();
}

void TappableCard::focusOutEvent(QFocusEvent* event)
{
    CardFrame::focusOutEvent(event);
    update();
}

}  // namespace trovel
