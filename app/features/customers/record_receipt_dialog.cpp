/*
 * Sets the texts, keys and icons of the receipt form and opens the shared money entry dialog with
 * them.
 */
#include "features/customers/record_receipt_dialog.h"

#include "core/theme/app_colors.h"

namespace trovel {

MoneyDialogLook receiptDialogLook()
{
    // What is not set here keeps the default of MoneyDialogLook.
    MoneyDialogLook look;
    look.title = QStringLiteral("Record Receipt");
    look.objectName = QStringLiteral("record_receipt_dialog");
    look.submitKey = QStringLiteral("receipt_submit_button");
    look.minimumWidth = 400;
    look.titleIcon = QStringLiteral("receipt");
    look.titleIconColor = AppColors::primary;
    look.fields.keyPrefix = QStringLiteral("receipt");
    look.fields.amountLabel = QStringLiteral("Amount received (₹)");
    look.fields.methodLabel = QStringLiteral("Payment Method");
    look.fields.methodLabelColor = AppColors::mainText;
    look.fields.referenceIcon = QStringLiteral("notes");
    look.fields.methodNamedByLabel = true;
    return look;
}

QCoro::Task<std::optional<ReceiptFormResult>> askReceipt(QWidget* parent, std::optional<ReceiptFormResult> kept)
{
    // This is a plain function returning the dialog's task, not a coroutine, so kept is moved on
    // at once.
    return askMoneyEntry(parent, receiptDialogLook(), std::move(kept));
}

}  // namespace trovel
