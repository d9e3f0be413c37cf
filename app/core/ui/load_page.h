#pragma once

class QStackedWidget;
class QWidget;
class QString;

namespace trovel {

class ErrorBox;
class LatestLoad;

// What shows a view's failed load: its message, with Retry while a retry may help.
class LoadFailureView {
public:
    virtual void showFailure(const QString& message, bool retryMayHelp) = 0;

protected:
    ~LoadFailureView() = default;
};

// The pages of a view that loads, by their place in its stack; empty is -1 for a view that is
// never empty once loaded.
struct LoadPages {
    int spinner;
    int error;
    int empty;
    int content;
};

// Shows what a view that loads, and is not a searched list, shows for its latest load: the
// spinner while it runs, its failure in error (with Retry while a retry may help) and never the
// empty page under a failure, the empty page for an answered empty load, else the content.
void showLoadPage(QStackedWidget* stack, const LoadPages& pages, LoadFailureView* failure, const LatestLoad& load,
                  bool hasContent);

// The parts of a view that shows its load in place, within a page, a card or a form, rather than
// as pages of its own. Any may be null: a view whose busy button or page says that a load runs,
// whose page shows its failure, that is never empty, or that shows its content itself.
struct LoadParts {
    QWidget* running = nullptr;
    QWidget* failure = nullptr;  // the widget of the failure view
    QWidget* empty = nullptr;
    QWidget* content = nullptr;
    // Whether what was read stays on view under a running load and under a failure, with their
    // indicator and box above it; otherwise the indicator stands in for content not yet read, and
    // a failure replaces the content.
    bool contentStays = false;
};

// The same decision for a view's parts: the failure while one stands (its message, and Retry
// while a retry may help), the running indicator while a load runs, the empty part only for a
// load answered with nothing and no failure standing, the content once there is some. Answers
// whether the empty state is due, for a view that shows it elsewhere.
bool showLoadParts(const LoadParts& parts, LoadFailureView* failureView, const LatestLoad& load, bool hasContent);

// showLoadParts for a view that keeps what it read on view under a running load and its failure:
// running shows while a load runs, failure (a box of its own above the content) while one stands.
bool showLoadAboveContent(QWidget* running, ErrorBox* failure, const LatestLoad& load, bool hasContent);

}  // namespace trovel
