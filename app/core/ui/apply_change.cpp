/*
 * Turns the outcome of a sent write into what the person sees: a refusal goes to a message bar, a
 * success to reportThenReload.
 */
#include "core/ui/apply_change.h"

#include "core/api/api_error.h"
#include "core/errors/error_hooks.h"
#include "core/theme/app_colors.h"
#include "core/ui/dialogs.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/sent_write.h"

#include <QPointer>
#include <QWidget>

namespace trovel {

QCoro::Task<> reportThenReload(QString doneText, Reload reload)
{
    if (!doneText.isEmpty())
        showMessageBar(doneText);
    try {
        co_await reload();
    } catch (...) {
        // The error bar would replace the report and invite the write again.
        printUncaughtError(std::current_exception());
    }
}

QCoro::Task<bool> applyChange(QWidget* screen, QCoro::Task<> write, Reload reload, QString doneText,
                              std::source_location where)
{
    // Taken before the await, since the screen can be destroyed while the write is under way.
    QPointer<QWidget> self(screen);
    const SentWrite<void> sent = co_await sendWrite(std::move(write), where);
    if (!sent.taken()) {
        if (Navigator::stillOpen(self))
            showMessageBar(sent.refusal->message());
        co_return false;
    }
    if (Navigator::stillOpen(self))
        co_await reportThenReload(std::move(doneText), std::move(reload));
    // Reached with the screen closed as well: the answer tells of the write, not of the report or
    // the reload.
    co_return true;
}

}  // namespace trovel
