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
    if (load.isLoading())
        stack->setCurrentIndex(pages.spinner);
    else if (failure)
        stack->setCurrentIndex(pages.error);
    else if (!hasContent && pages.empty >= 0)
        stack->setCurrentIndex(pages.empty);
    else
        stack->setCurrentIndex(hasContent ? pages.content : pages.spinner);
}

bool showLoadAboveContent(QWidget* running, ErrorBox* failure, const LatestLoad& load, bool hasContent)
{
    const std::optional<QString>& failed = load.errorText();
    failure->showFailure(failed.value_or(QString()), load.retryMayHelp());
    running->setVisible(load.isLoading());
    failure->setVisible(failed.has_value());
    return !hasContent && !load.isLoading() && !failed;
}

}  // namespace trovel
