#pragma once

#include "core/ui/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QLineEdit;

namespace trovel {

// "Credit Limit Exceeded": the server's message and a reason for charging the sale anyway.
// "Override & Charge" answers the reason trimmed of blanks, also when that leaves it empty.
class CreditOverrideDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = QString;

    CreditOverrideDialog(QWidget* parent, const QString& message);

    QLineEdit* reasonField() const { return m_reason; }
    Result answer() const;

protected:
    QString check() override { return {}; }

private:
    QLineEdit* m_reason;
};

// Opens the dialog: the trimmed reason, or none when it was cancelled or dismissed.
QCoro::Task<std::optional<QString>> askCreditOverride(QWidget* parent, QString message);

}  // namespace trovel
