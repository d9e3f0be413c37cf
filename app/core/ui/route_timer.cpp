#include "core/ui/route_timer.h"

#include "core/ui/navigator.h"

#include <QPointer>
#include <QTimer>

namespace trovel {

void runWhileOpen(QTimer* timer, QWidget* route, int delayMs, std::function<void()> fire)
{
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5% early, and the delay is a promise: never before delayMs.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(delayMs);
    QObject::connect(timer, &QTimer::timeout, route, [route, fire = std::move(fire)] {
        if (Navigator::stillOpen(route))
            fire();
    });
}

}  // namespace trovel
