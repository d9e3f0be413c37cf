/*
 * Serves the category, brand and unit routes of a shop's catalogue. Categories and brands share
 * one set of handlers: an EntryKind tells a handler which list of the shop to work on and which
 * words to answer with, and addEntryRoutes binds the handlers to one kind's paths. A handler first
 * resolves the caller's shop, and those that change entries or list inactive ones then check the
 * manage permission before they read the body or look up an id. Changes are made in place in the
 * shared DemoState.
 */
#include "add_route.h"
#include "catalog_fields.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <algorithm>

namespace trovel::demo {

namespace {

// Asked for by the full list and by every change. The plain option lists and the units need only a
// caller with a shop.
const QString manage = QStringLiteral("product.manage");

// Categories and brands are kept and served alike; each kind names its list and its records.
struct EntryKind {
    // A pointer to member and not to a list, so one kind serves every shop: shop.*kind.entries
    // picks that shop's own vector.
    std::vector<DemoCatalogEntry> DemoShop::*entries;
    const char* listKey;  // "categories" or "brands"
    const char* idPrefix;
    const char* what;     // "Category" or "Brand"
};

// The routes' lambdas hold references to these two objects, so they must stay at namespace scope
// and live as long as the server does.
const EntryKind categoryKind{&DemoShop::categories, "categories", "cat-new-", "Category"};
const EntryKind brandKind{&DemoShop::brands, "brands", "brand-new-", "Brand"};

// Looks only in the given shop's list, so an id of another shop, or a brand's id sent to a
// category route, ends in the 404. The reference points into the vector and holds only until an
// entry is added.
DemoCatalogEntry& requireEntry(DemoShop& shop, const EntryKind& kind, const QString& id)
{
    auto& entries = shop.*kind.entries;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const DemoCatalogEntry& entry) { return entry.id == id; });
    if (found == entries.end())
        throw HttpError{404, "NOT_FOUND", QStringLiteral("%1 not found").arg(QLatin1String(kind.what))};
    return *found;
}

// The plain option list: active entries, by name.
JsonReply listActive(DemoState& state, const EntryKind& kind, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    // Pointers are sorted and not the entries, because listAll relies on the stored order staying
    // the order of creation.
    std::vector<const DemoCatalogEntry*> active;
    for (const DemoCatalogEntry& entry : caller.shop.*kind.entries) {
        if (entry.active)
            active.push_back(&entry);
    }
    // Names compare by character code, so "Zinc" comes before "apple". Entries with equal names
    // keep the order in which they were made.
    std::stable_sort(active.begin(), active.end(),
                     [](const DemoCatalogEntry* a, const DemoCatalogEntry* b) { return a->name < b->name; });
    Json list = Json::array();
    for (const DemoCatalogEntry* entry : active)
        list.push_back({{"id", entry->id.toStdString()}, {"name", entry->name.toStdString()}});
    return {{{kind.listKey, std::move(list)}}};
}

// Every entry, inactive ones included, in the order they were made.
JsonReply listAll(DemoState& state, const EntryKind& kind, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    Json list = Json::array();
    for (const DemoCatalogEntry& entry : caller.shop.*kind.entries)
        list.push_back({{"id", entry.id.toStdString()},
                        {"name", entry.name.toStdString()},
                        {"local_name", textOrNull(entry.localName)},
                        {"active", entry.active}});
    return {{{kind.listKey, std::move(list)}}};
}

// An update stores what it receives: a local name left out is cleared.
void applyNames(DemoCatalogEntry& entry, const Json& body)
{
    entry.name = requiredName(body, "name", QStringLiteral("The name"));
    entry.localName = optionalTrimmed(body, "local_name");
}

JsonReply createEntry(DemoState& state, const EntryKind& kind, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    DemoCatalogEntry entry;
    // The names are read before a number is taken, so a refused body uses up no number and adds no
    // entry.
    applyNames(entry, requestObject(request));
    // Both kinds draw on the same counter: if a category becomes cat-new-7, a brand made next
    // becomes brand-new-8.
    entry.id = QLatin1String(kind.idPrefix) + QString::number(caller.shop.nextCatalogNumber++);
    // The entry has been moved from by now, so the answer is built from the stored one.
    const DemoCatalogEntry& made = (caller.shop.*kind.entries).emplace_back(std::move(entry));
    return {{{"id", made.id.toStdString()}, {"name", made.name.toStdString()}}, 201};
}

JsonReply updateEntry(DemoState& state, const EntryKind& kind, const QString& id, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    // The caller is const but its shop is a reference, so the entry changed here is the one in the
    // server's state.
    DemoCatalogEntry& entry = requireEntry(caller.shop, kind, id);
    applyNames(entry, requestObject(request));
    return {{{"id", entry.id.toStdString()}, {"name", entry.name.toStdString()}}};
}

JsonReply setEntryStatus(DemoState& state, const EntryKind& kind, const QString& id,
                         const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, manage);
    DemoCatalogEntry& entry = requireEntry(caller.shop, kind, id);
    // Nothing is deleted: an inactive entry drops out of listActive but stays in listAll, from
    // where it can be switched on again. Setting the state it already has changes nothing.
    entry.active = requireFlag(requestObject(request), "active");
    return {{{"id", entry.id.toStdString()}, {"active", entry.active}}};
}

// Units have no inactive state here and are not sorted; they come in the order in which the shop
// holds them.
JsonReply listUoms(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    Json list = Json::array();
    for (const DemoUom& unit : caller.shop.uoms)
        list.push_back({{"id", unit.id.toStdString()}, {"name", unit.name.toStdString()}, {"code", unit.code.toStdString()}});
    return {{{"uoms", std::move(list)}}};
}

// The list path takes both GET and POST. The fixed "all" path does not clash with the item path,
// though "all" would fit its <arg>, because the item path is bound to PUT only.
void addEntryRoutes(QHttpServer& server, DemoState& state, const EntryKind& kind, const char* path,
                    const char* allPath, const char* itemPath, const char* statusPath)
{
    using Method = QHttpServerRequest::Method;
    addRoute(server, Method::Get, path,
             [&state, &kind](const QHttpServerRequest& request) { return listActive(state, kind, request); });
    addRoute(server, Method::Get, allPath,
             [&state, &kind](const QHttpServerRequest& request) { return listAll(state, kind, request); });
    addRoute(server, Method::Post, path,
             [&state, &kind](const QHttpServerRequest& request) { return createEntry(state, kind, request); });
    addRoute<QString>(server, Method::Put, itemPath,
                      [&state, &kind](const QString& id, const QHttpServerRequest& request) {
                          return updateEntry(state, kind, id, request);
                      });
    addRoute<QString>(server, Method::Post, statusPath,
                      [&state, &kind](const QString& id, const QHttpServerRequest& request) {
                          return setEntryStatus(state, kind, id, request);
                      });
}

}  // namespace

// The state is captured by reference in each handler, so it must outlive the server.
void addCatalogRoutes(QHttpServer& server, DemoState& state)
{
    addEntryRoutes(server, state, categoryKind, "/api/v1/categories", "/api/v1/categories/all",
                   "/api/v1/categories/<arg>", "/api/v1/categories/<arg>/status");
    addEntryRoutes(server, state, brandKind, "/api/v1/brands", "/api/v1/brands/all", "/api/v1/brands/<arg>",
                   "/api/v1/brands/<arg>/status");
    addRoute(server, QHttpServerRequest::Method::Get, "/api/v1/uoms",
             [&state](const QHttpServerRequest& request) { return listUoms(state, request); });
}

}  // namespace trovel::demo
