#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace trovel {

// Asks for the draft of a pending write: ask opens its dialog refilled with the kept draft (or
// empty) and answers the draft, or none when cancelled. A cancel drops the kept draft. Answers
// none as well while the write is in flight, or once screen has closed.
template <class Draft, class Ask>
QCoro::Task<std::optional<Draft>> askPending(QWidget* screen, PendingWrite<Draft> pending, Ask ask)
{
    const QPointer<QWidget> self(screen);
    if (pending.inFlight())
        co_return std::nullopt;
    std::optional<Draft> draft = co_await ask(pending.kept());
    if (!Navigator::stillOpen(self))
        co_return std::nullopt;
    if (!draft)
        pending.drop();
    co_return draft;
}

}  // namespace trovel
