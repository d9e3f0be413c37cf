#pragma once

#include "core/ui/form_dialog.h"
#include "features/platform/platform_billing_records.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace trovel {

// What the plan dialog answers: the plan chosen and the day its period starts, none for today.
struct PlanChange {
    QString planId;
    std::optional<QDate> periodStart;
};

// "Change Plan": a plan of the catalogue (its active plans, and the current one even when
// inactive) and an optional start day within a year either side of today, which once chosen
// cannot be cleared. "Save" is offered only while a plan is chosen.
class ChangePlanDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = PlanChange;

    static constexpr int pickerSpanDays = 365;

    ChangePlanDialog(QWidget* parent, std::vector<SubscriptionPlan> plans, std::optional<QString> currentPlanId);

    Result answer() const;

    // The active plans, and the current one when inactive, in catalogue order.
    static std::vector<SubscriptionPlan> selectablePlans(const std::vector<SubscriptionPlan>& plans,
                                                         const std::optional<QString>& currentPlanId);

protected:
    QString check() override { return {}; }

private:
    QCoro::Task<> pickStart();
    void showStart();

    std::optional<QDate> m_periodStart;
    QComboBox* m_plan = nullptr;
    QPushButton* m_start;
};

}  // namespace trovel
