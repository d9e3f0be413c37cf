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

// The same decision for a view that keeps what it read on view under a running load and its
// failure: running shows while a load runs, failure (a box of its own above the content) while
// one stands. Answers whether the empty state is due: a load answered with nothing, and no
// failure standing.
bool showLoadAboveContent(QWidget* running, ErrorBox* failure, const LatestLoad& load, bool hasContent);

}  // namespace trovel
