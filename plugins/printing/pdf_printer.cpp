/*
 * Loads a PDF from memory, renders one page after another to an image and draws it on the printer.
 */
#include "printing/pdf_printer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace trovel {

namespace {

// Pages are rasterised; beyond this resolution the images only grow, not the print.
constexpr int maxRenderDpi = 300;

}  // namespace

void printPdfPages(const QByteArray& pdf, QPrinter& printer)
{
    // The document reads through the buffer and the buffer from these bytes, so they are declared
    // in this order and destroyed in reverse.
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        throw std::runtime_error("The document cannot be read for printing");

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer cannot start");
    const QRect area = painter.viewport();
    // PDF points are 1/72 inch. A 1200 dpi printer is capped at 300, so the scale is about 4.17
    // and a page 595 points wide becomes 2479 pixels.
    const double renderScale = std::min(printer.resolution(), maxRenderDpi) / 72.0;
    for (int page = 0; page < document.pageCount(); ++page) {
        // begin has already opened the first page.
        if (page > 0)
            printer.newPage();
        const QSizeF points = document.pagePointSize(page);
        const QImage image = document.render(page, (points * renderScale).toSize());
        // Uses the printer's own pixels, so the image is stretched from the render size to the
        // paper here, with its proportions kept.
        const QSize fitted = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QRect(area.topLeft(), fitted), image);
    }
    painter.end();
}

}  // namespace trovel
