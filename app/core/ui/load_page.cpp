/*
 * Turns a load's state and whether there is content into what a view shows, keeping no state of
 * its own. One function picks a single page of a stack, while the others show and hide parts in
 * place, where a failure and the content can stand together.
 */
#include "core/ui/load_page.h"

#include "core/ui/latest_load.h"
#include "core/widgets/error_box.h"

#include <QStackedWidget>
#include <QWidget>

namespace trovel {

void showLoadPage(QStackedWidget* stack, const LoadPages& pages, LoadFailureView* failureView,
                  const LatestLoad& load, bool hasContent)
{
    const std::optional<QString>& failure = load.errorText();
    failureView->showFailure(failure.value_or(QString()), load.retryMayHelp());
    // Loading comes first, so a reload covers content with the spinner; with no load, failure or
    // content, a view whose empty is -1 shows the spinner too.
    if (load.isLoading())
        stack->setCurrentIndex(pages.spinner);
    else if (failure)
        stack->setCurrentIndex(pages.error);
    else if (!hasContent && pages.empty >= 0)
        stack->setCurrentIndex(pages.empty);
    else
        stack->setCurrentIndex(hasContent ? pages.content : pages.spinner);
}

bool showLoadParts(const LoadParts& parts, LoadFailureView* failureView, const LatestLoad& load, bool hasContent)
{
    const bool running = load.isLoading();
    const bool failed = load.errorText().has_value();
    const bool emptyDue = !hasContent && !running && !failed;
    if (failureView)
        failureView->showFailure(load.errorText().value_or(QString()), load.retryMayHelp());
    const auto show = [](QWidget* part, bool shown) {
        if (part)
            part->setVisible(shown);
    };
    show(parts.failure, failed);
    show(parts.running, running && (parts.contentStays || !hasContent));
    show(parts.empty, emptyDue);
    // After a failed reload, content already read stays beside the failure with contentStays and
    // gives way to it without.
    show(parts.content, hasContent && (parts.contentStays || !failed));
    return emptyDue;
}

bool showLoadAboveContent(QWidget* running, ErrorBox* failure, const LatestLoad& load, bool hasContent)
{
    return showLoadParts({running, failure, nullptr, nullptr, true}, failure, load, hasContent);
}

}  // namespace trovel
