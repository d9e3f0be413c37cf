#pragma once

#include "core/ui/draft_dialog.h"
#include "core/widgets/money_entry_fields.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace trovel {

// What the payment dialog answers.
using PaymentFormResult = MoneyEntry;

// "Record Payment": the amount paid, the method and an optional reference. It calls no server.
// Opened with a kept draft it starts filled with it, so a failed payment can be sent again.
class RecordPaymentDialog : public DraftDialog<PaymentFormResult> {
    Q_OBJECT
public:
    using Result = PaymentFormResult;

    RecordPaymentDialog(QWidget* parent, std::optional<PaymentFormResult> kept);

    Result answer() const;

protected:
    QString check() override;

private:
    MoneyEntryFields m_fields;
};

QCoro::Task<std::optional<PaymentFormResult>> askPayment(QWidget* parent, std::optional<PaymentFormResult> kept);

}  // namespace trovel
