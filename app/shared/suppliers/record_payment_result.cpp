/*
 * Reads the server's reply, taking an absent "duplicate" as false and refusing a reply without a
 * "payment_id".
 */
#include "shared/suppliers/record_payment_result.h"

#include "core/json/json_read.h"

namespace trovel {

RecordPaymentResult RecordPaymentResult::fromJson(const Json& object)
{
    RecordPaymentResult result;
    result.duplicate = optionalBool(object, "duplicate").value_or(false);
    requireString(object, "payment_id");
    return result;
}

}  // namespace trovel
