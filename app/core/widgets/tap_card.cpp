/*
 * Turns a left press and release inside the card into one signal.
 */
#include "core/widgets/tap_card.h"

#include <QMouseEvent>

namespace trovel {

TapCard::TapCard(QWidget* parent, BoxDecoration decoration) : CardFrame(parent, std::move(decoration))
{
    setCursor(Qt::PointingHandCursor);
}

void TapCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TapCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, with the press already cleared. The local variable hides the signal's name,
    // hence the explicit this.
    if (tapped)
        Q_EMIT this->tapped();
}

}  // namespace trovel
