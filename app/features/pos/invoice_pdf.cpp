/*
 * Assembles the invoice's sections, top to bottom, into a paged document and returns its bytes.
 */
#include "features/pos/invoice_pdf.h"

#include "core/pdf/pdf_document.h"
#include "features/pos/invoice_detail.h"
#include "features/pos/invoice_pdf_sections.h"

namespace trovel {

using namespace trovel::pdf;

QByteArray buildInvoicePdf(const InvoiceDetail& invoice)
{
    // A4 portrait; bands run edge to edge, so only the foot of the page has a margin.
    PdfDocument document({595.28f, 841.89f, {0, 0, 0, 28}});
    // Page 1 opens with the full header band, so only later pages get the banner. Capturing by
    // reference works because toPdf() runs before this function returns.
    document.setHeader([&invoice](const PdfPageInfo& page) -> PdfBlockPtr {
        return page.number > 1 ? invoice_pdf::continuationBanner(invoice) : nullptr;
    });
    document.setFooter([](const PdfPageInfo& page) { return invoice_pdf::pageFooter(page); });

    const PdfFlowPlacement content(16, 28, 28);
    document.add(invoice_pdf::headerBand(invoice));
    document.add(invoice_pdf::detailsAndParties(invoice), content);
    document.add(invoice_pdf::lineTable(invoice), content);
    document.add(invoice_pdf::paymentsAndTotals(invoice), {14, 28, 28});
    const std::optional<QString>& footer = invoice.store.receiptFooter;
    // A shop without a footer text, or with an empty one, gets no band.
    if (footer && !footer->isEmpty())
        document.add(invoice_pdf::footerBand(*footer), {20, 28, 28});
    return document.toPdf();
}

}  // namespace trovel
