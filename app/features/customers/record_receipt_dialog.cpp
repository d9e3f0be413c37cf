#include "features/customers/record_receipt_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace trovel {

namespace {

struct PaymentMethod {
    const char* code;
    const char* label;
};

constexpr std::array<PaymentMethod, 3> kMethods{{{"CASH", "Cash"}, {"BANK", "Bank Transfer"}, {"OTHER", "Other"}}};

}  // namespace

RecordReceiptDialog::RecordReceiptDialog(QWidget* parent, const std::optional<ReceiptFormResult>& draft)
    : FormDialog(parent, QStringLiteral("Record Receipt"), QStringLiteral("Record"))
{
    setObjectName(QStringLiteral("record_receipt_dialog"));
    setMinimumWidth(400);
    submitButton()->setObjectName(QStringLiteral("receipt_submit_button"));

    setTitleIcon(QStringLiteral("receipt"), AppColors::primary);

    auto* amount = new LabelledField(QStringLiteral("Amount received (₹)"), QStringLiteral("currency_rupee"), this);
    m_amount = amount->edit();
    m_amount->setObjectName(QStringLiteral("receipt_amount_field"));
    m_amount->setAccessibleName(QStringLiteral("Amount received (₹)"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    content()->addWidget(amount);

    content()->addWidget(styledLabel(QStringLiteral("Payment Method"), 13, QFont::DemiBold, AppColors::mainText, this));
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("receipt_method_dropdown"));
    m_method->setAccessibleName(QStringLiteral("Payment Method"));
    for (const PaymentMethod& method : kMethods)
        m_method->addItem(QString::fromLatin1(method.label), QString::fromLatin1(method.code));
    content()->addWidget(m_method);

    auto* reference = new LabelledField(QStringLiteral("Reference / note (optional)"), QStringLiteral("notes"), this);
    m_reference = reference->edit();
    m_reference->setObjectName(QStringLiteral("receipt_reference_field"));
    m_reference->setAccessibleName(QStringLiteral("Reference / note (optional)"));
    content()->addWidget(reference);

    if (draft) {
        m_amount->setText(draft->amount.toPlainString());
        m_method->setCurrentIndex(std::max(0, m_method->findData(draft->method)));
        m_reference->setText(draft->reference);
    }
    m_amount->setFocus();
}

std::optional<Decimal> RecordReceiptDialog::parsedAmount() const
{
    return Decimal::parse(m_amount->text().trimmed());
}

QString RecordReceiptDialog::check()
{
    const std::optional<Decimal> amount = parsedAmount();
    if (!amount || *amount <= Decimal(0))
        return QStringLiteral("Enter a valid amount greater than zero");
    return {};
}

RecordReceiptDialog::Result RecordReceiptDialog::answer() const
{
    return {parsedAmount().value_or(Decimal()), m_method->currentData().toString(), m_reference->text().trimmed()};
}

QCoro::Task<std::optional<ReceiptFormResult>> askReceipt(QWidget* parent, std::optional<ReceiptFormResult> draft)
{
    co_return co_await askForm(new RecordReceiptDialog(parent, draft));
}

}  // namespace trovel
