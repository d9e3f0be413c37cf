/*
 * Builds the receipt's PDF while the screen is constructed.
 */
#include "features/customers/receipt_pdf_preview_screen.h"

#include "features/customers/receipt_pdf.h"

namespace trovel {

// The base is initialised before m_data, so data is still whole when read and is moved from only
// afterwards.
ReceiptPdfPreviewScreen::ReceiptPdfPreviewScreen(PlatformPlugins platform, PaymentReceiptData data, QWidget* parent)
    : PdfPreviewScreen(platform,
                       {QStringLiteral("Receipt — ") + data.receiptNumber(), buildReceiptPdf(data), data.fileName(),
                        QStringLiteral("receipt_pdf_preview")},
                       parent),
      m_data(std::move(data))
{
}

}  // namespace trovel
