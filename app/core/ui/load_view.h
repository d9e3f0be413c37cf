#pragma once

#include "core/theme/app_colors.h"
#include "core/ui/latest_load.h"
#include "core/widgets/failure_box.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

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
    const std::optional<QString>& errorText() const { return m_load.errorText(); }
    bool retryMayHelp() const { return m_load.retryMayHelp(); }
    // Whether the view shows its empty part now, for a screen that also says so elsewhere.
    bool isEmptyShown() const { return m_emptyDue; }
    FailureBox* failureBox() const { return m_failure; }
    QWidget* content() const { return m_content; }

    // See LatestLoad.
    void wordUnexpected(QString consoleLead, QString shownLead)
    {
        m_load.wordUnexpected(std::move(consoleLead), std::move(shownLead));
    }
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
    LatestLoad m_load;
};

}  // namespace trovel
