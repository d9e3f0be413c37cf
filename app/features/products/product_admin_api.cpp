/*
 * Fetches the categories with an authenticated GET and turns the JSON array into id and name
 * options, in the reply's order; an empty array gives an empty list.
 */
#include "features/products/product_admin_api.h"

#include "core/api/api_client.h"
#include "core/json/json_read.h"

namespace trovel {

QCoro::Task<std::vector<MasterDataOption>> ProductAdminApi::listCategories()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/categories"));
    std::vector<MasterDataOption> options;
    for (const Json& item : requireArray(reply, "categories")) {
        const Json& category = asObject(item, "categories");
        options.push_back({requireString(category, "id"), requireString(category, "name")});
    }
    co_return options;
}

}  // namespace trovel
