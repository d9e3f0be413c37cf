/*
 * Serves the console's audit and error logs as filtered pages of JSON. Each handler checks the
 * administrator, reads its filters from the query and builds a predicate, then hands that and a
 * record converter to the shared page template, which walks the whole log. A filter left out
 * matches everything, while a malformed number or time is refused. The logs are only read here.
 */
#include "add_route.h"
#include "demo_routes.h"
#include "platform_caller.h"
#include "request_reading.h"

#include <QRegularExpression>

#include <functional>
#include <limits>

namespace trovel::demo {

namespace {

constexpr int logPageSize = 20;
constexpr int largestPageSize = 100;

// Parsed so that the client gets nested JSON and not a quoted string. parse throws on text that is
// not JSON, which fails the whole reply.
Json objectOrNull(const QString& jsonText)
{
    return jsonText.isEmpty() ? Json(nullptr) : Json::parse(jsonText.toStdString());
}

// Both bounds are inclusive, and a value outside them is refused, not clamped: a limit of 101 is
// an error. The fallback answers a missing or empty parameter and is not checked against the
// bounds.
int whole(const QHttpServerRequest& request, const QString& key, int fallback, int least, int most)
{
    const QString text = queryText(request, key);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    // toInt returns 0 for text that is not a number, so ok is what tells "abc" from a real "0".
    const int value = text.toInt(&ok);
    if (!ok || value < least || value > most)
        throw validationError(QStringLiteral("%1 must be a whole number from %2 to %3").arg(key).arg(least).arg(most));
    return value;
}

// No value means that side of the time range is open; it is not an error.
std::optional<QDateTime> instant(const QHttpServerRequest& request, const QString& key)
{
    const QString text = queryText(request, key);
    if (text.isEmpty())
        return std::nullopt;
    // Text without a zone or offset is read in the server's local time.
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        throw validationError(QStringLiteral("%1 must be an ISO-8601 date-time").arg(key));
    return time;
}

// Both ends are inclusive. The comparison is between instants, so the bounds and the record may
// carry different offsets.
bool within(const QDateTime& time, const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    return (!from || time >= *from) && (!to || time <= *to);
}

// Every word of the free text appears in one of the texts, in any case.
bool matchesWords(const QString& query, const QStringList& texts)
{
    // The words are split at white space and so contain no newline, which means that joining with
    // one keeps a word from matching across two texts. "anil refund" matches an actor "Anil" with
    // the reason "Refund given". A blank query has no words and matches every record.
    const QString haystack = texts.join(QLatin1Char('\n'));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : query.split(blanks, Qt::SkipEmptyParts)) {
        if (!haystack.contains(word, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// The whole value has to match, but case is ignored: "login" finds "LOGIN" and not "LOGIN_FAILED".
bool sameOrUnset(const QString& filter, const QString& value)
{
    return filter.isEmpty() || filter.compare(value, Qt::CaseInsensitive) == 0;
}

// The page of the matching records that limit and offset ask for, with the count of all.
template <class Record, class ToJson>
JsonReply page(const QHttpServerRequest& request, const std::vector<Record>& log,
               const std::function<bool(const Record&)>& matches, ToJson toJson)
{
    const int limit = whole(request, QStringLiteral("limit"), logPageSize, 1, largestPageSize);
    const int offset = whole(request, QStringLiteral("offset"), 0, 0, std::numeric_limits<int>::max());
    Json entries = Json::array();
    int total = 0;
    for (const Record& record : log) {
        if (!matches(record))
            continue;
        // At this point total is the record's index among the matches, so offset 20 with limit 20
        // takes matches 20 to 39. Records outside the page are counted but not converted.
        if (total >= offset && total < offset + limit)
            entries.push_back(toJson(record));
        // Counting goes on after the page is full, because the reply gives the number of all
        // matches.
        ++total;
    }
    return {{{"entries", std::move(entries)}, {"total", total}}};
}

// The first four fields are sent as plain text even when empty; the later ones turn into null.
Json auditJson(const DemoAuditEvent& event)
{
    return {{"id", event.id.toStdString()},
            {"action_code", event.actionCode.toStdString()},
            {"entity_type", event.entityType.toStdString()},
            {"created_at", isoUtc(event.createdAt)},
            {"tenant_id", textOrNull(event.tenantId)},
            {"tenant_name", textOrNull(event.tenantName)},
            {"actor_user_id", textOrNull(event.actorUserId)},
            {"actor_name", textOrNull(event.actorName)},
            {"actor_device_id", textOrNull(event.actorDeviceId)},
            {"actor_platform_admin_id", textOrNull(event.actorPlatformAdminId)},
            {"actor_platform_admin_name", textOrNull(event.actorPlatformAdminName)},
            {"entity_id", textOrNull(event.entityId)},
            {"before_json", objectOrNull(event.beforeJson)},
            {"after_json", objectOrNull(event.afterJson)},
            {"reason", textOrNull(event.reason)},
            {"request_id", textOrNull(event.requestId)},
            {"ip_address", textOrNull(event.ipAddress)},
            {"user_agent", textOrNull(event.userAgent)}};
}

// status_code is sent as a number. request_body goes through objectOrNull and so has to be stored
// as JSON text, while query_params is passed on as plain text.
Json errorJson(const DemoErrorRecord& record)
{
    return {{"id", record.id.toStdString()},
            {"status_code", record.statusCode},
            {"message", record.message.toStdString()},
            {"created_at", isoUtc(record.createdAt)},
            {"request_id", textOrNull(record.requestId)},
            {"code", textOrNull(record.code)},
            {"method", textOrNull(record.method)},
            {"path", textOrNull(record.path)},
            {"query_params", textOrNull(record.queryParams)},
            {"request_body", objectOrNull(record.requestBody)},
            {"ip_address", textOrNull(record.ipAddress)},
            {"user_agent", textOrNull(record.userAgent)},
            {"tenant_id", textOrNull(record.tenantId)},
            {"actor_user_id", textOrNull(record.actorUserId)},
            {"actor_platform_admin_id", textOrNull(record.actorPlatformAdminId)},
            {"stack_trace", textOrNull(record.stackTrace)}};
}

// Filters: action_code, entity_type and tenant_id exactly; q over the reason, the actors, the
// tenant's name and the action; from and to bound the creation time.
JsonReply auditLog(DemoState& state, const QHttpServerRequest& request)
{
    // Comes first, so a caller who is not signed in is refused before hearing about a bad filter.
    requireConsoleAdmin(state, request);
    const QString actionCode = queryText(request, QStringLiteral("action_code"));
    const QString entityType = queryText(request, QStringLiteral("entity_type"));
    const QString tenantId = queryText(request, QStringLiteral("tenant_id"));
    const QString query = queryText(request, QStringLiteral("q"));
    const std::optional<QDateTime> from = instant(request, QStringLiteral("from"));
    const std::optional<QDateTime> to = instant(request, QStringLiteral("to"));
    // The lambda refers to the locals above, which is fine because page uses it before this
    // function returns. The std::function type is spelled out because page could not deduce Record
    // from a bare lambda. Unlike the two codes, tenant_id is compared with case.
    const std::function<bool(const DemoAuditEvent&)> matches = [&](const DemoAuditEvent& event) {
        return sameOrUnset(actionCode, event.actionCode) && sameOrUnset(entityType, event.entityType)
               && (tenantId.isEmpty() || tenantId == event.tenantId) && within(event.createdAt, from, to)
               && matchesWords(query, {event.reason, event.actorName, event.actorPlatformAdminName, event.tenantName,
                                       event.actionCode});
    };
    return page(request, state.data.platformAuditLog, matches, auditJson);
}

// Filters: status_code and method exactly; q over the path and the message; from and to.
JsonReply errorLog(DemoState& state, const QHttpServerRequest& request)
{
    requireConsoleAdmin(state, request);
    const QString statusText = queryText(request, QStringLiteral("status_code"));
    // Optional, so that no filter differs from a filter for status 0. The fallback passed to whole
    // goes unused, as the text is known not to be empty.
    const std::optional<int> statusCode =
        statusText.isEmpty() ? std::nullopt
                             : std::optional<int>(whole(request, QStringLiteral("status_code"), 0, 0, 999));
    const QString method = queryText(request, QStringLiteral("method"));
    const QString query = queryText(request, QStringLiteral("q"));
    const std::optional<QDateTime> from = instant(request, QStringLiteral("from"));
    const std::optional<QDateTime> to = instant(request, QStringLiteral("to"));
    const std::function<bool(const DemoErrorRecord&)> matches = [&](const DemoErrorRecord& record) {
        return (!statusCode || *statusCode == record.statusCode) && sameOrUnset(method, record.method)
               && within(record.createdAt, from, to) && matchesWords(query, {record.path, record.message});
    };
    return page(request, state.data.platformErrorLog, matches, errorJson);
}

}  // namespace

// Both routes keep a reference to state, which must therefore outlive them.
void addPlatformLogRoutes(QHttpServer& server, DemoState& state)
{
    const auto get = QHttpServerRequest::Method::Get;
    addRoute(server, get, "/api/v1/platform/audit-logs",
             [&state](const QHttpServerRequest& request) { return auditLog(state, request); });
    addRoute(server, get, "/api/v1/platform/error-logs",
             [&state](const QHttpServerRequest& request) { return errorLog(state, request); });
}

}  // namespace trovel::demo
