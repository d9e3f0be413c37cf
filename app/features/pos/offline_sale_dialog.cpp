/*
 * Tells the cashier that a sale was queued without a connection, with the estimated total when one
 * is known. The text is built apart from the dialog, so it can be had without opening a window.
 */
#include "features/pos/offline_sale_dialog.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

// Each paragraph but the last brings its own blank line, so leaving out the estimate leaves no gap
// behind.
QString offlineSaleText(const std::optional<Decimal>& estimatedTotal)
{
    QString text = QStringLiteral("No connection — this sale will be priced and sent to the server automatically "
                                  "once online.\n\n");
    if (estimatedTotal)
        text += QStringLiteral("Estimated total: ") + money(estimatedTotal) + QStringLiteral("\n\n");
    text += QStringLiteral("Use the sync button to sync manually.");
    return text;
}

// The estimate is taken by value, so the coroutine's frame holds its own copy and does not depend
// on the caller's variable while it is suspended.
QCoro::Task<> showOfflineSaleQueued(QWidget* parent, std::optional<Decimal> estimatedTotal)
{
    auto* dialog = new AppDialog(parent, QStringLiteral("Sale Queued (Offline)"));
    dialog->setObjectName(QStringLiteral("offline_sale_dialog"));
    dialog->setMinimumWidth(420);
    QLabel* text = styledLabel(offlineSaleText(estimatedTotal), 14, QFont::Normal, AppColors::mainText, dialog);
    text->setObjectName(QStringLiteral("offline_sale_message"));
    dialog->content()->addWidget(text);
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(QStringLiteral("offline_sale_ok"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    co_await showDialog(dialog);
}

}  // namespace trovel
