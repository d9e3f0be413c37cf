// The shop's audit trail, newest first, searched over the action code and the entity type.
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <algorithm>

namespace trovel::demo {

namespace {

// The actor, entity id and reason go through textOrNull because an entry may lack them, as seeded
// approvals do. An empty afterJson becomes null without being parsed; any other value has to be
// valid JSON.
Json auditEntryJson(const DemoAuditEntry& entry)
{
    Json reply = {{"id", entry.id.toStdString()},
                  {"actor_name", textOrNull(entry.actorName)},
                  {"action_code", entry.actionCode.toStdString()},
                  {"entity_type", entry.entityType.toStdString()},
                  {"entity_id", textOrNull(entry.entityId)},
                  {"reason", textOrNull(entry.reason)},
                  {"before", nullptr},
                  {"after", entry.afterJson.isEmpty() ? Json(nullptr) : Json::parse(entry.afterJson.toStdString())},
                  {"created_at", isoUtc(entry.createdAt)}};
    return reply;
}

// Missing, non-numeric, negative or int-overflowing text gives the fallback, while a number that
// is too large is cut to the cap. With fallback 50 and cap 200, "abc" and "-1" give 50, "500"
// gives 200 and "0" stays 0, which yields an empty page.
int boundedNumber(const QHttpServerRequest& request, const QString& key, int fallback, int largest)
{
    bool read = false;
    const int value = queryText(request, key).toInt(&read);
    return read && value >= 0 ? std::min(value, largest) : fallback;
}

JsonReply listAuditLog(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "tenant.admin");
    const QString q = queryText(request, "q").trimmed();
    const int limit = boundedNumber(request, "limit", 50, 200);
    int skip = boundedNumber(request, "offset", 0, 1'000'000);
    Json entries = Json::array();
    const std::vector<DemoAuditEntry>& log = caller.shop.auditLog;
    // The log is stored oldest first, so walking it backwards gives the newest first, and the walk
    // stops once the page is full.
    for (auto entry = log.rbegin(); entry != log.rend() && int(entries.size()) < limit; ++entry) {
        if (!q.isEmpty() && !entry->actionCode.contains(q, Qt::CaseInsensitive) &&
            !entry->entityType.contains(q, Qt::CaseInsensitive))
            continue;
        // Only entries that passed the search use up the offset, so pages are cut from the
        // matches: offset 50 with limit 50 gives the 51st to 100th newest match.
        if (skip > 0) {
            --skip;
            continue;
        }
        entries.push_back(auditEntryJson(*entry));
    }
    return {{{"entries", std::move(entries)}}};
}

}  // namespace

void addAuditRoutes(QHttpServer& server, DemoState& state)
{
    addRoute(server, QHttpServerRequest::Method::Get, "/api/v1/audit-logs",
             [&state](const QHttpServerRequest& request) { return listAuditLog(state, request); });
}

}  // namespace trovel::demo
