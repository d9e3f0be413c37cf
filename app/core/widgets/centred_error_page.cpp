/*
 * Builds an error page whose box has no message yet, and appends it to the stack without making a
 * choice of current page.
 */
#include "core/widgets/centred_error_page.h"

#include "core/widgets/error_box.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

ErrorBox* addCentredErrorPage(QStackedWidget* stack, const QString& key)
{
    auto* page = new QWidget(stack);
    auto* centre = new QVBoxLayout(page);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* error = new ErrorBox(QString(), ErrorBox::Retry::offered, page);
    error->setObjectName(key);
    // Equal stretches above and below share the spare height.
    centre->addStretch(1);
    centre->addWidget(error, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    stack->addWidget(page);
    return error;
}

}  // namespace trovel
