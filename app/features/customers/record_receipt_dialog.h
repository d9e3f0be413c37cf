#pragma once

#include "core/decimal.h"
#include "core/ui/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace trovel {

// What "Record Receipt" closes with.
struct ReceiptFormResult {
    Decimal amount;     // above zero
    QString method;     // CASH, BANK or OTHER
    QString reference;  // trimmed, possibly empty
};

// "Record Receipt": an amount above zero, the method and an optional reference. It opens with
// a draft when one is given: the receipt that failed to record, offered again unchanged.
class RecordReceiptDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = ReceiptFormResult;

    RecordReceiptDialog(QWidget* parent, const std::optional<ReceiptFormResult>& draft);

    Result answer() const;

protected:
    QString check() override;

private:
    std::optional<Decimal> parsedAmount() const;

    QLineEdit* m_amount;
    QComboBox* m_method;
    QLineEdit* m_reference;
};

QCoro::Task<std::optional<ReceiptFormResult>> askReceipt(QWidget* parent, std::optional<ReceiptFormResult> draft);

}  // namespace trovel
