/*
 * Reads the server's pricing of a cart: the lines, each through QuoteLineResult::fromJson, then
 * the three totals. The totals are taken as the reply gives them and are not compared with the sum
 * of the lines.
 */
#include "shared/sales/quote_result.h"

#include "core/json/json_read.h"

namespace trovel {

QuoteLineResult QuoteLineResult::fromJson(const Json& object)
{
    QuoteLineResult line;
    line.productId = requireString(object, "product_id");
    requireString(object, "product_name");
    line.lineTotal = requireDecimal(object, "line_total");
    return line;
}

QuoteResult QuoteResult::fromJson(const Json& object)
{
    QuoteResult quote;
    quote.lines = requireRecordList<QuoteLineResult>(object, "lines");
    quote.taxableTotal = requireDecimal(object, "taxable_total");
    quote.taxTotal = requireDecimal(object, "tax_total");
    quote.grandTotal = requireDecimal(object, "grand_total");
    return quote;
}

}  // namespace trovel
