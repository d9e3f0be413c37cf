/*
 * Asks for a new credit limit in a form that starts from the current one. The check and the answer
 * both read the field through parsed(), so the amount returned is read by the same rule as the
 * amount judged.
 */
#include "features/customers/edit_credit_limit_dialog.h"

#include "core/widgets/labelled_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

EditCreditLimitDialog::EditCreditLimitDialog(QWidget* parent, const Decimal& currentLimit)
    : FormDialog(parent, QStringLiteral("Edit Credit Limit"), QStringLiteral("Save"))
{
    setObjectName(QStringLiteral("edit_credit_limit_dialog"));
    setMinimumWidth(380);
    submitButton()->setObjectName(QStringLiteral("credit_limit_submit_button"));
    auto* field = new LabelledField(QStringLiteral("New credit limit (₹)"), QStringLiteral("currency_rupee"), this);
    m_field = field->edit();
    m_field->setObjectName(QStringLiteral("credit_limit_field"));
    m_field->setAccessibleName(QStringLiteral("New credit limit (₹)"));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Two decimals, so a limit of 5000 starts as "5000.00".
    m_field->setText(currentLimit.toFixed(2));
    content()->addWidget(field);
    m_field->setFocus();
    // With the whole text selected, the first key typed replaces the old limit.
    m_field->selectAll();
}

// Nothing is cached: each call reads the field afresh, ignoring spaces around the amount.
std::optional<Decimal> EditCreditLimitDialog::parsed() const { return Decimal::parse(m_field->text().trimmed()); }

QString EditCreditLimitDialog::check()
{
    const std::optional<Decimal> limit = parsed();
    // Zero passes; unreadable text and -1 get the same message.
    if (!limit || *limit < Decimal(0))
        return QStringLiteral("Enter a valid, non-negative amount");
    return {};
}

// The zero stands in only for text that does not parse, which check() refuses.
EditCreditLimitDialog::Result EditCreditLimitDialog::answer() const { return parsed().value_or(Decimal()); }

QCoro::Task<std::optional<Decimal>> askCreditLimit(QWidget* parent, Decimal currentLimit)
{
    co_return co_await askForm(new EditCreditLimitDialog(parent, currentLimit));
}

}  // namespace trovel
