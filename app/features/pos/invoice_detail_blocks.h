#pragma once

#include "core/widgets/flow_layout.h"
#include "features/pos/invoice_detail.h"

#include <QPixmap>

#include <optional>

class QWidget;

namespace trovel {

// The blocks of the invoice detail screen, each built from the loaded invoice.

// The shop's name over its address and contacts, on a dark teal gradient, with its logo.
QWidget* invoiceShopHeader(const InvoiceStoreDetail& store, QWidget* parent);
// Number and status pill, the local finalisation time, the customer and the status.
QWidget* invoiceSummaryCard(const InvoiceDetail& invoice, QWidget* parent);
// One invoice line: name, total, quantity and price, HSN and the tax chips.
QWidget* invoiceLineCard(const InvoiceLineDetail& line, QWidget* parent);
// Tenders, then the taxable total, tax and grand total.
QWidget* invoicePaymentCard(const InvoiceDetail& invoice, QWidget* parent);
// An icon and a heading, with an optional text at the right.
QWidget* invoiceSectionHeading(const QString& icon, const QString& title, const QString& trailing, QWidget* parent);

// The picture of a logo data URI: the Base64 text after its first "," (the whole text when it has
// none) read as an image. None when there is no logo, the Base64 is bad or the image unreadable.
std::optional<QPixmap> decodeLogo(const std::optional<QString>& dataUri);
// The shop's display name: the trade name when it is set and not empty, else the legal name.
QString storeDisplayName(const InvoiceStoreDetail& store);
// "CGST 2.50%: ₹12.50"
QString taxChipText(const InvoiceLineTax& tax);
// "2.5 KG × ₹450.00", then "  ·  HSN 2309" when the line has an HSN.
QString lineQuantityText(const InvoiceLineDetail& line);
// The Material icon of a tender method.
QString tenderIcon(const QString& method);

}  // namespace trovel
