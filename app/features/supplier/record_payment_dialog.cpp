/*
 * Sets up the shared money dialog for supplier payments: one function describes its texts, keys
 * and width, and the other opens it with that look.
 */
#include "features/supplier/record_payment_dialog.h"

#include "core/theme/app_colors.h"

namespace trovel {

MoneyDialogLook paymentDialogLook()
{
    MoneyDialogLook look;
    look.title = QStringLiteral("Record Payment");
    look.objectName = QStringLiteral("record_payment_dialog");
    look.submitKey = QStringLiteral("payment_submit_button");
    look.minimumWidth = 420;
    look.fields.keyPrefix = QStringLiteral("payment");
    look.fields.amountLabel = QStringLiteral("Amount paid");
    look.fields.methodLabel = QStringLiteral("Method");
    look.fields.methodLabelColor = AppColors::secondaryText;
    look.fields.referenceIcon = QStringLiteral("note");
    return look;
}

QCoro::Task<std::optional<PaymentFormResult>> askPayment(QWidget* parent, std::optional<PaymentFormResult> kept)
{
    // The task is passed on without co_await, so this is a plain function and its caller does the
    // waiting.
    return askMoneyEntry(parent, paymentDialogLook(), std::move(kept));
}

}  // namespace trovel
