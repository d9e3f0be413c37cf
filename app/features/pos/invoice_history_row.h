#pragma once

#include "core/widgets/tappable_card.h"
#include "features/pos/invoice_summary.h"

namespace trovel {

// One invoice of the archive: a receipt badge, the number, who bought and when, and the total.
// Choosing the card opens the invoice.
class InvoiceHistoryRow : public TappableCard {
    Q_OBJECT
public:
    explicit InvoiceHistoryRow(InvoiceSummary invoice, QWidget* parent = nullptr);

    const InvoiceSummary& invoice() const { return m_invoice; }

    // The customer and the local finalisation time, those that exist, joined with " · ".
    static QString subtitleOf(const InvoiceSummary& invoice);

Q_SIGNALS:
    void chosen(const QString& invoiceId);

private:
    InvoiceSummary m_invoice;
};

}  // namespace trovel
