/*
 * Shows a print dialog and prints the PDF on the chosen printer once the user accepts.
 */
#include "printing/dialog_printing.h"

#include "common/dialog_future.h"
#include "printing/pdf_printer.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace trovel {

QFuture<void> DialogPrinting::printPdf(const QByteArray& pdf, const QString& jobName)
{
    // The dialog holds only a raw pointer to the printer, so the callback shares ownership and
    // keeps it alive until printing is done.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    auto* dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
    return openDialogFuture(dialog, [printer, pdf] { printPdfPages(pdf, *printer); });
}

}  // namespace trovel
