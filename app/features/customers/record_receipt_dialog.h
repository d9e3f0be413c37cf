#pragma once

#include "core/ui/draft_dialog.h"
#include "core/widgets/money_entry_fields.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace trovel {

// What "Record Receipt" closes with.
using ReceiptFormResult = MoneyEntry;

// "Record Receipt": an amount above zero, the method and an optional reference. It opens with
// a draft when one is given: the receipt that failed to record, offered again unchanged.
class RecordReceiptDialog : public DraftDialog<ReceiptFormResult> {
    Q_OBJECT
public:
    using Result = ReceiptFormResult;

    RecordReceiptDialog(QWidget* parent, std::optional<ReceiptFormResult> kept);

    Result answer() const;

protected:
    QString check() override;

private:
    MoneyEntryFields m_fields;
};

QCoro::Task<std::optional<ReceiptFormResult>> askReceipt(QWidget* parent, std::optional<ReceiptFormResult> kept);

}  // namespace trovel
