/*
 * Sends a widget a mouse press and then a release at its centre, both handled before tap returns.
 */
#include "tap.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace trovel::soak {

void tap(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The button that changed is still the left one, but the buttons held are now none, as after a
    // real release.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

}  // namespace trovel::soak
