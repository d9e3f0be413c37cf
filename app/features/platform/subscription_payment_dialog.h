#pragma once

#include "core/ui/form_dialog.h"
#include "core/widgets/money_entry_fields.h"
#include "features/platform/platform_requests.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace trovel {

// "Record Payment" for a tenant's subscription: the amount, the method (UPI at first), and an
// optional reference and notes. It calls no server. Opened with a kept draft it starts filled
// with it, so a payment whose reply was lost can be sent again unchanged.
class SubscriptionPaymentDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = SubscriptionPaymentDraft;

    SubscriptionPaymentDialog(QWidget* parent, const std::optional<SubscriptionPaymentDraft>& draft);

    Result answer() const;

protected:
    QString check() override;

private:
    MoneyEntryFields m_fields;
    QLabel* m_amountMessage;  // "Required" or "Enter a valid amount", under the amount
    QPlainTextEdit* m_notes;
};

QCoro::Task<std::optional<SubscriptionPaymentDraft>> askSubscriptionPayment(
    QWidget* parent, std::optional<SubscriptionPaymentDraft> draft);

}  // namespace trovel
