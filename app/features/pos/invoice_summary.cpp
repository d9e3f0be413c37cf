/*
 * Reads one archive row from JSON through the shared readers, which tell required fields from
 * optional ones; a missing customer name or finalised time is left as none.
 */
#include "features/pos/invoice_summary.h"

#include "core/json/json_read.h"

namespace trovel {

InvoiceSummary InvoiceSummary::fromJson(const Json& object)
{
    InvoiceSummary summary;
    summary.id = requireString(object, "id");
    summary.invoiceNumber = requireString(object, "invoice_number");
    summary.customerName = optionalString(object, "customer_name");
    summary.grandTotal = requireDecimal(object, "grand_total");
    requireString(object, "payment_status");
    summary.finalizedAt = optionalDateTime(object, "finalized_at");
    return summary;
}

}  // namespace trovel
