#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <vector>

namespace trovel {

// One priced line of a quote.
struct QuoteLineResult {
    QString productId;
    Decimal lineTotal;

    // "product_name" must be text, though it is not kept.
    static QuoteLineResult fromJson(const Json& object);
};

// The server's pricing of a cart.
struct QuoteResult {
    std::vector<QuoteLineResult> lines;  // in reply order
    Decimal taxableTotal;
    Decimal taxTotal;  // the GST on the sale
    Decimal grandTotal;  // what the customer pays

    static QuoteResult fromJson(const Json& object);
};

}  // namespace trovel
