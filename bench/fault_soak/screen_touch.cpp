/*
 * Presses widgets by sending them mouse events directly, and finds the buttons to press by object
 * name.
 */
#include "screen_touch.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <stdexcept>

namespace trovel::soak {

void tap(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // sendEvent returns only after the widget has handled the event, so the press is complete
    // before the release. The release reports no button still held.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

QAbstractButton* shownButton(const QWidget* root, const QString& key)
{
    auto* button = root->findChild<QAbstractButton*>(key);
    // isVisible is also false when a parent is hidden, so a button on a closed screen is not
    // found.
    if (!button || !button->isVisible() || !button->isEnabled())
        throw std::runtime_error(qPrintable(QStringLiteral("the counter shows no \"%1\" to press").arg(key)));
    return button;
}

}  // namespace trovel::soak
