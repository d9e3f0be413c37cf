#pragma once

#include "shared/catalogue/product.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace trovel {

class ApiClient;
class LocalDatabase;

// The one place products are searched: the server first, every product it returns written to
// the local cache of the shop that asked (nothing when another shop signed in before the reply),
// and the cache searched instead when the server cannot be reached. Keeps no state between calls.
class ProductRepository {
public:
    static constexpr int searchLimit = 50;

    ProductRepository(ApiClient& api, LocalDatabase& database) : m_api(api), m_database(database) {}

    // Only a NETWORK_ERROR falls back to the cache (which ignores the category); any other
    // ApiError, and a malformed reply (ReadError), one without "results" included, reach the
    // caller with nothing cached.
    QCoro::Task<ProductSearchResult> search(QString query, std::optional<QString> categoryId = std::nullopt);

private:
    QCoro::Task<ProductSearchResult> searchCache(QString query);

    ApiClient& m_api;
    LocalDatabase& m_database;
};

}  // namespace trovel
