#pragma once

#include "core/decimal.h"
#include "core/ui/form_dialog.h"
#include "features/platform/platform_billing_records.h"
#include "features/platform/platform_requests.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace trovel {

class SwitchRow;

// What the plan form answers: the texts trimmed, the price exact, the code only when adding.
struct PlanFormResult {
    std::optional<QString> code;
    QString name;
    Decimal price;
    int gracePeriodDays = 0;
    bool active = true;
};

// "Add Plan" (with the code, refilled from a kept draft when there is one) or "Edit Plan" for
// the plan given (with the active switch; the code is fixed). Each field's error shows under it.
class PlanFormDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = PlanFormResult;

    PlanFormDialog(QWidget* parent, std::optional<SubscriptionPlan> plan, std::optional<NewPlan> refill = std::nullopt);

    Result answer() const;

protected:
    QString check() override;

private:
    QLineEdit* addField(const QString& label, const QString& icon, const QString& key, const QString& text);

    bool m_isEdit;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name;
    QLineEdit* m_price;
    QLineEdit* m_grace;
    QLabel* m_codeMessage = nullptr;
    QLabel* m_nameMessage;
    QLabel* m_priceMessage;
    QLabel* m_graceMessage;
    SwitchRow* m_active = nullptr;
};

// The whole number of days in text, trimmed; none for a fraction, a sign below zero or more
// digits than an int holds.
std::optional<int> gracePeriodDaysIn(const QString& text);

}  // namespace trovel
