/*
 * Turns each administrative action on stock locations into one authenticated request and reads
 * replies where the caller needs them. The methods are coroutines taking their arguments by value,
 * so these outlive the wait, but the ApiClient is held by reference and must outlive each call.
 */
#include "features/products/location_admin_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {

const QString locationsPath = QStringLiteral("/api/v1/locations");

// Encoding keeps an id such as "a/b" within one path segment.
QString locationPath(const QString& id) { return locationsPath + QLatin1Char('/') + encodePathSegment(id); }

}  // namespace

QCoro::Task<std::vector<LocationDetail>> LocationAdminApi::listAll()
{
    const Json reply = co_await m_api.getAuthed(locationsPath + QStringLiteral("/all"));
    co_return requireRecordList<LocationDetail>(reply, "locations");
}

QCoro::Task<LocationDetail> LocationAdminApi::create(QString code, QString name, QString type, QString idempotencyKey)
{
    Json body = Json::object();
    body["code"] = toStd(code);
    body["name"] = toStd(name);
    body["type"] = toStd(type);
    const Json reply = co_await m_api.postAuthed(locationsPath, std::move(body), std::move(idempotencyKey));
    co_return LocationDetail::fromJson(reply);
}

QCoro::Task<> LocationAdminApi::update(QString id, QString name, QString type)
{
    Json body = Json::object();
    body["name"] = toStd(name);
    body["type"] = toStd(type);
    // The reply is dropped; a caller who wants the stored state must read it again.
    co_await m_api.putAuthed(locationPath(id), std::move(body));
}

QCoro::Task<> LocationAdminApi::setActive(QString id, bool active)
{
    Json body = Json::object();
    body["active"] = active;
    // A new key for each call makes every switch a request of its own, even back to an earlier
    // state.
    co_await m_api.postAuthed(locationPath(id) + QStringLiteral("/status"), std::move(body), newUuidV4());
}

}  // namespace trovel
