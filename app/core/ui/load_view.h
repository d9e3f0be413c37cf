#pragma once

#include "core/theme/app_colors.h"
#include "core/api/api_error.h"
#include "core/async/latest_request.h"
#include "core/errors/error_hooks.h"
#include "core/errors/retry_may_help.h"
#include "core/json/read_error.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

class QProgressBar;

namespace trovel {

// What stands for a load under way while nothing has been read: a spinner in the middle of the
// view, or only the thin bar (a busy button or the screen says it already).
enum class LoadRunning { spinner, bar };

// The parts a view's load shows, given once; the view adopts the widgets.
struct LoadViewParts {
    QString failureKey;            // the failure box's name
    QWidget* content = nullptr;    // what the load fills
    QWidget* empty = nullptr;      // for a load answered with nothing; null for a view never empty
    LoadRunning running = LoadRunning::spinner;
    FailureLook failureLook = {};
    FailureBox::Retry retry = FailureBox::Retry::offered;
    QMargins failureMargins = QMargins(16, 12, 16, 12);
    QString barKey;                // the thin bar's name, when a test or a screen looks for it
    QString spinnerKey;            // the spinner's name, likewise
    QColor barAccent = AppColors::primary;
    QColor barTrack = AppColors::primaryContainer;
    // For a form its load only feeds (the option lists of a record's form): the content stands once
    // the first load has ended, read or failed, and stays through every reload.
    bool contentStandsOnceLoaded = false;
};

// The one piece that owns a view's load life. Only the latest load is shown. While nothing has been read
// a load shows the spinner (or only the bar); a failure shows in the failure box, with "Retry" where a
// retry may help; the empty part shows only for a load answered with nothing and no failure standing;
// otherwise the content. A reload keeps the content on view, its selection, scroll and focus with it:
// the thin bar runs above it, and a failure stands above it. A view whose input changed (another record,
// another range) empties its content first, so nothing read for the old input stays under the new one.
class LoadView : public QWidget {
    Q_OBJECT
public:
    // screen is the screen the view belongs to: a reply that arrives after it closed is dropped.
    LoadView(QWidget* screen, LoadViewParts parts, QWidget* parent = nullptr);

    // Whether there is content to show; by default, whether a load was answered.
    void setHasContent(std::function<bool()> hasContent);
    // What Retry runs: the view's load.
    void onRetry(std::function<QCoro::Task<>()> load);
    // Called after every change of what the view shows, for the screen's counts and actions.
    void onShown(std::function<void()> shown);

    bool isLoading() const { return m_load.isLoading(); }
    // Whether a load has begun: a view that first loads when it is shown refreshes only after that.
    bool hasBegun() const { return m_sawLoadRun; }
    const std::optional<QString>& errorText() const { return m_load.errorText(); }
    bool retryMayHelp() const { return m_load.retryMayHelp(); }
    // Whether the view shows its empty part now, for a screen that also says so elsewhere.
    bool isEmptyShown() const { return m_emptyDue; }
    FailureBox* failureBox() const { return m_failure; }
    QWidget* content() const { return m_content; }

    // For a view with words of its own for the failures that are not the server's refusals: such a
    // failure, a reply that cannot be read included, is printed after consoleLead and shown as
    // shownLead followed by its text, and is not thrown on.
    void wordUnexpected(QString consoleLead, QString shownLead)
    {
        m_load.wordUnexpected(std::move(consoleLead), std::move(shownLead));
    }
    // Every failure of this view is shown as lead followed by its text.
    void leadFailuresWith(QString lead) { m_load.leadFailuresWith(std::move(lead)); }

    // A load with one reply: apply takes the value when this is still the latest load and the screen
    // is open. Answers whether it was applied.
    template <class T, class Apply>
    QCoro::Task<bool> load(QCoro::Task<T> reply, Apply apply)
    {
        return m_load.load(std::move(reply), answered(std::move(apply)));
    }

    // A load of several steps: begin, then settle each reply; isLatest before showing anything between.
    quint64 begin() { return m_load.begin(); }
    bool isLatest(quint64 request) const { return m_load.isLatest(request); }
    template <class T, class Apply>
    QCoro::Task<bool> settle(quint64 request, QCoro::Task<T> reply, Apply apply)
    {
        return m_load.settle(request, std::move(reply), answered(std::move(apply)));
    }

    // Shows the state again after the content changed outside a load.
    void refresh() { showState(); }

private:
    // The loads of the view: whether one is under way and the text of the last failure. Only the
    // reply to the latest load is shown, and only while the screen is still open, so the loading
    // flag ends with the latest load. Every failure ends the load as the view's failure, a reply that
    // cannot be read included; a failure that is neither an ApiError nor a ReadError is also thrown
    // on to the caller.
    class Latest {
    public:
        // show puts the screen's state on view; it runs as a load begins and as its reply is shown.
        Latest(QWidget* screen, std::function<void()> show) : m_screen(screen), m_show(std::move(show)) {}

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

    template <class Apply>
    auto answered(Apply apply)
    {
        return [this, apply = std::move(apply)](auto value) mutable {
            m_answered = true;
            apply(std::move(value));
        };
    }

    void showState();

    QWidget* m_content;
    QWidget* m_empty;
    QWidget* m_spinner = nullptr;
    QWidget* m_failurePlace;
    FailureBox* m_failure;
    QProgressBar* m_bar;
    std::function<bool()> m_hasContent;
    std::function<void()> m_shown;
    bool m_answered = false;
    bool m_emptyDue = false;
    bool m_standsOnceLoaded;
    bool m_sawLoadRun = false;
    bool m_loadEnded = false;
    Latest m_load;
};

// The reload of a view after a write the server took. When that reload fails, what the view shows
// was read before the write and no longer stands for the record: forget takes it off view (the
// screen drops its record, so that the view has no content), and the view shows the failure alone,
// with Retry. A reload that succeeds, or gives way to a later load, forgets nothing.
std::function<QCoro::Task<>()> reloadAfterWrite(LoadView* view, std::function<QCoro::Task<>()> load,
                                                std::function<void()> forget);

}  // namespace trovel
