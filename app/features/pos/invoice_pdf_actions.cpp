/*
 * Builds the invoice PDF and either hands it to the platform's share sheet or saves it in a folder
 * of the user. Both paths first yield to the event loop, then build the bytes and the file name
 * from the invoice. A download picks a folder, creates it if needed and writes the file. Failures
 * are thrown and reach whoever awaits the task.
 */
#include "features/pos/invoice_pdf_actions.h"

#include "core/format/file_name.h"
#include "core/platform/platform_plugins.h"
#include "features/pos/invoice_pdf.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <chrono>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace trovel {

namespace {

// A lookup that is not set, throws, or gives nothing or an empty path counts as no folder.
std::optional<QString> folderOrNone(const std::function<std::optional<QString>()>& lookup)
{
    if (!lookup)
        return std::nullopt;
    try {
        std::optional<QString> folder = lookup();
        if (folder && !folder->isEmpty())
            return folder;
    } catch (...) {
        // A failed lookup of this folder only means the next one is asked.
    }
    return std::nullopt;
}

// Tries downloads, then external storage, then documents. Documents is the last resort, so its
// lookup is not wrapped: an exception from it goes to the caller, and an empty path is an error.
QString chooseFolder(const InvoiceSaveFolders& folders)
{
    if (std::optional<QString> downloads = folderOrNone(folders.downloads))
        return *downloads;
    if (std::optional<QString> external = folderOrNone(folders.externalStorage))
        return *external;
    if (!folders.documents)
        throw std::runtime_error("No documents folder is available on this system.");
    const QString documents = folders.documents();
    if (documents.isEmpty())
        throw std::runtime_error("No documents folder is available on this system.");
    return documents;
}

// flush() moves Qt's own buffer to the system, and only then can the system be told to put it on
// disk. This has to come before commit(), so that the new name does not appear ahead of the data.
void syncToDisk(QSaveFile& file)
{
    if (!file.flush())
        return;  // commit reports the error
#ifdef Q_OS_WIN
    _commit(file.handle());
#else
    ::fsync(file.handle());
#endif
}

// Writes through a temporary file renamed into place, so a failure never leaves half a file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is read before the write is cancelled, so that cancelling cannot change it.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, reason).toStdString());
    }
    syncToDisk(file);
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

// Lets the caller show its busy state before the document is laid out on this thread.
QCoro::Task<> yieldToEventLoop()
{
    // Even a zero wait suspends the coroutine until the timer fires, which gives pending events a
    // turn.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

}  // namespace

InvoiceSaveFolders InvoiceSaveFolders::standard()
{
    InvoiceSaveFolders folders;
    folders.downloads = []() -> std::optional<QString> {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // The desktop's user folders point at home itself when the folder is switched off.
        if (folder.isEmpty() || folder == QDir::homePath())
            return std::nullopt;
        return folder;
    };
    // The standard set has no external storage, so the choice falls from downloads straight to
    // documents.
    folders.externalStorage = []() -> std::optional<QString> { return std::nullopt; };
    folders.documents = []() {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return folder;
    };
    return folders;
}

QString invoicePdfFileName(const QString& invoiceNumber)
{
    return QStringLiteral("Invoice_") + cleanFileName(invoiceNumber) + QStringLiteral(".pdf");
}

// The invoice is taken by value because the caller's copy may be gone by the time the coroutine
// resumes. The share object is only referenced and must outlive the task.
QCoro::Task<> shareInvoicePdf(SharePlatform& share, InvoiceDetail invoice)
{
    co_await yieldToEventLoop();
    const QByteArray bytes = buildInvoicePdf(invoice);
    co_await share.shareFile(bytes, invoicePdfFileName(invoice.invoiceNumber), QStringLiteral("application/pdf"));
}

QCoro::Task<> shareInvoicePdf(PlatformPlugins platform, InvoiceDetail invoice)
{
    // As this is a coroutine, the error surfaces when the task is awaited.
    if (!platform.share)
        throw std::runtime_error("No share sheet is available on this system.");
    co_await shareInvoicePdf(*platform.share, std::move(invoice));
}

QCoro::Task<InvoiceDownloadResult> downloadInvoicePdf(InvoiceDetail invoice, InvoiceSaveFolders folders)
{
    co_await yieldToEventLoop();
    const QByteArray bytes = buildInvoicePdf(invoice);
    // The name depends on the invoice number alone, so downloading the same invoice again into the
    // same folder replaces the earlier file.
    const QString fileName = invoicePdfFileName(invoice.invoiceNumber);
    const QDir folder(chooseFolder(folders));
    // The path "." stands for the folder itself; missing parents are created too, and an existing
    // folder counts as success.
    if (!folder.mkpath(QStringLiteral(".")))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1").arg(folder.path()).toStdString());
    const QString path = QDir::toNativeSeparators(folder.absoluteFilePath(fileName));
    writeFile(path, bytes);
    co_return InvoiceDownloadResult{path};
}

InvoicePdfActions InvoicePdfActions::standard(const PlatformPlugins& platform)
{
    InvoicePdfActions actions;
    // The lambda keeps its own copy of the plugins and passes a copy to the coroutine, so a
    // running share does not depend on this object.
    actions.share = [platform](InvoiceDetail invoice) { return shareInvoicePdf(platform, std::move(invoice)); };
    actions.download = [](InvoiceDetail invoice) { return downloadInvoicePdf(std::move(invoice)); };
    return actions;
}

}  // namespace trovel
