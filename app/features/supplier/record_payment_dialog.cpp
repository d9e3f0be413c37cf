#include "features/supplier/record_payment_dialog.h"

#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "core/theme/app_colors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

struct PaymentMethod {
    const char* code;
    const char* label;
};

constexpr PaymentMethod paymentMethods[] = {{"CASH", "Cash"}, {"BANK", "Bank Transfer"}, {"OTHER", "Other"}};

}  // namespace

RecordPaymentDialog::RecordPaymentDialog(QWidget* parent, const std::optional<PaymentFormResult>& draft)
    : FormDialog(parent, QStringLiteral("Record Payment"), QStringLiteral("Record"))
{
    setObjectName(QStringLiteral("record_payment_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("payment_submit_button"));

    auto* amount = new LabelledField(QStringLiteral("Amount paid"), QStringLiteral("currency_rupee"), this);
    m_amount = amount->edit();
    m_amount->setObjectName(QStringLiteral("payment_amount_field"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    content()->addWidget(amount);

    content()->addWidget(styledLabel(QStringLiteral("Method"), 13, QFont::DemiBold, AppColors::secondaryText, this));
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("payment_method_dropdown"));
    for (const PaymentMethod& method : paymentMethods)
        m_method->addItem(QString::fromLatin1(method.label), QString::fromLatin1(method.code));
    content()->addWidget(m_method);

    auto* reference = new LabelledField(QStringLiteral("Reference / note (optional)"), QStringLiteral("note"), this);
    m_reference = reference->edit();
    m_reference->setObjectName(QStringLiteral("payment_reference_field"));
    content()->addWidget(reference);

    if (draft) {
        m_amount->setText(draft->amount.toPlainString());
        m_method->setCurrentIndex(std::max(0, m_method->findData(draft->method)));
        m_reference->setText(draft->reference);
    }
    m_amount->setFocus();
}

std::optional<Decimal> RecordPaymentDialog::parseAmount(const QString& text)
{
    const std::optional<Decimal> amount = Decimal::parse(text.trimmed());
    if (!amount || *amount <= Decimal())
        return std::nullopt;
    return amount;
}

QString RecordPaymentDialog::check()
{
    return parseAmount(m_amount->text()) ? QString() : QStringLiteral("Enter a valid amount greater than zero");
}

RecordPaymentDialog::Result RecordPaymentDialog::answer() const
{
    // No choice falls back to cash.
    const QString method = m_method->currentData().toString();
    return {parseAmount(m_amount->text()).value_or(Decimal()), method.isEmpty() ? QStringLiteral("CASH") : method,
            m_reference->text().trimmed()};
}

QCoro::Task<std::optional<PaymentFormResult>> askPayment(QWidget* parent, std::optional<PaymentFormResult> draft)
{
    co_return co_await askForm(new RecordPaymentDialog(parent, draft));
}

}  // namespace trovel
