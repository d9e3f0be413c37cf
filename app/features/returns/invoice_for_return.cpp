/*
 * Reads a looked-up invoice from a JSON object: the invoice's reader passes the "lines" list to
 * the line's reader, element by element, and the cards of the return form are later built from the
 * result.
 */
#include "features/returns/invoice_for_return.h"

#include "core/json/json_read.h"

namespace trovel {

InvoiceLineForReturn InvoiceLineForReturn::fromJson(const Json& object)
{
    InvoiceLineForReturn line;
    line.id = requireString(object, "id");
    line.productName = requireString(object, "product_name");
    line.sku = requireString(object, "sku");
    line.quantity = requireDecimal(object, "quantity");
    line.alreadyReturned = requireDecimal(object, "already_returned");
    line.remainingEligible = requireDecimal(object, "remaining_eligible");
    // These three are read for the check alone; the results are dropped.
    requireString(object, "product_id");
    requireDecimal(object, "unit_price");
    requireDecimal(object, "line_total");
    return line;
}

InvoiceForReturn InvoiceForReturn::fromJson(const Json& object)
{
    InvoiceForReturn invoice;
    invoice.id = requireString(object, "id");
    invoice.invoiceNumber = requireString(object, "invoice_number");
    invoice.grandTotal = requireDecimal(object, "grand_total");
    requireString(object, "status");
    // A line that lacks a required field is not left out quietly, as each goes through the line's
    // own checks.
    invoice.lines = requireRecordList<InvoiceLineForReturn>(object, "lines");
    return invoice;
}

}  // namespace trovel
