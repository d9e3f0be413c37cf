#pragma once

#include "core/ui/pending_form.h"
#include "features/returns/invoice_for_return.h"
#include "features/returns/return_line_draft.h"
#include "shared/locations/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace trovel {

class AppServices;
class ReturnActionButton;
class ReturnLineCard;
class FailureBox;
class LoadView;

// "Sales Return & Refund": look up an invoice by its number, say for each line still eligible
// how much comes back and in what condition, and post the return with a refund method.
class ReturnScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReturnScreen(AppServices& services, QWidget* parent = nullptr);
    ~ReturnScreen() override;

    bool isLookingUp() const;
    bool isPosting() const { return m_posting; }
    // The message on view: a check's or a post's, else a failed look-up's.
    std::optional<QString> error() const;
    const std::optional<InvoiceForReturn>& invoice() const { return m_invoice; }

    QCoro::Task<> lookUp();
    QCoro::Task<> post();

private:
    bool postAllowed() const;
    // The looked-up invoice's return: a kept draft fills the lines; leaving it unposted gives it up.
    void holdReturnDraft();
    void giveUpUnposted();
    void showLines();
    void clearLines();
    // Ready for the next return: no invoice, nothing typed, cash refund.
    void resetForNextReturn();
    void showState();

    AppServices& m_services;
    std::optional<InvoiceForReturn> m_invoice;
    std::vector<LocationInfo> m_locations;
    std::vector<ReturnLineCard*> m_lines;  // the line states, in invoice order
    std::optional<PendingForm<ReturnDraft>> m_return;  // the shown invoice's, kept for the account
    QString m_lookingUp;  // the number of the latest look-up
    bool m_posting = false;
    std::optional<QString> m_error;

    QLineEdit* m_invoiceNumber;
    ReturnActionButton* m_lookupButton;
    LoadView* m_lookup;
    QWidget* m_invoiceSection;
    FailureBox* m_postError;  // a check's or a post's message
    QLabel* m_summaryTitle;
    QLabel* m_summaryTotal;
    QLabel* m_summaryLines;
    QLabel* m_eligibleCount;
    QVBoxLayout* m_lineCards;
    QWidget* m_nothingEligible;
    QLineEdit* m_reason;
    QComboBox* m_refundMethod;
    ReturnActionButton* m_postButton;
};

}  // namespace trovel
