#pragma once

#include "core/api/api_error.h"
#include "core/async/latest_request.h"
#include "core/errors/error_hooks.h"
#include "core/errors/retry_may_help.h"
#include "core/json/read_error.h"
#include "core/ui/navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace trovel {

// The loads or searches of one screen: whether one is under way and the text of the last
// failure. Only the reply to the latest load is shown, and only while the screen is still open,
// so the loading flag ends with the latest load. Every failure ends the load as the screen's
// error state, a reply that cannot be read included; a failure that is neither an ApiError nor
// a ReadError is also thrown on to the caller.
class LatestLoad {
public:
    // show puts the screen's state on view; it runs as a load begins and as its reply is shown.
    LatestLoad(QWidget* screen, std::function<void()> show) : m_screen(screen), m_show(std::move(show)) {}

    bool isLoading() const { return m_loading; }
    const std::optional<QString>& errorText() const { return m_errorText; }
    // Whether a failure is on show that a second try may end (see trovel::retryMayHelp).
    bool retryMayHelp() const { return m_errorText && m_retryMayHelp; }

    // For a screen with words of its own for the failures that are not the server's refusals: such a
    // failure, a reply that cannot be read included, is printed to the console after consoleLead
    // and shown as shownLead followed by its text, and is not thrown on.
    void wordUnexpected(QString consoleLead, QString shownLead)
    {
        m_unexpectedWording = UnexpectedWording{std::move(consoleLead), std::move(shownLead)};
    }

    // Every failure of this load is shown as lead followed by its text.
    void leadFailuresWith(QString lead) { m_failureLead = std::move(lead); }

    // Marks a load under way with no failure and shows it; hold the number for settle.
    quint64 begin()
    {
        const quint64 request = m_latest.begin();
        m_loading = true;
        m_errorText.reset();
        m_show();
        return request;
    }

    // Whether request is still the latest load: a later step of a load checks this before it shows anything.
    bool isLatest(quint64 request) const { return m_latest.isLatest(request); }

    // Awaits the reply to the load begun as request. When it is the latest and the screen is
    // still open, the load ends: a value goes to apply, a failure's text becomes the error, and
    // the state is shown. Answers whether a value was applied.
    template <class T, class Apply>
    QCoro::Task<bool> settle(quint64 request, QCoro::Task<T> reply, Apply apply)
    {
        // This object goes with its screen: what is needed of it is copied before the wait, and
        // nothing else of it is touched before the screen is known open.
        const QPointer<QWidget> screen(m_screen);
        const std::optional<UnexpectedWording> wording = m_unexpectedWording;
        const QString lead = m_failureLead;
        std::optional<T> found;
        std::optional<QString> failedWith;
        bool retry = false;
        std::exception_ptr unexpected;
        try {
            found = co_await std::move(reply);
        } catch (const ApiError& error) {
            failedWith = error.message();
            retry = trovel::retryMayHelp(std::current_exception());
        } catch (const ReadError& error) {
            failedWith = QString::fromUtf8(error.what());
            retry = trovel::retryMayHelp(std::current_exception());
            if (wording)
                unexpected = std::current_exception();
        } catch (...) {
            unexpected = std::current_exception();
            failedWith = trovel::errorText(unexpected);
            retry = trovel::retryMayHelp(unexpected);
        }
        if (unexpected && wording) {
            printFailure(wording->consoleLead, unexpected);
            failedWith = wording->shownLead + trovel::errorText(unexpected);
            unexpected = nullptr;
        }
        if (failedWith)
            failedWith = lead + *failedWith;
        bool applied = false;
        if (Navigator::stillOpen(screen) && m_latest.isLatest(request)) {
            m_loading = false;
            if (found) {
                apply(std::move(*found));
                applied = true;
            }
            m_errorText = failedWith;
            m_retryMayHelp = retry;
            m_show();
        }
        if (unexpected)
            std::rethrow_exception(unexpected);
        co_return applied;
    }

    // begin and settle in one, for a load with one reply.
    template <class T, class Apply>
    QCoro::Task<bool> load(QCoro::Task<T> reply, Apply apply)
    {
        const quint64 request = begin();
        co_return co_await settle(request, std::move(reply), std::move(apply));
    }

private:
    struct UnexpectedWording {
        QString consoleLead;
        QString shownLead;
    };

    QWidget* m_screen;
    std::function<void()> m_show;
    LatestRequest m_latest;
    bool m_loading = false;
    std::optional<QString> m_errorText;
    bool m_retryMayHelp = false;
    std::optional<UnexpectedWording> m_unexpectedWording;
    QString m_failureLead;
};

}  // namespace trovel
