#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/apply_change.h"
#include "core/ui/ask_pending.h"
#include "core/ui/kept_send.h"
#include "core/ui/navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <source_location>

namespace trovel {

// Creates a record from a kept draft: ask opens the dialog refilled with the draft kept from a
// failed sending (Cancel drops it), post sends the answer under the draft's repeat key. A
// refusal shows its message and keeps the draft for the next try. A write the server took is
// done even when its reply cannot be read: the draft is dropped, doneText in a message bar and
// the reload; the read failure is only printed.
template <class Draft, class Ask, class Post>
QCoro::Task<> createFromPending(QWidget* screen, PendingWrite<Draft> pending, Ask ask, Post post,
                                std::function<QString(const Draft&)> doneText, Reload reload,
                                std::source_location where = std::source_location::current())
{
    const QPointer<QWidget> self(screen);
    const std::optional<Draft> draft = co_await askPending(screen, pending, ask);
    if (!draft)
        co_return;
    std::optional<PendingSend> sending = pending.send(*draft);
    if (!sending)
        co_return;
    auto write = post(*draft, sending->key());
    auto kept = sendKept(screen, std::move(*sending), std::move(write), where);
    const auto sent = co_await std::move(kept);
    if (!sent || !Navigator::stillOpen(self))
        co_return;
    const QString done = doneText(*draft);
    co_await reportThenReload(done, reload);
}

}  // namespace trovel
