/*
 * Lets the user pick a subscription plan and, if wanted, the day its period starts. The
 * constructor narrows the catalogue with selectablePlans() and fills the drop-down, or shows a
 * note when nothing is left. In that case m_plan stays null, which disables the submit button and
 * makes answer() give an empty plan id. The start day lives in m_periodStart, and showStart() has
 * to follow each change so that the button names the right day.
 */
#include "features/platform/change_plan_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/date_picker.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

std::vector<SubscriptionPlan> ChangePlanDialog::selectablePlans(const std::vector<SubscriptionPlan>& plans,
                                                                const std::optional<QString>& currentPlanId)
{
    // With no current plan the comparison by id is false for every plan, so only active ones pass.
    // Copying in sequence keeps the catalogue's order.
    std::vector<SubscriptionPlan> selectable;
    std::copy_if(plans.begin(), plans.end(), std::back_inserter(selectable),
                 [&](const SubscriptionPlan& plan) { return plan.active || plan.id == currentPlanId; });
    return selectable;
}

ChangePlanDialog::ChangePlanDialog(QWidget* parent, std::vector<SubscriptionPlan> plans,
                                   std::optional<QString> currentPlanId)
    : FormDialog(parent, QStringLiteral("Change Plan"), QStringLiteral("Save"))
{
    setObjectName(QStringLiteral("change_plan_dialog"));
    setMinimumWidth(400);
    submitButton()->setObjectName(QStringLiteral("billing_plan_dialog_submit"));

    const std::vector<SubscriptionPlan> selectable = selectablePlans(plans, currentPlanId);
    if (selectable.empty()) {
        QLabel* none = styledLabel(QStringLiteral("No plans available. Create one in the Plans catalogue first."), 14,
                                   QFont::Normal, AppColors::secondaryText, this);
        none->setObjectName(QStringLiteral("billing_plan_dialog_no_plans"));
        content()->addWidget(none);
    } else {
        content()->addWidget(styledLabel(QStringLiteral("Plan"), 13, QFont::DemiBold, AppColors::secondaryText, this));
        m_plan = new DropDown(this);
        m_plan->setObjectName(QStringLiteral("billing_plan_dialog_plan_field"));
        m_plan->setAccessibleName(QStringLiteral("Plan"));
        // Each entry shows the name with the price in brackets and carries the plan's id as its
        // data. answer() reads the id, so two plans with the same text stay apart.
        for (const SubscriptionPlan& plan : selectable)
            m_plan->addItem(plan.name + QStringLiteral(" (") + plan.price.toPlainString() + QLatin1Char(')'), plan.id);
        // A current plan found nowhere in the catalogue leaves the first one chosen.
        m_plan->setCurrentIndex(currentPlanId ? std::max(0, m_plan->findData(*currentPlanId)) : 0);
        content()->addWidget(m_plan);
    }
    submitButton()->setEnabled(m_plan != nullptr);

    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("billing_plan_dialog_period_start_field"));
    AppTheme::setKind(m_start, Kind::outlined);
    m_start->setIcon(IconFont::icon(QStringLiteral("calendar_today"), AppColors::primary, 18));
    connect(m_start, &QPushButton::clicked, this, [this] { detach(pickStart()); });
    content()->addWidget(m_start);
    showStart();
}

QCoro::Task<> ChangePlanDialog::pickStart()
{
    // The dialog may be deleted while the picker is open, so this pointer is tested before any
    // member is touched.
    QPointer<ChangePlanDialog> self(this);
    // Read once, so the default day and both ends of the range are counted from the same day.
    const QDate today = Clock::today();
    const std::optional<QDate> picked = co_await pickDate(this, m_periodStart.value_or(today),
                                                          today.addDays(-pickerSpanDays), today.addDays(pickerSpanDays));
    // A cancelled picker leaves the day chosen earlier as it was.
    if (!self || !picked)
        co_return;
    m_periodStart = picked;
    showStart();
}

void ChangePlanDialog::showStart()
{
    m_start->setText(m_periodStart ? QStringLiteral("Starts ") + m_periodStart->toString(Qt::ISODate)
                                   : QStringLiteral("Starting today"));
}

ChangePlanDialog::Result ChangePlanDialog::answer() const
{
    // A day never picked is passed on as none and is not replaced by today's date here.
    return {m_plan ? m_plan->currentData().toString() : QString(), m_periodStart};
}

}  // namespace trovel
