#pragma once

#include "core/widgets/pdf_preview_screen.h"
#include "features/customers/payment_receipt_data.h"

namespace trovel {

// The payment receipt on screen, with print and share where the platform offers them, both
// under the receipt's file name. Closing it returns to the ledger; nothing is returned.
class ReceiptPdfPreviewScreen : public PdfPreviewScreen {
    Q_OBJECT
public:
    ReceiptPdfPreviewScreen(PlatformPlugins platform, PaymentReceiptData data, QWidget* parent = nullptr);

    const PaymentReceiptData& data() const { return m_data; }

private:
    PaymentReceiptData m_data;
};

}  // namespace trovel
