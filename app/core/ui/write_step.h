#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/sent_write.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>

namespace trovel {

// What a screen does once the server took a change: read its data again.
using Reload = std::function<QCoro::Task<>()>;

// Where a write's refusal shows.
enum class RefusalShown {
    inMessageBar,  // the server's message in a message bar
    byScreen,      // nowhere: the screen shows the outcome's refusal where its form shows errors
};

// What differs between one screen's write and another's.
template <class T>
struct WriteOptions {
    using Reply = typename SentWrite<T>::Reply;

    // The report of a write the server took, in a message bar; none when empty.
    QString done = {};
    // The report from the reply, for a write whose report names what the server made; reply is
    // null when the body could not be read. Wins over done.
    std::function<QString(const Reply* reply)> reportFor = {};
    // Read again once the server took the write; its failure is the load's to show.
    Reload reload = {};
    RefusalShown refusal = RefusalShown::inMessageBar;
    // The kept draft's sending: the key the write goes under and the draft held in flight, so what
    // would send it again stays disabled; dropped once the server took it.
    std::optional<PendingSend> sending = std::nullopt;
    // A flag the screen shows as busy for as long as the write and its reload run, and what shows it.
    bool* busy = nullptr;
    std::function<void()> showBusy = {};
};

// Prints a reload's failure after a write the server took: an error bar would replace the write's
// report and invite the same write again.
void printReloadFailure(const std::exception_ptr& error);

// The one write step. Awaits write, sent from screen; a write the server took drops its kept draft,
// then, while screen is open, shows its report and reloads. A 2xx whose body cannot be read is a write
// taken all the same: the read failure is printed with where the write was sent from, never shown. A
// refusal keeps the draft for the next try and shows as options.refusal says. Answers the outcome.
template <class T>
QCoro::Task<SentWrite<T>> runWrite(QWidget* screen, QCoro::Task<T> write, WriteOptions<T> options = {},
                                   std::source_location where = std::source_location::current())
{
    const QPointer<QWidget> self(screen);
    // A local, not the parameter: it lands as this step returns, so a caller that reacts to a refusal
    // finds the draft out of flight.
    std::optional<PendingSend> sending;
    if (options.sending) {
        sending.emplace(std::move(*options.sending));
        options.sending.reset();
    }
    std::optional<BusyFlagScope> busy;
    if (options.busy)
        busy.emplace(screen, *options.busy, options.showBusy);
    SentWrite<T> sent;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(write);
            sent.reply.emplace();
        } else {
            sent.reply = co_await std::move(write);
        }
    } catch (const ApiError& error) {
        sent.refusal = error;
    } catch (const ReadError&) {
        sent.unreadable = std::current_exception();
        printUnreadableReply(writeSite(where), sent.unreadable);
    }
    if (!sent.taken()) {
        sending.reset();
        if (options.refusal == RefusalShown::inMessageBar && Navigator::stillOpen(self))
            showMessageBar(sent.refusal->message());
        co_return sent;
    }
    // The sending lands first, so what shows the busy state reads the write as settled; the busy
    // state lasts until the reload has shown what the write changed.
    if (sending)
        sending->succeeded();
    if (!Navigator::stillOpen(self))
        co_return sent;
    const QString report = options.reportFor ? options.reportFor(sent.reply ? &*sent.reply : nullptr) : options.done;
    if (!report.isEmpty())
        showMessageBar(report);
    if (options.reload) {
        try {
            co_await options.reload();
        } catch (...) {
            printReloadFailure(std::current_exception());
        }
    }
    co_return sent;
}

// A write of a draft asked for in a dialog: ask opens it refilled with the draft kept from a failed
// sending (its Cancel drops that draft), post sends the answer under the draft's repeat key, and
// runWrite does the rest. options is a WriteOptions<T>, or what makes one from the draft, for a report
// that names what was sent. Answers none when the dialog was cancelled, the write is already in flight
// or the screen closed; else the outcome.
template <class Draft, class Ask, class Post, class Options,
          class T = typename std::invoke_result_t<Post, const Draft&, QString>::value_type>
QCoro::Task<std::optional<SentWrite<T>>> askThenWrite(QWidget* screen, PendingWrite<Draft> pending, Ask ask, Post post,
                                                      Options options,
                                                      std::source_location where = std::source_location::current())
{
    const QPointer<QWidget> self(screen);
    if (pending.inFlight())
        co_return std::nullopt;
    const std::optional<Draft> draft = co_await ask(pending.kept());
    if (!Navigator::stillOpen(self))
        co_return std::nullopt;
    if (!draft) {
        pending.drop();
        co_return std::nullopt;
    }
    WriteOptions<T> chosen = [&] {
        if constexpr (std::is_invocable_v<Options, const Draft&>)
            return WriteOptions<T>(options(*draft));
        else
            return WriteOptions<T>(std::move(options));
    }();
    std::optional<PendingSend> sending = pending.send(*draft);
    if (!sending)
        co_return std::nullopt;
    chosen.sending.emplace(std::move(*sending));
    QCoro::Task<T> write = post(*draft, chosen.sending->key());
    co_return co_await runWrite(screen, std::move(write), std::move(chosen), where);
}

}  // namespace trovel
