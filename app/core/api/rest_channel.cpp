/*
 * Turns a path and an optional JSON body into an HTTP exchange, and runs the authenticated calls
 * through one shared sequence. withAuthRetry sends with the current session's token and, on a 401,
 * asks renewedToken for another, which comes from the session itself or from the subclass's
 * tryRefresh. The last reply received is then decoded or thrown as an ApiError.
 */
#include "core/api/rest_channel.h"

#include "core/api/api_error.h"
#include "core/api/reply_decoding.h"

namespace trovel {

namespace {
constexpr int unauthorized = 401;
}

RestChannel::RestChannel(QString baseUrl)
    : m_baseUrl(std::move(baseUrl)), m_http(makeCookielessNetworkAccessManager())
{
}

RestChannel::~RestChannel() = default;

QUrl RestChannel::uri(const QString& path) const
{
    // No slash is inserted, so the path brings its own. StrictMode does not repair bad characters,
    // so ids and query values must be encoded beforehand.
    return QUrl(m_baseUrl + path, QUrl::StrictMode);
}

HttpRequest RestChannel::jsonRequest(HttpMethod method, QUrl url, const std::optional<Json>& body)
{
    HttpRequest request{method, std::move(url), {{"Content-Type", "application/json"}}, {}};
    if (body)
        request.body = toJsonBytes(*body);
    return request;
}

// The one-step calls below hand back their callee's task rather than await it: every request
// passes through them, and each coroutine of its own would be one more frame to allocate.
QCoro::Task<HttpReply> RestChannel::sendRaw(HttpRequest request)
{
    return exchange(*m_http, std::move(request), m_timeout);
}

QCoro::Task<HttpReply> RestChannel::sendOrNetworkError(HttpRequest request)
{
    try {
        // The await has to happen inside the try: returning the task directly would leave the
        // block before the failure surfaced.
        co_return co_await sendRaw(std::move(request));
    } catch (const TransportError& failure) {
        throw ApiError::network(failure.text());
    }
}

QCoro::Task<HttpReply> RestChannel::send(HttpRequest request, QString accessToken)
{
    // The request is this call's own copy, so a repeat does not carry the earlier Authorization
    // header as well.
    request.headers.append({"Authorization", "Bearer " + accessToken.toUtf8()});
    return sendOrNetworkError(std::move(request));
}

QCoro::Task<Json> RestChannel::getAuthed(QString path)
{
    return withAuthRetry(HttpMethod::Get, std::move(path), std::nullopt);
}

QCoro::Task<Json> RestChannel::postAuthed(QString path, Json body)
{
    return withAuthRetry(HttpMethod::Post, std::move(path), std::move(body));
}

QCoro::Task<Json> RestChannel::postAuthed(QString path, Json body, QString idempotencyKey)
{
    QList<std::pair<QByteArray, QByteArray>> headers;
    headers.append({QByteArrayLiteral("Idempotency-Key"), idempotencyKey.toUtf8()});
    return withAuthRetry(HttpMethod::Post, std::move(path), std::move(body), std::move(headers));
}

QCoro::Task<Json> RestChannel::putAuthed(QString path, Json body)
{
    return withAuthRetry(HttpMethod::Put, std::move(path), std::move(body));
}

QCoro::Task<Json> RestChannel::withAuthRetry(HttpMethod method, QString path, std::optional<Json> body,
                                             QList<std::pair<QByteArray, QByteArray>> extraHeaders)
{
    // Held across the awaits, so the later checks compare against the session this request started
    // under, even if another has signed in.
    const std::shared_ptr<HeldSession> session = sessions().current();
    const std::optional<QString> token = session ? session->accessToken() : std::nullopt;
    if (!token)
        throw ApiError::unauthenticated();

    HttpRequest request = jsonRequest(method, uri(path), body);
    request.headers.append(extraHeaders);
    HttpReply reply = co_await send(request, *token);
    // With no renewed token the first 401 is decoded below and thrown. A second 401 is not
    // refreshed again and ends the same way.
    if (reply.status == unauthorized) {
        if (const std::optional<QString> renewed = co_await renewedToken(session, *token))
            reply = co_await send(request, *renewed);
    }
    co_return decodeOrThrow(reply);
}

// Suppose two requests leave with token A and both get a 401. The first refreshes to B; if the
// second's 401 is handled after that, it finds B held, differing from the A it sent, and repeats
// with B without another refresh.
QCoro::Task<std::optional<QString>> RestChannel::renewedToken(std::shared_ptr<HeldSession> session, QString sentToken)
{
    if (!sessions().isCurrent(session))
        co_return std::nullopt;
    // Another request of the session has renewed its token since this one was sent.
    if (const std::optional<QString> held = session->accessToken(); held && *held != sentToken)
        co_return held;
    // A request that joins a running refresh receives that run's outcome, and its own lambda is
    // not called.
    const std::optional<QString> renewed =
        co_await session->refreshes().run([this, session] { return tryRefresh(session); });
    // Signed out, or another session signed in, while the refresh was under way.
    if (!sessions().isCurrent(session))
        co_return std::nullopt;
    co_return renewed;
}

}  // namespace trovel
