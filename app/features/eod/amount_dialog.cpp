/*
 * Asks for a single amount, with the title, field label and button text given by the caller. The
 * text stays as typed in the field; check() and answer() each parse it anew through
 * parseTypedAmount(), so they judge the same text by the same rule.
 */
#include "features/eod/amount_dialog.h"

#include "core/widgets/labelled_field.h"
#include "features/eod/eod_amounts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

AmountDialog::AmountDialog(QWidget* parent, const QString& title, const QString& fieldLabel,
                           const QString& confirmLabel, std::optional<Decimal> kept)
    : DraftDialog(parent, title, confirmLabel, std::move(kept))
{
    setObjectName(QStringLiteral("amount_dialog"));
    setMinimumWidth(380);
    submitButton()->setObjectName(QStringLiteral("amount_dialog_submit"));
    auto* field = new LabelledField(fieldLabel, QStringLiteral("currency_rupee"), this);
    m_field = field->edit();
    m_field->setObjectName(QStringLiteral("amount_dialog_field"));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A kept amount is written back as field text, ready to be corrected or sent again. Without
    // one the field stays as it was made.
    if (const std::optional<Decimal>& filled = refill())
        m_field->setText(amountFieldText(*filled));
    content()->addWidget(field);
    m_message = addFieldMessage(QStringLiteral("amount_dialog_message"));
    content()->addWidget(m_message);
    m_field->setFocus();
}

AmountDialog::Result AmountDialog::answer() const
{
    // The fallback only serves a text that does not parse, which check() refuses, so the answer
    // has meaning only after a passed check.
    return parseTypedAmount(m_field->text()).value_or(Decimal());
}

QString AmountDialog::check()
{
    const std::optional<Decimal> amount = parseTypedAmount(m_field->text());
    // Zero passes, since a drawer may start empty. The complaint goes to the label under the
    // field, so the returned text is empty in both cases.
    if (!amount || amount->sign() < 0)
        setFieldMessage(m_message, QStringLiteral("Enter a valid amount (zero or more)"));
    return {};
}

}  // namespace trovel
