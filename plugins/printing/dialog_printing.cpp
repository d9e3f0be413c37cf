#include "printing/dialog_printing.h"

#include "printing/pdf_printer.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPromise>

#include <memory>

namespace trovel {

QFuture<void> DialogPrinting::printPdf(const QByteArray& pdf, const QString& jobName)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    // Opened without a nested event loop; the future settles when the dialog closes.
    auto* dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [promise, printer, pdf](int result) {
        try {
            if (result == QDialog::Accepted)
                printPdfPages(pdf, *printer);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    dialog->open();
    return promise->future();
}

}  // namespace trovel
