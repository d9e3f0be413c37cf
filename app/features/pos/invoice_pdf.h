#pragma once

#include <QByteArray>

namespace trovel {

struct InvoiceDetail;

// The A4 tax invoice of one invoice, as the bytes of a PDF file. A logo that cannot be read is
// left out; nothing else about the invoice can make this fail.
QByteArray buildInvoicePdf(const InvoiceDetail& invoice);

}  // namespace trovel
