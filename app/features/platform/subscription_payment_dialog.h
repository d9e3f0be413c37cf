#pragma once

#include "core/ui/draft_dialog.h"
#include "core/widgets/money_entry_fields.h"
#include "features/platform/platform_requests.h"

class QLabel;
class QPlainTextEdit;

namespace trovel {

// "Record Payment" for a tenant's subscription: the amount, the method (UPI at first), and an
// optional reference and notes. It calls no server. It opens filled with the payment's kept draft,
// so a payment whose reply was lost can be sent again unchanged.
class SubscriptionPaymentDialog : public DraftDialog<SubscriptionPaymentDraft> {
public:
    using Result = SubscriptionPaymentDraft;

    SubscriptionPaymentDialog(QWidget* parent, std::optional<SubscriptionPaymentDraft> kept);

    Result answer() const;

protected:
    QString check() override;

private:
    MoneyEntryFields m_fields;
    QLabel* m_amountMessage;  // "Required" or "Enter a valid amount", under the amount
    QPlainTextEdit* m_notes;
};

}  // namespace trovel
