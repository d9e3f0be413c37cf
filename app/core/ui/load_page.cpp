#include "core/ui/load_page.h"

#include "core/ui/latest_load.h"
#include "core/widgets/error_box.h"

#include <QPushButton>
#include <QStackedWidget>

namespace trovel {

void showLoadPage(QStackedWidget* stack, const LoadPages& pages, ErrorBox* error, const LatestLoad& load,
                  bool hasContent)
{
    const std::optional<QString>& failure = load.errorText();
    error->setMessage(failure.value_or(QString()));
    if (QPushButton* retry = error->retryButton())
        retry->setVisible(load.retryMayHelp());
    if (load.isLoading())
        stack->setCurrentIndex(pages.spinner);
    else if (failure)
        stack->setCurrentIndex(pages.error);
    else if (!hasContent && pages.empty >= 0)
        stack->setCurrentIndex(pages.empty);
    else
        stack->setCurrentIndex(hasContent ? pages.content : pages.spinner);
}

}  // namespace trovel
