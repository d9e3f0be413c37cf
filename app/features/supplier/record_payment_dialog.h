#pragma once

#include "core/ui/money_entry_dialog.h"

namespace trovel {

// What the payment dialog answers.
using PaymentFormResult = MoneyEntry;

// "Record Payment": the amount paid, the method and an optional reference.
MoneyDialogLook paymentDialogLook();

// Opens "Record Payment", filled with kept when given, so a failed payment can be sent again.
QCoro::Task<std::optional<PaymentFormResult>> askPayment(QWidget* parent, std::optional<PaymentFormResult> kept);

}  // namespace trovel
