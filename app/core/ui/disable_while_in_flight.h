#pragma once

#include "core/session/pending_writes.h"

#include <QWidget>

namespace trovel {

// Keeps action disabled while write is in flight, so it cannot send the write a second time.
template <class Draft>
void disableWhileInFlight(QWidget* action, PendingWrite<Draft> write)
{
    const auto show = [action, write] { action->setEnabled(!write.inFlight()); };
    if (PendingWrites* store = write.store())
        QObject::connect(store, &PendingWrites::changed, action, show);
    show();
}

}  // namespace trovel
