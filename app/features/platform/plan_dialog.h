#pragma once

#include "core/ui/form_dialog.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QComboBox;
class QPushButton;

namespace trovel {

// What the plan dialog answers: the plan code and the expiry, which it can set but not remove.
struct PlanChoice {
    QString planCode;
    std::optional<QDateTime> expiresAt;
};

// "Edit Plan": the tenant plan code (TRIAL, BASIC or PRO; a current code that is none of them is
// one more entry, kept unless another is chosen) and the expiry, picked as a day from today to
// 3650 days ahead that means local midnight. The picker starts at the chosen expiry, at today
// when that has passed, or 30 days ahead when there is none.
class PlanDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = PlanChoice;

    static constexpr int pickerSpanDays = 3650;
    static constexpr int startAheadDays = 30;

    PlanDialog(QWidget* parent, const QString& planCode, std::optional<QDateTime> expiresAt);

    Result answer() const;

protected:
    QString check() override { return {}; }

private:
    QCoro::Task<> pickExpiry();
    void showExpiry();

    std::optional<QDateTime> m_expiresAt;
    QComboBox* m_code;
    QPushButton* m_expiry;
};

}  // namespace trovel
