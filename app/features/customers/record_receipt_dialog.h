#pragma once

#include "core/ui/money_entry_dialog.h"

namespace trovel {

// What "Record Receipt" closes with.
using ReceiptFormResult = MoneyEntry;

// "Record Receipt": an amount above zero, the method and an optional reference.
MoneyDialogLook receiptDialogLook();

// Opens "Record Receipt", filled with kept when given: the receipt that failed to record.
QCoro::Task<std::optional<ReceiptFormResult>> askReceipt(QWidget* parent, std::optional<ReceiptFormResult> kept);

}  // namespace trovel
