/*
 * Sends the requests that need no access token and supplies the token renewal that RestChannel
 * runs after a 401. Each reply goes through decodeOrThrow, so a caller receives a JSON object or
 * an exception. A renewal calls refresh, checks that its session is still current, then updates
 * the session holder before the storage.
 */
#include "core/api/api_client.h"

#include "core/api/api_error.h"
#include "core/api/reply_decoding.h"
#include "core/json/json_read.h"

namespace trovel {

ApiClient::ApiClient(QString baseUrl, SessionHolder& sessions, SecureStorage& storage)
    : RestChannel(std::move(baseUrl)), m_sessions(sessions), m_storage(storage)
{
}

QCoro::Task<Json> ApiClient::getUnauthed(QString path)
{
    HttpRequest request{HttpMethod::Get, uri(path), {}, {}};
    const HttpReply reply = co_await sendOrNetworkError(std::move(request));
    co_return decodeOrThrow(reply);
}

QCoro::Task<Json> ApiClient::postUnauthed(Json body, QString idempotencyKey)
{
    HttpRequest request = jsonRequest(HttpMethod::Post, uri(QStringLiteral("/api/v1/devices/register")), body);
    request.headers.append({QByteArrayLiteral("Idempotency-Key"), idempotencyKey.toUtf8()});
    const HttpReply reply = co_await sendOrNetworkError(std::move(request));
    co_return decodeOrThrow(reply);
}

QCoro::Task<Json> ApiClient::login(QString deviceUuid, QString username, QString password)
{
    Json body = Json::object();
    body["device_uuid"] = toStd(deviceUuid);
    body["username"] = toStd(username);
    body["password"] = toStd(password);
    HttpRequest request = jsonRequest(HttpMethod::Post, uri(QStringLiteral("/api/v1/auth/login")), body);
    // The request moves into the callee's own frame, so the returned task refers to none of the
    // locals here.
    return sendUnauthenticated(std::move(request));
}

QCoro::Task<Json> ApiClient::refresh(QString refreshToken, QString tenantId)
{
    Json body = Json::object();
    body["tenant_id"] = toStd(tenantId);
    body["refresh_token"] = toStd(refreshToken);
    HttpRequest request = jsonRequest(HttpMethod::Post, uri(QStringLiteral("/api/v1/auth/refresh")), body);
    return sendUnauthenticated(std::move(request));
}

QCoro::Task<Json> ApiClient::sendUnauthenticated(HttpRequest request)
{
    // sendRaw leaves a lost connection as TransportError. tryRefresh catches only ApiError, so
    // such a failure passes through it and does not clear the tokens.
    const HttpReply reply = co_await sendRaw(std::move(request));
    co_return decodeOrThrow(reply);
}

QCoro::Task<std::optional<QString>> ApiClient::tryRefresh(std::shared_ptr<HeldSession> session)
{
    if (!session->refreshToken())
        co_return std::nullopt;
    // Taken before the await, so the refresh and the later save name the same tenant.
    const QString tenantId = session->tenantId();

    bool refused = false;
    Json reply;
    try {
        reply = co_await refresh(*session->refreshToken(), tenantId);
    } catch (const ApiError&) {
        // A handler cannot contain co_await, so the flag carries the refusal down to where the
        // storage can be cleared.
        refused = true;
    }
    // A sign-out or another sign-in while the refresh was under way ended the session it belongs
    // to: its outcome changes nothing of the session now.
    if (!m_sessions.isCurrent(session))
        co_return std::nullopt;
    if (refused) {
        // The session stays, with its shop and without tokens.
        m_sessions.dropTokens(session);
        co_await m_storage.clearTokens();
        co_return std::nullopt;
    }
    const QString accessToken = requireString(reply, "access_token");
    const QString newRefreshToken = requireString(reply, "refresh_token");
    // The session gets the new token before the save suspends, so a request whose 401 arrives
    // meanwhile can already use it.
    m_sessions.renew(session, accessToken, newRefreshToken);
    co_await m_storage.saveTokens(accessToken, newRefreshToken, tenantId);
    co_return accessToken;
}

}  // namespace trovel
