#pragma once

#include "demo_data.h"
#include "json_reply.h"

namespace trovel::demo {

// A cart priced the way the shop prices it: the selling price includes GST, and each line's
// taxable value and CGST/SGST are worked back from the line total at its tax profile's rates,
// to the paisa. Amounts are in paise, quantities in thousandths.
struct PricedLine {
    const DemoProduct* product = nullptr;
    const DemoTaxProfile* profile = nullptr;
    qint64 quantity = 0;
    qint64 unitPrice = 0;
    qint64 taxable = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    qint64 total = 0;
};

struct PricedSale {
    std::vector<PricedLine> lines;
    qint64 taxable = 0;
    qint64 tax = 0;
    qint64 grand = 0;
};

// The "lines" of a quote or sale body: each {"product_id", "quantity"} names an active product
// with a selling price and a quantity above zero, whole unless the product is sold loose. Any
// other input is a VALIDATION_ERROR.
PricedSale priceLines(DemoShop& shop, const Json& body);

// The quote reply: priced lines and the totals, every amount as two-decimal text.
Json quoteJson(const PricedSale& sale);

}  // namespace trovel::demo
