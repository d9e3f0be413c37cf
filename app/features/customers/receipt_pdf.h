#pragma once

#include <QByteArray>
#include <QString>

namespace trovel {

struct PaymentReceiptData;
struct StoreProfile;

// The one-page A5 payment receipt as the bytes of a PDF file. A logo that cannot be read is left
// out; texts too long for the page are cut with "…", so the receipt never runs to a second page.
QByteArray buildReceiptPdf(const PaymentReceiptData& data);

// The store's address parts that are set, in order, joined with ", ".
QString receiptAddress(const StoreProfile& store);

}  // namespace trovel
