#pragma once

#include "sale_record.h"

#include <QStringList>

#include <vector>

namespace trovel::demo {
struct DemoInvoice;
}

namespace trovel::soak {

// What the server's books say of the day's sales.
struct SaleBooks {
    int lost = 0;
    int doubled = 0;
    int wrongContent = 0;
    QStringList findings;
};

// Compares the sales with the invoices the server booked during the day. A sale is booked
// exactly once under the ids it went out under (not at all when it was given up before the
// server had it), with the location, lines, customer, tenders and override reason it was
// charged with; a sale with lines of its own is not booked again under another id; the checkout
// opened the invoice the sale became; and no invoice is booked for no sale.
SaleBooks compareSales(const std::vector<const SaleRecord*>& sales, const std::vector<const demo::DemoInvoice*>& booked);

}  // namespace trovel::soak
