#include "add_route.h"
#include "demo_routes.h"
#include "shop_caller.h"

#include <algorithm>
#include <array>

namespace trovel::demo {

namespace {

struct DemoCategory {
    const char* id;
    const char* name;
};

// The categories the seeded products belong to.
constexpr std::array<DemoCategory, 8> categories{{{"cat-cattle", "Cattle Feed"},
                                                  {"cat-poultry", "Poultry Feed"},
                                                  {"cat-aqua", "Aqua Feed"},
                                                  {"cat-goat", "Goat Feed"},
                                                  {"cat-oilcake", "Oil Cakes"},
                                                  {"cat-grains", "Grains & Bran"},
                                                  {"cat-supplements", "Supplements"},
                                                  {"cat-additives", "Feed Additives"}}};

// The categories that hold at least one of the shop's active products, by name.
JsonReply listCategories(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    std::vector<DemoCategory> used;
    for (const DemoCategory& category : categories) {
        const QString id = QString::fromLatin1(category.id);
        const bool inUse = std::any_of(caller.shop.products.begin(), caller.shop.products.end(),
                                       [&](const DemoProduct& product) { return product.active && product.categoryId == id; });
        if (inUse)
            used.push_back(category);
    }
    std::sort(used.begin(), used.end(),
              [](const DemoCategory& a, const DemoCategory& b) { return std::string_view(a.name) < b.name; });
    Json list = Json::array();
    for (const DemoCategory& category : used)
        list.push_back({{"id", category.id}, {"name", category.name}});
    return {{{"categories", std::move(list)}}};
}

}  // namespace

void addCatalogRoutes(QHttpServer& server, DemoState& state)
{
    addRoute(server, QHttpServerRequest::Method::Get, "/api/v1/categories",
             [&state](const QHttpServerRequest& request) { return listCategories(state, request); });
}

}  // namespace trovel::demo
