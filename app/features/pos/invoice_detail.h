#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace trovel {

// The shop's letterhead as printed on one invoice.
struct InvoiceStoreDetail {
    QString legalName;
    std::optional<QString> tradeName;
    std::optional<QString> gstin;
    std::optional<QString> fssaiLicenseNo;
    std::optional<QString> phone;
    std::optional<QString> email;
    QString addressLine1;
    std::optional<QString> addressLine2;
    QString city;
    std::optional<QString> district;
    QString stateCode;
    std::optional<QString> postalCode;
    std::optional<QString> receiptFooter;
    std::optional<QString> logoDataUri;  // a data URI holding the Base64 text of an image file

    // The address parts that are set and not empty, joined with ", "; empty when none are.
    QString fullAddress() const;

    // Every present key must be text or null; "receipt_header" is checked, not kept.
    static InvoiceStoreDetail fromJson(const Json& object);
};

// One tax component of a line, as the server names it.
struct InvoiceLineTax {
    QString taxType;
    Decimal rate;  // percent
    Decimal amount;

    static InvoiceLineTax fromJson(const Json& object);
};

struct InvoiceLineDetail {
    QString productName;
    QString sku;
    std::optional<QString> hsn;
    QString uomCode;  // the unit the quantity is counted in
    Decimal quantity;
    Decimal unitPrice;
    Decimal discountAmount;
    Decimal taxableValue;
    Decimal lineTotal;
    std::vector<InvoiceLineTax> taxBreakdown;  // in reply order

    // A present "tax_total" must be a decimal text, though it is not kept.
    static InvoiceLineDetail fromJson(const Json& object);
};

// One recorded payment.
struct InvoiceTenderDetail {
    QString method;  // CASH, CREDIT, UPI, BANK, OTHER or another code of the server
    Decimal amount;

    static InvoiceTenderDetail fromJson(const Json& object);
};

// One finalised invoice in full. The server computes every number; the client only reads them.
struct InvoiceDetail {
    QString id;
    QString invoiceNumber;
    std::optional<QString> customerName;  // none for a walk-in sale
    Decimal subtotal;
    Decimal discountTotal;
    Decimal taxableTotal;
    Decimal taxTotal;
    Decimal roundingAmount;  // may be negative
    Decimal grandTotal;
    QString paymentStatus;  // PAID, PARTIAL, CREDIT, REFUNDED or another code of the server
    std::optional<QDateTime> finalizedAt;  // UTC when the text carries a zone, else local
    std::vector<InvoiceLineDetail> lines;  // in reply order
    std::vector<InvoiceTenderDetail> tenders;  // in reply order, may be empty
    InvoiceStoreDetail store;

    static InvoiceDetail fromJson(const Json& object);
};

}  // namespace trovel
