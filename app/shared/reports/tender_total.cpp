/*
 * Reads one payment method's code and total, both required in the object.
 */
#include "shared/reports/tender_total.h"

#include "core/json/json_read.h"

namespace trovel {

TenderTotal TenderTotal::fromJson(const Json& object)
{
    return {requireString(object, "method"), requireDecimal(object, "total")};
}

}  // namespace trovel
