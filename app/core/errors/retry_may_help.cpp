/*
 * Sorts failures by the status and retry mark of an ApiError; any other exception counts as worth
 * a retry.
 */
#include "core/errors/retry_may_help.h"

#include "core/api/api_error.h"

namespace trovel {

bool retryMayHelp(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        const int status = error.statusCode();
        // A plain 404 gives false, but a 404 marked retryable gives true, as does a 503.
        const bool refusal = status >= 400 && status < 500 && status != 408 && status != 429;
        return error.retryable() || !refusal;
    } catch (...) {
        return true;
    }
}

}  // namespace trovel
