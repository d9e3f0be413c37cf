#pragma once

#include "core/decimal.h"
#include "core/ui/form_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;

namespace trovel {

// "Edit Credit Limit": one amount, zero or more, starting at the current limit.
class EditCreditLimitDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = Decimal;

    EditCreditLimitDialog(QWidget* parent, const Decimal& currentLimit);

    QLineEdit* field() const { return m_field; }
    Result answer() const;

protected:
    QString check() override;

private:
    std::optional<Decimal> parsed() const;

    QLineEdit* m_field;
};

QCoro::Task<std::optional<Decimal>> askCreditLimit(QWidget* parent, Decimal currentLimit);

}  // namespace trovel
