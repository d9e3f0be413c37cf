#pragma once

#include "features/products/master_data_option.h"

#include <QCoro/QCoroTask>

#include <vector>

namespace trovel {

class ApiClient;

// The catalogue administration endpoints, made per use around the shared client; it owns
// nothing, caches nothing and retries nothing. Request failures are the client's ApiError,
// unchanged; a reply that breaks the reading rules is a ReadError.
class ProductAdminApi {
public:
    explicit ProductAdminApi(ApiClient& api) : m_api(api) {}

    // The categories for chips and drop-downs, in reply order.
    QCoro::Task<std::vector<MasterDataOption>> listCategories();

private:
    ApiClient& m_api;
};

}  // namespace trovel
