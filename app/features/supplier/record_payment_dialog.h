#pragma once

#include "core/decimal.h"
#include "core/ui/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace trovel {

// What the payment dialog answers.
struct PaymentFormResult {
    Decimal amount;     // above zero
    QString method;     // CASH, BANK or OTHER
    QString reference;  // trimmed, may be empty

    bool operator==(const PaymentFormResult&) const = default;
};

// "Record Payment": the amount paid, the method and an optional reference. It calls no server.
// Opened with a kept draft it starts filled with it, so a failed payment can be sent again.
class RecordPaymentDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = PaymentFormResult;

    RecordPaymentDialog(QWidget* parent, const std::optional<PaymentFormResult>& draft);

    Result answer() const;

    // The amount typed: an exact decimal above zero, blanks around it ignored, or none.
    static std::optional<Decimal> parseAmount(const QString& text);

protected:
    QString check() override;

private:
    QLineEdit* m_amount;
    QComboBox* m_method;
    QLineEdit* m_reference;
};

QCoro::Task<std::optional<PaymentFormResult>> askPayment(QWidget* parent, std::optional<PaymentFormResult> draft);

}  // namespace trovel
