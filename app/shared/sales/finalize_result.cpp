/*
 * Reads the invoice's id, number and grand total from the reply to a posted sale, all three
 * required, the total as a Decimal.
 */
#include "shared/sales/finalize_result.h"

#include "core/json/json_read.h"

namespace trovel {

FinalizeResult FinalizeResult::fromJson(const Json& object)
{
    FinalizeResult result;
    result.invoiceId = requireString(object, "invoice_id");
    result.invoiceNumber = requireString(object, "invoice_number");
    result.grandTotal = requireDecimal(object, "grand_total");
    optionalBool(object, "duplicate");
    return result;
}

}  // namespace trovel
