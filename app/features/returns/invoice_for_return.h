#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <vector>

namespace trovel {

// One line of an invoice as offered for a return.
struct InvoiceLineForReturn {
    QString id;  // the invoice line a return refers to
    QString productName;
    QString sku;
    Decimal quantity;           // sold
    Decimal alreadyReturned;    // by earlier returns
    Decimal remainingEligible;  // what may still come back

    // "product_id", "unit_price" and "line_total" must be there too; they are not kept.
    static InvoiceLineForReturn fromJson(const Json& object);

    bool operator==(const InvoiceLineForReturn&) const = default;
};

// The invoice looked up for a return.
struct InvoiceForReturn {
    QString id;
    QString invoiceNumber;
    Decimal grandTotal;
    std::vector<InvoiceLineForReturn> lines;  // in reply order

    // "status" must be there as text; it is not kept.
    static InvoiceForReturn fromJson(const Json& object);
};

}  // namespace trovel
