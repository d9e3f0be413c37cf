/*
 * Fetches a stored product again and prints an API or read error instead of passing it on; other
 * exceptions still reach the caller.
 */
#include "shared/catalogue/stored_product_read_back.h"

#include "core/api/api_error.h"
#include "core/errors/error_hooks.h"
#include "core/json/read_error.h"
#include "shared/catalogue/product_admin_api.h"

#include <exception>

namespace trovel {

QCoro::Task<> readStoredProductBack(ApiClient* api, QString productId, QString lead)
{
    try {
        // The record itself is dropped; only a failure matters here.
        co_await ProductAdminApi(*api).getDetail(productId);
    } catch (const ApiError&) {
        printFailure(lead, std::current_exception());
    } catch (const ReadError&) {
        printFailure(lead, std::current_exception());
    }
}

}  // namespace trovel
