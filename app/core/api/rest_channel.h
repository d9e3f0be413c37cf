#pragma once

#include "core/api/http_exchange.h"
#include "core/json/json.h"
#include "core/session/session_holder.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace trovel {

// What the shop client and the console client share: one HTTP client of their own, requests
// built on the base address, and the authenticated sequence. Each request goes under the session
// signed in when it is asked for, with that session's token; a 401 is refreshed only for that
// session and only while it is still the signed-in one (one refresh shared by every request of
// the session that meets it meanwhile), and then repeated once with the session's new token. A
// request whose session has ended is never sent again: it ends with the reply it had.
class RestChannel {
public:
    static constexpr std::chrono::seconds defaultRequestTimeout{30};

    explicit RestChannel(QString baseUrl);
    virtual ~RestChannel();
    RestChannel(const RestChannel&) = delete;
    RestChannel& operator=(const RestChannel&) = delete;

    const QString& baseUrl() const { return m_baseUrl; }
    // The sessions the client's requests go under.
    virtual SessionHolder& sessions() = 0;
    // How long a request may wait for its reply before it counts as a transport failure.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Authenticated JSON requests; each ends in the decoded reply object or an ApiError.
    QCoro::Task<Json> getAuthed(QString path);
    QCoro::Task<Json> postAuthed(QString path, Json body);
    // A POST that changes data and whose body has no repeat key of its own: the key goes out as
    // the Idempotency-Key header, on the token-refresh repeat and on any re-send of the HTTP
    // layer too, so a server that already applied it answers the first outcome again.
    QCoro::Task<Json> postAuthed(QString path, Json body, QString idempotencyKey);
    QCoro::Task<Json> putAuthed(QString path, Json body);

protected:
    // Base address + path exactly as given, parsed as a URI.
    QUrl uri(const QString& path) const;
    static HttpRequest jsonRequest(HttpMethod method, QUrl url, const std::optional<Json>& body);

    // Sends through the HTTP client; a transport failure passes through as TransportError.
    QCoro::Task<HttpReply> sendRaw(HttpRequest request);
    // As sendRaw, with a transport failure turned into NETWORK_ERROR.
    QCoro::Task<HttpReply> sendOrNetworkError(HttpRequest request);
    // One attempt with the given access token; a transport failure becomes NETWORK_ERROR.
    QCoro::Task<HttpReply> send(HttpRequest request, QString accessToken);
    // The authenticated sequence, ending in the decoded reply or an ApiError.
    QCoro::Task<Json> withAuthRetry(HttpMethod method, QString path, std::optional<Json> body,
                                    QList<std::pair<QByteArray, QByteArray>> extraHeaders = {});

    // A new access token for the session after a 401, or nothing when it cannot be refreshed.
    virtual QCoro::Task<std::optional<QString>> tryRefresh(std::shared_ptr<HeldSession> session) = 0;

private:
    // The token to repeat a request of the session with after its 401, or none.
    QCoro::Task<std::optional<QString>> renewedToken(std::shared_ptr<HeldSession> session, QString sentToken);

    QString m_baseUrl;
    std::unique_ptr<QNetworkAccessManager> m_http;
    std::chrono::milliseconds m_timeout = defaultRequestTimeout;
};

}  // namespace trovel
