#include "features/supplier/record_payment_dialog.h"

#include "core/theme/app_colors.h"

#include <QPushButton>

namespace trovel {

namespace {

MoneyEntryLook paymentLook()
{
    MoneyEntryLook look;
    look.keyPrefix = QStringLiteral("payment");
    look.amountLabel = QStringLiteral("Amount paid");
    look.methodLabel = QStringLiteral("Method");
    look.methodLabelColor = AppColors::secondaryText;
    look.referenceIcon = QStringLiteral("note");
    return look;
}

}  // namespace

RecordPaymentDialog::RecordPaymentDialog(QWidget* parent, std::optional<PaymentFormResult> kept)
    : DraftDialog(parent, QStringLiteral("Record Payment"), QStringLiteral("Record"), std::move(kept)),
      m_fields(content(), this, paymentLook())
{
    setObjectName(QStringLiteral("record_payment_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("payment_submit_button"));

    if (refill())
        m_fields.fill(*refill());
    m_fields.focusAmount();
}

QString RecordPaymentDialog::check()
{
    return m_fields.problem();
}

RecordPaymentDialog::Result RecordPaymentDialog::answer() const
{
    return m_fields.entry();
}

QCoro::Task<std::optional<PaymentFormResult>> askPayment(QWidget* parent, std::optional<PaymentFormResult> kept)
{
    co_return co_await askForm(new RecordPaymentDialog(parent, std::move(kept)));
}

}  // namespace trovel
