#pragma once

#include "core/ui/form_dialog.h"
#include "core/widgets/money_entry_fields.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace trovel {

// What "Record Receipt" closes with.
using ReceiptFormResult = MoneyEntry;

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
    MoneyEntryFields m_fields;
};

QCoro::Task<std::optional<ReceiptFormResult>> askReceipt(QWidget* parent, std::optional<ReceiptFormResult> draft);

}  // namespace trovel
