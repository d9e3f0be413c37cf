#pragma once

#include "core/session/pending_writes.h"

#include <QPointer>
#include <QWidget>

namespace trovel {

// Keeps action disabled while write is in flight, so it cannot send the write a second time;
// notice, when given, is shown only meanwhile (a line saying the write is being sent).
template <class Draft>
void disableWhileInFlight(QWidget* action, PendingWrite<Draft> write, QWidget* notice = nullptr)
{
    write.followFlight(action, [action, notice = QPointer<QWidget>(notice)](bool inFlight) {
        action->setEnabled(!inFlight);
        if (notice)
            notice->setVisible(inFlight);
    });
}

}  // namespace trovel
