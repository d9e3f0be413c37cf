/*
 * Turns each staff operation into one authenticated request and hands back just what the caller
 * needs from the reply. Paths to an account go through userPath, optional texts through
 * putIfNotEmpty and id lists through textList, so their rules hold alike in each request.
 * Arguments are taken by value because a coroutine can still be suspended after the caller's own
 * strings are gone.
 */
#include "features/staff/staff_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {

const QString usersPath = QStringLiteral("/api/v1/users");

// The encoding keeps an id to a single path segment: a/b gives /api/v1/users/a%2Fb, not a deeper
// path.
QString userPath(const QString& id)
{
    return usersPath + QLatin1Char('/') + encodePathSegment(id);
}

// A missing value and an empty one are treated alike: neither adds the key to the body.
void putIfNotEmpty(Json& body, const char* key, const std::optional<QString>& value)
{
    if (value && !value->isEmpty())
        body[key] = toStd(*value);
}

Json textList(const QStringList& texts)
{
    // Started as an explicit array, so an empty list is still sent as [], which setRoles relies on
    // to take away the last role.
    Json list = Json::array();
    for (const QString& text : texts)
        list.push_back(toStd(text));
    return list;
}

}  // namespace

QCoro::Task<std::vector<StaffSummary>> StaffApi::list(QString query)
{
    const Json reply = co_await m_api.getAuthed(searchedPath(usersPath, query));
    co_return requireRecordList<StaffSummary>(reply, "users");
}

QCoro::Task<StaffDetail> StaffApi::getDetail(QString id)
{
    co_return StaffDetail::fromJson(co_await m_api.getAuthed(userPath(id)));
}

QCoro::Task<QString> StaffApi::create(QString username, QString password, QString displayName,
                                      std::optional<QString> phone, std::optional<QString> email,
                                      QStringList roleIds, QString idempotencyKey)
{
    Json body = Json::object();
    body["username"] = toStd(username);
    body["password"] = toStd(password);
    body["display_name"] = toStd(displayName);
    putIfNotEmpty(body, "phone", phone);
    putIfNotEmpty(body, "email", email);
    if (!roleIds.isEmpty())
        body["role_ids"] = textList(roleIds);
    const Json reply = co_await m_api.postAuthed(usersPath, std::move(body), std::move(idempotencyKey));
    co_return requireString(reply, "id");
}

// The plain strings turn into optionals for putIfNotEmpty, so an empty phone or e-mail leaves its
// key out, while display_name is sent even when empty.
QCoro::Task<> StaffApi::update(QString id, QString displayName, QString phone, QString email)
{
    Json body = Json::object();
    body["display_name"] = toStd(displayName);
    putIfNotEmpty(body, "phone", phone);
    putIfNotEmpty(body, "email", email);
    co_await m_api.putAuthed(userPath(id), std::move(body));
}

// Sends the wanted state, not a flip of the current one, so the caller decides the direction.
QCoro::Task<> StaffApi::setActive(QString id, bool active, QString idempotencyKey)
{
    Json body = Json::object();
    body["active"] = active;
    co_await m_api.postAuthed(userPath(id) + QStringLiteral("/status"), std::move(body), std::move(idempotencyKey));
}

// The PUT carries the full set, so sending it twice ends in the same roles and no repeat key is
// taken.
QCoro::Task<> StaffApi::setRoles(QString id, QStringList roleIds)
{
    Json body = Json::object();
    body["role_ids"] = textList(roleIds);
    co_await m_api.putAuthed(userPath(id) + QStringLiteral("/roles"), std::move(body));
}

QCoro::Task<> StaffApi::resetPassword(QString id, QString newPassword, QString idempotencyKey)
{
    Json body = Json::object();
    body["new_password"] = toStd(newPassword);
    co_await m_api.postAuthed(userPath(id) + QStringLiteral("/reset-password"), std::move(body),
                              std::move(idempotencyKey));
}

QCoro::Task<std::vector<Role>> StaffApi::listRoles()
{
    const Json reply = co_await m_api.getAuthed(QStringLiteral("/api/v1/roles"));
    co_return requireRecordList<Role>(reply, "roles");
}

}  // namespace trovel
