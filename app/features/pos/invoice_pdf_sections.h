#pragma once

#include "core/decimal.h"
#include "core/pdf/pdf_block.h"
#include "core/pdf/pdf_document.h"
#include "core/pdf/printed_money.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace trovel {

struct InvoiceDetail;

// The bands and boxes of the A4 tax invoice, each built as one block of the page flow.
namespace invoice_pdf {

using pdf::printedMoney;
QString twoDecimals(const Decimal& amount);

pdf::PdfBlockPtr headerBand(const InvoiceDetail& invoice);
pdf::PdfBlockPtr detailsAndParties(const InvoiceDetail& invoice);
pdf::PdfBlockPtr lineTable(const InvoiceDetail& invoice);
pdf::PdfBlockPtr paymentsAndTotals(const InvoiceDetail& invoice);
pdf::PdfBlockPtr footerBand(const QString& footer);
pdf::PdfBlockPtr continuationBanner(const InvoiceDetail& invoice);
pdf::PdfBlockPtr pageFooter(const pdf::PdfPageInfo& page);

}  // namespace invoice_pdf
}  // namespace trovel
