#include "features/platform/platform_api_client.h"

#include "core/api/api_error.h"
#include "core/api/reply_decoding.h"
#include "core/json/json_read.h"

#include <QPointer>

namespace trovel {

namespace {
const QString refreshTokenKey = QStringLiteral("platform_refresh_token");
}

PlatformApiClient::PlatformApiClient(QString baseUrl, KeyValueStore& store, QObject* parent)
    : QObject(parent), RestChannel(std::move(baseUrl)), m_store(store)
{
}

// The client goes with the services: a step that resumes after they have gone touches nothing.

QCoro::Task<> PlatformApiClient::login(QString username, QString password)
{
    const QPointer<PlatformApiClient> self(this);
    Json body = Json::object();
    body["username"] = toStd(username);
    body["password"] = toStd(password);
    const HttpReply reply = co_await postUnauthenticated(QStringLiteral("/api/v1/platform/auth/login"), std::move(body));
    if (!self)
        co_return;
    const Json session = decodeOrThrow(reply);
    // Everything is read before anything is held, so a malformed reply changes nothing.
    QString accessToken = requireString(session, "access_token");
    QString refreshToken = requireString(session, "refresh_token");
    std::optional<QString> displayName = optionalString(session, "display_name");

    m_sessions.begin(SessionTokens{QString(), std::move(accessToken), refreshToken});
    m_displayName = std::move(displayName);
    m_status = PlatformAuthStatus::loggedIn;
    m_pendingWrites.clear();
    co_await m_store.write(refreshTokenKey, std::move(refreshToken));
    if (self)
        Q_EMIT changed();
}

QCoro::Task<> PlatformApiClient::restoreSession()
{
    const QPointer<PlatformApiClient> self(this);
    const std::optional<QString> stored = co_await m_store.read(refreshTokenKey);
    if (!self)
        co_return;
    if (!stored) {
        m_status = PlatformAuthStatus::loggedOut;
    } else {
        // A session of the stored refresh token alone, until its refresh brings an access token.
        const std::shared_ptr<HeldSession> session = m_sessions.begin(SessionTokens{QString(), std::nullopt, stored});
        const std::optional<QString> accessToken = co_await tryRefresh(session);
        if (!self)
            co_return;
        m_status = accessToken ? PlatformAuthStatus::loggedIn : PlatformAuthStatus::loggedOut;
    }
    Q_EMIT changed();
}

QCoro::Task<> PlatformApiClient::logout()
{
    const QPointer<PlatformApiClient> self(this);
    const std::shared_ptr<HeldSession> ending = m_sessions.current();
    const std::optional<QString> remembered = ending ? ending->refreshToken() : std::nullopt;
    endSession();
    co_await m_store.remove(refreshTokenKey);
    if (!self)
        co_return;
    Q_EMIT changed();
    if (!remembered)
        co_return;
    try {
        Json body = Json::object();
        body["refresh_token"] = toStd(*remembered);
        co_await postUnauthenticated(QStringLiteral("/api/v1/platform/auth/logout"), std::move(body));
    } catch (const TransportError&) {
        // Best effort: the local session is already gone, and the reply is never read.
    }
}

QCoro::Task<std::optional<QString>> PlatformApiClient::tryRefresh(std::shared_ptr<HeldSession> session)
{
    const QPointer<PlatformApiClient> self(this);
    if (!session->refreshToken())
        co_return std::nullopt;

    Json body = Json::object();
    body["refresh_token"] = toStd(*session->refreshToken());
    const HttpReply reply = co_await postUnauthenticated(QStringLiteral("/api/v1/platform/auth/refresh"), std::move(body));

    // A logout or a new login while the refresh was under way ended the session it belongs to;
    // its outcome must neither bring that session back nor end the new one.
    if (!self || !m_sessions.isCurrent(session))
        co_return std::nullopt;

    Json granted;
    bool refused = false;
    try {
        granted = decodeOrThrow(reply);
    } catch (const ApiError&) {
        refused = true;
    }
    if (refused) {
        endSession();
        co_await m_store.remove(refreshTokenKey);
        if (self)
            Q_EMIT changed();
        co_return std::nullopt;
    }

    QString accessToken = requireString(granted, "access_token");
    QString refreshToken = requireString(granted, "refresh_token");
    if (std::optional<QString> displayName = optionalString(granted, "display_name"))
        m_displayName = std::move(displayName);
    m_sessions.renew(session, accessToken, refreshToken);
    co_await m_store.write(refreshTokenKey, std::move(refreshToken));
    co_return accessToken;
}

QCoro::Task<HttpReply> PlatformApiClient::postUnauthenticated(QString path, Json body)
{
    co_return co_await sendRaw(jsonRequest(HttpMethod::Post, uri(path), body));
}

void PlatformApiClient::endSession()
{
    m_sessions.end();
    m_displayName.reset();
    m_status = PlatformAuthStatus::loggedOut;
    m_pendingWrites.clear();
}

}  // namespace trovel
