#pragma once

#include "core/widgets/pdf_preview_screen.h"
#include "features/pos/invoice_detail.h"

namespace trovel {

class AppServices;

// The invoice's A4 document on screen, with print and share actions where the platform offers
// them. Nothing is returned when it closes.
class InvoicePdfPreviewScreen : public PdfPreviewScreen {
    Q_OBJECT
public:
    InvoicePdfPreviewScreen(AppServices& services, InvoiceDetail invoice, QWidget* parent = nullptr);

    const InvoiceDetail& invoice() const { return m_invoice; }

private:
    InvoiceDetail m_invoice;
};

}  // namespace trovel
