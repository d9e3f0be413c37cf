/*
 * Turns the reply to a posted return into the number and refund shown to the user afterwards.
 */
#include "features/returns/post_return_result.h"

#include "core/json/json_read.h"

namespace trovel {

PostReturnResult PostReturnResult::fromJson(const Json& object)
{
    PostReturnResult result;
    requireString(object, "return_id");
    result.returnNumber = requireString(object, "return_number");
    result.totalRefund = requireDecimal(object, "total_refund");
    return result;
}

}  // namespace trovel
