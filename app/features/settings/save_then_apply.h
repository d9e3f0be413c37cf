#pragma once

#include "core/ui/apply_change.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/sent_write.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <source_location>
#include <utility>

namespace trovel {

// One save of the store settings: a refusal shown; the stored value of the reply put in place,
// then done; a reply that could not be read is a save all the same, so done and the part read
// again (the reply is printed with the save that sent it). Nothing is shown once part has closed.
template <class T>
QCoro::Task<> saveThenApply(QWidget* part, QCoro::Task<T> write, QString done, std::function<void(T)> apply,
                            Reload reload, std::source_location where = std::source_location::current())
{
    const QPointer<QWidget> self(part);
    SentWrite<T> sent = co_await sendWrite(std::move(write), where);
    if (!Navigator::stillOpen(self))
        co_return;
    if (!sent.taken()) {
        showMessageBar(sent.refusal->message());
        co_return;
    }
    if (sent.reply) {
        apply(std::move(*sent.reply));
        showMessageBar(done);
        co_return;
    }
    co_await reportThenReload(done, reload);
}

}  // namespace trovel
