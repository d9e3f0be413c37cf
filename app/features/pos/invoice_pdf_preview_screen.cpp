/*
 * Builds the invoice's PDF while the screen is constructed and hands it, with a title, a file name
 * and a key, to the general preview screen, which does the rest.
 */
#include "features/pos/invoice_pdf_preview_screen.h"

#include "core/services/app_services.h"
#include "features/pos/invoice_pdf.h"
#include "features/pos/invoice_pdf_actions.h"

namespace trovel {

// The base is initialised before m_invoice, so the title, document and file name are read from the
// parameter before it is moved from.
InvoicePdfPreviewScreen::InvoicePdfPreviewScreen(AppServices& services, InvoiceDetail invoice, QWidget* parent)
    : PdfPreviewScreen(services.platform(),
                       {QStringLiteral("Preview — ") + invoice.invoiceNumber, buildInvoicePdf(invoice),
                        invoicePdfFileName(invoice.invoiceNumber), QStringLiteral("invoice_pdf_preview")},
                       parent),
      m_invoice(std::move(invoice))
{
}

}  // namespace trovel
