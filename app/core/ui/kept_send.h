#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/sent_write.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <source_location>
#include <utility>

namespace trovel {

// Sends a kept draft's write under its sending. A refusal is shown on screen and answers
// nothing, the draft kept for the next try; a write the server took drops the draft, and its
// outcome is answered (a reply that could not be read included, printed with where).
template <class T>
QCoro::Task<std::optional<SentWrite<T>>> sendKept(QWidget* screen, PendingSend sending, QCoro::Task<T> write,
                                                  std::source_location where = std::source_location::current())
{
    const QPointer<QWidget> self(screen);
    SentWrite<T> sent = co_await sendWrite(std::move(write), where);
    if (!sent.taken()) {
        if (Navigator::stillOpen(self))
            showMessageBar(sent.refusal->message());
        co_return std::nullopt;
    }
    sending.succeeded();
    co_return sent;
}

// Posts a document under its sending while busy holds the screen's post state on. The draft is
// dropped once the server took it, and the sending lands before the state is shown again, so the
// post reads as settled. The outcome, a refusal included, is the caller's to show.
template <class T>
QCoro::Task<SentWrite<T>> postKeptWhileBusy(QWidget* screen, bool& busy, std::function<void()> show,
                                            PendingSend sending, QCoro::Task<T> write,
                                            std::source_location where = std::source_location::current())
{
    const BusyFlagScope posting(screen, busy, std::move(show));
    PendingSend held(std::move(sending));
    SentWrite<T> sent = co_await sendWrite(std::move(write), where);
    if (sent.taken())
        held.succeeded();
    co_return sent;
}

}  // namespace trovel
