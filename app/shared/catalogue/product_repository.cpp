#include "shared/catalogue/product_repository.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"
#include "core/json/read_error.h"
#include "core/local/local_database.h"

#include <QStringList>

namespace trovel {

namespace {

QString searchPath(const QString& query, const std::optional<QString>& categoryId)
{
    QStringList pairs;
    if (!query.isEmpty())
        pairs.append(QStringLiteral("q=") + encodeQueryComponent(query));
    if (categoryId)
        pairs.append(QStringLiteral("category_id=") + encodeQueryComponent(*categoryId));
    pairs.append(QStringLiteral("limit=%1").arg(ProductRepository::searchLimit));
    return QStringLiteral("/api/v1/products/search?") + pairs.join(QLatin1Char('&'));
}

}  // namespace

QCoro::Task<ProductSearchResult> ProductRepository::search(QString query, std::optional<QString> categoryId)
{
    const StoreTenant asking = m_database.currentTenant();
    Json reply;
    bool unreachable = false;
    try {
        reply = co_await m_api.getAuthed(searchPath(query, categoryId));
    } catch (const ApiError& error) {
        if (error.code() != QLatin1String("NETWORK_ERROR"))
            throw;
        unreachable = true;
    }
    if (unreachable)
        co_return co_await searchCache(std::move(query));

    // A body that is not JSON decodes to {}: without the key the reply could not be read, while a
    // null "results" is a search that found nothing.
    if (!reply.contains("results"))
        throw ReadError("Reply key \"results\" is missing");

    // Read everything before caching anything, so a malformed reply leaves the cache untouched.
    ProductSearchResult result;
    for (const Json& hit : optionalArray(reply, "results"))
        result.results.push_back(Product::fromSearchResult(asObject(hit, "results")));

    // A reply that comes back after another shop signed in is not that shop's to cache.
    if (m_database.currentTenant() != asking)
        co_return result;
    std::vector<Json> rows;
    rows.reserve(result.results.size());
    for (const Product& product : result.results)
        rows.push_back(product.toCacheRow());
    co_await m_database.upsertProducts(std::move(rows));
    co_return result;
}

QCoro::Task<ProductSearchResult> ProductRepository::searchCache(QString query)
{
    const std::vector<Json> rows = co_await m_database.searchProductsLocal(std::move(query), searchLimit);
    ProductSearchResult result;
    result.fromCache = true;
    for (const Json& row : rows)
        result.results.push_back(Product::fromCacheRow(row));
    co_return result;
}

}  // namespace trovel
