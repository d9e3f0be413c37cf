#pragma once

#include "core/decimal.h"
#include "core/pdf/pdf_block.h"
#include "core/pdf/pdf_document.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace trovel {

struct InvoiceDetail;

// The bands and boxes of the A4 tax invoice, each built as one block of the page flow.
namespace invoice_pdf {

// "Rs. 1234.50": two decimals, half away from zero, no grouping, "Rs. -0.40" below zero.
QString printedMoney(const Decimal& amount);
QString twoDecimals(const Decimal& amount);

// The picture bytes of the store's logo data URI; nothing when there is none or it is not Base64.
std::optional<QByteArray> logoBytes(const InvoiceDetail& invoice);

pdf::PdfBlockPtr headerBand(const InvoiceDetail& invoice);
pdf::PdfBlockPtr detailsAndParties(const InvoiceDetail& invoice);
pdf::PdfBlockPtr lineTable(const InvoiceDetail& invoice);
pdf::PdfBlockPtr paymentsAndTotals(const InvoiceDetail& invoice);
pdf::PdfBlockPtr footerBand(const QString& footer);
pdf::PdfBlockPtr continuationBanner(const InvoiceDetail& invoice);
pdf::PdfBlockPtr pageFooter(const pdf::PdfPageInfo& page);

}  // namespace invoice_pdf
}  // namespace trovel
