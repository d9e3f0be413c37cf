/*
 * Asks for one subscription payment and hands it back as a draft, leaving the sending to the
 * caller. The shared money fields supply amount, method and reference, and this dialog adds the
 * notes and the message under the amount. A kept draft goes into the fields when the dialog opens,
 * check() shows what is wrong with the entry, and answer() turns the fields into a draft again.
 */
#include "features/platform/subscription_payment_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/styled_label.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The code and the shown text of each method are the same here. The method selected at first is
// given by its code, so it must stay one of those listed.
MoneyEntryLook subscriptionPaymentLook()
{
    MoneyEntryLook look;
    look.keyPrefix = QStringLiteral("billing_payment");
    look.amountLabel = QStringLiteral("Amount");
    look.methodLabel = QStringLiteral("Method");
    look.methodLabelColor = AppColors::secondaryText;
    look.methodNamedByLabel = true;
    look.methodKeySuffix = QStringLiteral("_method_field");
    look.referenceLabel = QStringLiteral("Reference (optional)");
    look.referenceIcon = QStringLiteral("note");
    look.methods = {{QStringLiteral("CASH"), QStringLiteral("CASH")},
                    {QStringLiteral("BANK"), QStringLiteral("BANK")},
                    {QStringLiteral("UPI"), QStringLiteral("UPI")},
                    {QStringLiteral("OTHER"), QStringLiteral("OTHER")}};
    look.firstMethod = QStringLiteral("UPI");
    look.emptyMessage = QStringLiteral("Required");
    look.invalidMessage = QStringLiteral("Enter a valid amount");
    return look;
}

// Turns an empty field into no value, so that an optional text left blank is not recorded as an
// empty string.
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

// The base is constructed before m_fields, so content() can already be used for it. The kept draft
// has been moved into the base by then and must be read through refill().
SubscriptionPaymentDialog::SubscriptionPaymentDialog(QWidget* parent, std::optional<SubscriptionPaymentDraft> kept)
    : DraftDialog(parent, QStringLiteral("Record Payment"), QStringLiteral("Record"), std::move(kept)),
      m_fields(content(), this, subscriptionPaymentLook())
{
    setObjectName(QStringLiteral("subscription_payment_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("billing_payment_submit"));
    m_amountMessage = addFieldMessage(QStringLiteral("billing_payment_amount_message"));
    m_fields.placeUnderAmount(m_amountMessage);

    content()->addWidget(styledLabel(QStringLiteral("Notes (optional)"), 13, QFont::DemiBold,
                                     AppColors::secondaryText, this));
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("billing_payment_notes_field"));
    m_notes->setAccessibleName(QStringLiteral("Notes (optional)"));
    // Without this, Tab would type a tab character into the notes and not move on to the next
    // control.
    m_notes->setTabChangesFocus(true);
    // Room for two lines.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 2 + 18);
    content()->addWidget(m_notes);

    // Must come after all fields exist. A missing reference or note is shown as an empty field,
    // which answer() turns back into no value.
    if (const std::optional<SubscriptionPaymentDraft>& draft = refill()) {
        m_fields.fill({draft->amount, draft->method, draft->reference.value_or(QString())});
        m_notes->setPlainText(draft->notes.value_or(QString()));
    }
    m_fields.focusAmount();
}

QString SubscriptionPaymentDialog::check()
{
    const QString problem = m_fields.problem();
    // The problem goes to the label under the amount; the returned text is empty in either case.
    if (!problem.isEmpty())
        setFieldMessage(m_amountMessage, problem);
    return {};
}

SubscriptionPaymentDialog::Result SubscriptionPaymentDialog::answer() const
{
    const MoneyEntry entry = m_fields.entry();
    // Notes are trimmed first, so "  paid late " becomes "paid late" and a note of blanks alone
    // counts as none. The reference is taken as the entry gives it.
    return {entry.amount, entry.method, nonEmpty(entry.reference), nonEmpty(m_notes->toPlainText().trimmed())};
}

}  // namespace trovel
