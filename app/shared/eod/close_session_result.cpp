/*
 * Reads the reply to a close; the variance is taken as the server sent it, not worked out from the
 * other two figures.
 */
#include "shared/eod/close_session_result.h"

#include "core/json/json_read.h"

namespace trovel {

CloseSessionResult CloseSessionResult::fromJson(const Json& object)
{
    CloseSessionResult result;
    result.expectedCash = requireDecimal(object, "expected_cash");
    result.actualCash = requireDecimal(object, "actual_cash");
    result.variance = requireDecimal(object, "variance");
    requireString(object, "session_id");
    return result;
}

}  // namespace trovel
