/*
 * Adds an amount, a method list and a reference to a form's layout and reads them back as one
 * entry. The look is copied, because its messages and method list are still needed after
 * construction. Check problem() before using entry(): entry() does not fail on an unreadable
 * amount but returns zero for it. Both rest on the private amount(), so they agree on what counts
 * as valid.
 */
#include "core/widgets/money_entry_fields.h"

#include "core/widgets/drop_down.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

std::vector<MoneyMethod> cashBankOrOther()
{
    return {{QStringLiteral("CASH"), QStringLiteral("Cash")},
            {QStringLiteral("BANK"), QStringLiteral("Bank Transfer")},
            {QStringLiteral("OTHER"), QStringLiteral("Other")}};
}

MoneyEntryFields::MoneyEntryFields(QVBoxLayout* into, QWidget* parent, const MoneyEntryLook& look)
    : m_look(look), m_into(into)
{
    auto* amount = new LabelledField(look.amountLabel, QStringLiteral("currency_rupee"), parent);
    // The whole field is kept beside its inner edit because the layout knows only the widget that
    // was added to it.
    m_amountField = amount;
    m_amount = amount->edit();
    m_amount->setObjectName(look.keyPrefix + QStringLiteral("_amount_field"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    into->addWidget(amount);

    into->addWidget(styledLabel(look.methodLabel, 13, QFont::DemiBold, look.methodLabelColor, parent));
    m_method = new DropDown(parent);
    m_method->setObjectName(look.keyPrefix + look.methodKeySuffix);
    if (look.methodNamedByLabel)
        m_method->setAccessibleName(look.methodLabel);
    for (const MoneyMethod& method : look.methods)
        m_method->addItem(method.label, method.code);
    // findData() gives -1 for a code that is not listed, such as an empty firstMethod; max() turns
    // that into row 0.
    m_method->setCurrentIndex(std::max(0, m_method->findData(look.firstMethod)));
    into->addWidget(m_method);

    auto* reference = new LabelledField(look.referenceLabel, look.referenceIcon, parent);
    m_reference = reference->edit();
    m_reference->setObjectName(look.keyPrefix + QStringLiteral("_reference_field"));
    into->addWidget(reference);
}

void MoneyEntryFields::fill(const MoneyEntry& draft)
{
    m_amount->setText(draft.amount.toPlainString());
    m_method->setCurrentIndex(std::max(0, m_method->findData(draft.method)));
    m_reference->setText(draft.reference);
}

void MoneyEntryFields::placeUnderAmount(QWidget* line)
{
    // Inserting at the amount's index plus one pushes later rows down. If this is called twice,
    // the second line stands closer to the amount.
    m_into->insertWidget(m_into->indexOf(m_amountField) + 1, line);
}

void MoneyEntryFields::focusAmount()
{
    m_amount->setFocus();
}

std::optional<Decimal> MoneyEntryFields::amount() const
{
    const std::optional<Decimal> amount = Decimal::parse(m_amount->text().trimmed());
    // Zero and negative amounts are refused just like text that does not parse.
    if (!amount || *amount <= Decimal())
        return std::nullopt;
    return amount;
}

QString MoneyEntryFields::problem() const
{
    if (amount())
        return {};
    // Text of spaces alone counts as empty. Without an emptyMessage, an empty amount gets
    // invalidMessage too.
    if (!m_look.emptyMessage.isEmpty() && m_amount->text().trimmed().isEmpty())
        return m_look.emptyMessage;
    return m_look.invalidMessage;
}

MoneyEntry MoneyEntryFields::entry() const
{
    // No choice falls back to the first method.
    QString method = m_method->currentData().toString();
    if (method.isEmpty() && !m_look.methods.empty())
        method = m_look.methods.front().code;
    return {amount().value_or(Decimal()), method, m_reference->text().trimmed()};
}

}  // namespace trovel
