/*
 * Stacks a thin bar, a failure box, an optional spinner, an optional empty part and the content in
 * one column, and works out which of them are visible. The load calls back into showState as it
 * begins and as its latest reply lands, so one decision covers every state. After a write, a
 * wrapper reloads the view and, when that ends in a failure, drops the outdated content and shows
 * the state again.
 */
#include "core/ui/load_view.h"

#include "core/async/detach.h"
#include "core/widgets/spinner.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace trovel {

LoadView::LoadView(QWidget* screen, LoadViewParts parts, QWidget* parent)
    : QWidget(parent)
    , m_content(parts.content)
    , m_empty(parts.empty)
    , m_standsOnceLoaded(parts.contentStandsOnceLoaded)
    , m_load(screen, [this] { showState(); })
{
    m_bar = new QProgressBar(this);
    if (!parts.barKey.isEmpty())
        m_bar->setObjectName(parts.barKey);
    // Equal bounds make the bar a busy indicator with no percentage.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(2);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                        "QProgressBar::chunk { background: %2; }")
                             .arg(parts.barTrack.name(), parts.barAccent.name()));

    // The margins belong to the hidden part, so no gap stays while there is no failure.
    m_failurePlace = new QWidget(this);
    m_failure = new FailureBox(parts.failureKey, parts.retry, parts.failureLook, m_failurePlace);
    auto* failureLayout = new QVBoxLayout(m_failurePlace);
    failureLayout->setContentsMargins(parts.failureMargins);
    failureLayout->addWidget(m_failure);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_failurePlace);
    if (parts.running == LoadRunning::spinner) {
        m_spinner = new CentredSpinner(this);
        if (!parts.spinnerKey.isEmpty())
            m_spinner->setObjectName(parts.spinnerKey);
        layout->addWidget(m_spinner, 1);
    }
    if (m_empty) {
        m_empty->setParent(this);
        layout->addWidget(m_empty, 1);
    }
    m_content->setParent(this);
    layout->addWidget(m_content, 1);
    // What is left below a failure with nothing read, so the box stands at the top.
    layout->addStretch(0);
    // Runs once all the parts exist; with no load begun, this leaves the content on view and the
    // bar, spinner and failure hidden.
    showState();
}

namespace {

// The arguments are taken by value because the coroutine still needs them after the wait, when the
// caller's own may be gone.
QCoro::Task<> reloadForgettingOnFailure(QPointer<LoadView> view, std::function<QCoro::Task<>()> load,
                                        std::function<void()> forget)
{
    co_await load();
    // A view deleted during the wait reads as null, and a later load still running is left to
    // decide what the view shows.
    if (view && Navigator::stillOpen(view) && !view->isLoading() && view->errorText()) {
        forget();
        view->refresh();
    }
}

}  // namespace

std::function<QCoro::Task<>()> reloadAfterWrite(LoadView* view, std::function<QCoro::Task<>()> load,
                                                std::function<void()> forget)
{
    return [view = QPointer<LoadView>(view), load = std::move(load), forget = std::move(forget)] {
        return reloadForgettingOnFailure(view, load, forget);
    };
}

void LoadView::setHasContent(std::function<bool()> hasContent)
{
    m_hasContent = std::move(hasContent);
    showState();
}

void LoadView::onRetry(std::function<QCoro::Task<>()> load)
{
    connect(m_failure, &FailureBox::retryClicked, this, [load = std::move(load)] { detach(load()); });
}

void LoadView::onShown(std::function<void()> shown)
{
    m_shown = std::move(shown);
}

void LoadView::showState()
{
    const bool running = m_load.isLoading();
    const bool failed = m_load.errorText().has_value();
    // The constructor's call leaves both flags false; the call from begin sets m_sawLoadRun, and
    // the first one after it with no load running sets m_loadEnded, which then stays set.
    m_loadEnded = m_loadEnded || (m_sawLoadRun && !running);
    m_sawLoadRun = m_sawLoadRun || running;
    const bool hasContent =
        (m_hasContent ? m_hasContent() : m_answered) || (m_standsOnceLoaded && m_loadEnded);
    // Needs m_answered, so a view that has not loaded yet does not count as empty. Without a
    // function from setHasContent an answered view has content, so this stays false.
    m_emptyDue = !hasContent && !running && !failed && m_answered;
    m_failure->showFailure(m_load.errorText().value_or(QString()), m_load.retryMayHelp());
    m_failurePlace->setVisible(failed);
    const bool spinnerShown = m_spinner && running && !hasContent;
    if (m_spinner)
        m_spinner->setVisible(spinnerShown);
    m_bar->setVisible(running && !spinnerShown);
    const bool emptyShown = m_empty && m_emptyDue;
    if (m_empty)
        m_empty->setVisible(emptyShown);
    // Nothing read stands under a failure; what was read stays under a reload and its failure.
    m_content->setVisible(!spinnerShown && !emptyShown && (hasContent || !failed));
    if (m_shown)
        m_shown();
}

}  // namespace trovel
