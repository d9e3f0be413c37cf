/*
 * Reads one search result from JSON: id, code, name and type go through the required readers,
 * phone and balance through the optional ones.
 */
#include "shared/customers/customer_summary.h"

#include "core/json/json_read.h"

namespace trovel {

CustomerSummary CustomerSummary::fromJson(const Json& object)
{
    CustomerSummary summary;
    summary.id = requireString(object, "id");
    summary.customerCode = requireString(object, "customer_code");
    summary.name = requireString(object, "name");
    summary.phone = optionalString(object, "phone");
    summary.balance = optionalDecimal(object, "balance").value_or(Decimal());
    requireString(object, "customer_type");
    return summary;
}

}  // namespace trovel
