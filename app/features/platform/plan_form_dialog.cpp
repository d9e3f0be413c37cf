/*
 * Collects and checks the fields of a new or existing plan. The constructor picks the mode: adding
 * builds a code field, editing an active switch, and the pointer of the one left out stays null,
 * which check() and answer() test. check() writes a message under each faulty field, and answer()
 * turns the same texts into typed values with the same parsers, so a change to one must be matched
 * in the other.
 */
#include "features/platform/plan_form_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/switch_button.h"
#include "core/widgets/switch_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

// toInt reports failure through whole, so " 15 " gives 15, while "1.5", "" and "3000000000" give
// none; "-1" parses but is turned down by the range test.
std::optional<int> gracePeriodDaysIn(const QString& text)
{
    bool whole = false;
    const int days = text.trimmed().toInt(&whole);
    if (!whole || days < 0)
        return std::nullopt;
    return days;
}

PlanFormDialog::PlanFormDialog(QWidget* parent, std::optional<SubscriptionPlan> plan, std::optional<NewPlan> refill)
    : FormDialog(parent, plan ? QStringLiteral("Edit Plan") : QStringLiteral("Add Plan"),
                 plan ? QStringLiteral("Save") : QStringLiteral("Add"))
    , m_isEdit(plan.has_value())
{
    setObjectName(QStringLiteral("plan_form_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("plan_form_submit"));

    QString name;
    QString price;
    QString grace;
    // A given plan wins over a refill; with neither, the fields start empty.
    if (plan) {
        name = plan->name;
        price = plan->price.toPlainString();
        grace = QString::number(plan->gracePeriodDays);
    } else if (refill) {
        name = refill->name;
        price = refill->price.toPlainString();
        grace = QString::number(refill->gracePeriodDays);
    }
    if (!m_isEdit) {
        m_code = addField(QStringLiteral("Code"), QStringLiteral("tag"), QStringLiteral("plan_form_code_field"),
                          refill ? refill->code : QString());
        m_codeMessage = addFieldMessage(QStringLiteral("plan_form_code_message"));
        content()->addWidget(m_codeMessage);
    }
    m_name = addField(QStringLiteral("Name"), QStringLiteral("badge"), QStringLiteral("plan_form_name_field"), name);
    m_nameMessage = addFieldMessage(QStringLiteral("plan_form_name_message"));
    content()->addWidget(m_nameMessage);
    m_price = addField(QStringLiteral("Price"), QStringLiteral("payments"), QStringLiteral("plan_form_price_field"), price);
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_priceMessage = addFieldMessage(QStringLiteral("plan_form_price_message"));
    content()->addWidget(m_priceMessage);
    m_grace = addField(QStringLiteral("Grace Period (days)"), QStringLiteral("schedule"),
                       QStringLiteral("plan_form_grace_period_field"), grace);
    m_grace->setInputMethodHints(Qt::ImhDigitsOnly);
    m_graceMessage = addFieldMessage(QStringLiteral("plan_form_grace_period_message"));
    content()->addWidget(m_graceMessage);
    if (m_isEdit) {
        m_active = new SwitchRow(QStringLiteral("Active"), QStringLiteral("plan_form_active_switch"), plan->active, this);
        m_active->toggle()->setOnColor(AppColors::success);
        content()->addWidget(m_active);
    }
    (m_code ? m_code : m_name)->setFocus();
}

// The LabelledField goes into the dialog's layout, but the caller gets its inner line edit, the
// part that check() and answer() read.
QLineEdit* PlanFormDialog::addField(const QString& label, const QString& icon, const QString& key, const QString& text)
{
    auto* field = new LabelledField(label, icon, this);
    field->edit()->setObjectName(key);
    field->edit()->setText(text);
    content()->addWidget(field);
    return field->edit();
}

// Each field is tested on its own, so one pass can mark several. The returned text stays empty
// even then; the faults are told through setFieldMessage alone.
QString PlanFormDialog::check()
{
    const QString required = QStringLiteral("Required");
    if (m_code && m_code->text().trimmed().isEmpty())
        setFieldMessage(m_codeMessage, required);
    if (m_name->text().trimmed().isEmpty())
        setFieldMessage(m_nameMessage, required);
    const QString price = m_price->text().trimmed();
    // Emptiness is tested first so that a blank price reads "Required"; "abc" and "-5" get the
    // other message, and 0 passes.
    if (price.isEmpty())
        setFieldMessage(m_priceMessage, required);
    else if (const std::optional<Decimal> value = Decimal::parse(price); !value || value->sign() < 0)
        setFieldMessage(m_priceMessage, QStringLiteral("Enter a valid price"));
    if (m_grace->text().trimmed().isEmpty())
        setFieldMessage(m_graceMessage, required);
    else if (!gracePeriodDaysIn(m_grace->text()))
        setFieldMessage(m_graceMessage, QStringLiteral("Enter a valid number of days"));
    return {};
}

PlanFormDialog::Result PlanFormDialog::answer() const
{
    Result result;
    if (m_code)
        result.code = m_code->text().trimmed();
    result.name = m_name->text().trimmed();
    // The fallbacks to zero are for texts that check() turns down; a form that passed it parses
    // here again.
    result.price = Decimal::parse(m_price->text().trimmed()).value_or(Decimal());
    result.gracePeriodDays = gracePeriodDaysIn(m_grace->text()).value_or(0);
    // A new plan has no switch and counts as active.
    result.active = m_active ? m_active->isOn() : true;
    return result;
}

}  // namespace trovel
