#pragma once

#include "core/widgets/card_frame.h"
#include "features/pos/invoice_summary.h"

namespace trovel {

// One invoice of the archive: a receipt badge, the number, who bought and when, and the total.
// A click anywhere on the card opens the invoice.
class InvoiceHistoryRow : public CardFrame {
    Q_OBJECT
public:
    explicit InvoiceHistoryRow(InvoiceSummary invoice, QWidget* parent = nullptr);

    const InvoiceSummary& invoice() const { return m_invoice; }

    // The customer and the local finalisation time, those that exist, joined with " · ".
    static QString subtitleOf(const InvoiceSummary& invoice);

Q_SIGNALS:
    void chosen(const QString& invoiceId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    InvoiceSummary m_invoice;
    bool m_pressed = false;
};

}  // namespace trovel
