#include "core/api/api_client.h"

#include "core/api/api_error.h"
#include "core/api/reply_decoding.h"
#include "core/json/json_read.h"

namespace trovel {

ApiClient::ApiClient(QString baseUrl, SecureStorage& storage)
    : RestChannel(std::move(baseUrl)), m_storage(storage)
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
    const HttpReply reply = co_await sendRaw(std::move(request));
    co_return decodeOrThrow(reply);
}

QCoro::Task<std::optional<QString>> ApiClient::currentAccessToken()
{
    // Handed back, not awaited: one coroutine frame fewer on every request.
    return m_storage.getAccessToken();
}

QCoro::Task<std::optional<QString>> ApiClient::tryRefresh()
{
    const std::optional<QString> tenantId = co_await m_storage.getTenantId();
    const std::optional<QString> refreshToken = co_await m_storage.getRefreshToken();
    if (!tenantId || !refreshToken)
        co_return std::nullopt;

    bool refused = false;
    Json reply;
    try {
        reply = co_await refresh(*refreshToken, *tenantId);
    } catch (const ApiError&) {
        refused = true;
    }
    // A logout or a new login while the refresh was under way wins over its late reply.
    const std::optional<QString> heldNow = co_await m_storage.getRefreshToken();
    if (heldNow != refreshToken)
        co_return std::nullopt;
    if (refused) {
        co_await m_storage.clearTokens();
        co_return std::nullopt;
    }
    const QString accessToken = requireString(reply, "access_token");
    const QString newRefreshToken = requireString(reply, "refresh_token");
    co_await m_storage.saveTokens(accessToken, newRefreshToken, *tenantId);
    co_return accessToken;
}

}  // namespace trovel
