#pragma once

#include "core/platform/platform_plugins.h"
#include "features/pos/invoice_detail.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace trovel {

class SharePlatform;


// Where downloadInvoicePdf wrote the invoice.
struct InvoiceDownloadResult {
    QString path;  // the full path of the written file
};

// The folders an invoice may be saved into, asked in this order. The first two give none when
// the lookup fails or has no folder; the documents lookup throws when it cannot give one.
struct InvoiceSaveFolders {
    std::function<std::optional<QString>()> downloads;
    std::function<std::optional<QString>()> externalStorage;
    std::function<QString()> documents;

    // The user's downloads folder; no external storage (the desktop has none); the user's
    // documents folder, else the application's data folder.
    static InvoiceSaveFolders standard();
};

// "Invoice_<number>.pdf", the number cleaned so that it stays one file name on every platform:
// path separators, the characters Windows forbids and control characters become "-".
QString invoicePdfFileName(const QString& invoiceNumber);

// Builds the invoice's PDF and hands it to the share sheet in memory as "application/pdf" under
// its file name; ends when the sheet closes. A failure of the sheet reaches the caller. Without
// a share plug-in it fails with "No share sheet is available on this system."
QCoro::Task<> shareInvoicePdf(SharePlatform& share, InvoiceDetail invoice);
QCoro::Task<> shareInvoicePdf(PlatformPlugins platform, InvoiceDetail invoice);

// Builds the invoice's PDF and writes it into the first folder that `folders` gives, replacing a
// file of the same name. The bytes are on disk before it returns; a failed write leaves any
// earlier file whole and returns no path.
QCoro::Task<InvoiceDownloadResult> downloadInvoicePdf(InvoiceDetail invoice,
                                                      InvoiceSaveFolders folders = InvoiceSaveFolders::standard());

// What the invoice screens do to share and to save an invoice's PDF.
struct InvoicePdfActions {
    std::function<QCoro::Task<>(InvoiceDetail)> share;
    std::function<QCoro::Task<InvoiceDownloadResult>(InvoiceDetail)> download;

    // Through the platform's share plug-in, and into the standard folders.
    static InvoicePdfActions standard(const PlatformPlugins& platform);
};

}  // namespace trovel
