#include "features/customers/record_receipt_dialog.h"

#include "core/theme/app_colors.h"

#include <QPushButton>

namespace trovel {

namespace {

MoneyEntryLook receiptLook()
{
    MoneyEntryLook look;
    look.keyPrefix = QStringLiteral("receipt");
    look.amountLabel = QStringLiteral("Amount received (₹)");
    look.methodLabel = QStringLiteral("Payment Method");
    look.methodLabelColor = AppColors::mainText;
    look.referenceIcon = QStringLiteral("notes");
    look.methodNamedByLabel = true;
    return look;
}

}  // namespace

RecordReceiptDialog::RecordReceiptDialog(QWidget* parent, std::optional<ReceiptFormResult> kept)
    : DraftDialog(parent, QStringLiteral("Record Receipt"), QStringLiteral("Record"), std::move(kept)),
      m_fields(content(), this, receiptLook())
{
    setObjectName(QStringLiteral("record_receipt_dialog"));
    setMinimumWidth(400);
    submitButton()->setObjectName(QStringLiteral("receipt_submit_button"));
    setTitleIcon(QStringLiteral("receipt"), AppColors::primary);

    if (refill())
        m_fields.fill(*refill());
    m_fields.focusAmount();
}

QString RecordReceiptDialog::check()
{
    return m_fields.problem();
}

RecordReceiptDialog::Result RecordReceiptDialog::answer() const
{
    return m_fields.entry();
}

QCoro::Task<std::optional<ReceiptFormResult>> askReceipt(QWidget* parent, std::optional<ReceiptFormResult> kept)
{
    co_return co_await askForm(new RecordReceiptDialog(parent, std::move(kept)));
}

}  // namespace trovel
