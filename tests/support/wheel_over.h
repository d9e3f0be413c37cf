#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace trovel::test {

// One wheel step down over the middle of widget. Answers whether the widget took it; one that
// leaves it lets the window system pass it on to what scrolls around the widget.
inline bool wheelOver(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    return wheel.isAccepted();
}

}  // namespace trovel::test
