#include "core/api/http_exchange.h"

#include "core/api/reply_decoding.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QPointer>
#include <QScopeGuard>

#include <memory>

namespace trovel {

namespace {

class RefusingCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

QNetworkReply* start(QNetworkAccessManager& http, const QNetworkRequest& request, const HttpRequest& outgoing)
{
    switch (outgoing.method) {
    case HttpMethod::Get: return http.get(request);
    case HttpMethod::Post: return http.post(request, outgoing.body);
    case HttpMethod::Put: return http.put(request, outgoing.body);
    }
    Q_UNREACHABLE();
    return nullptr;
}

// Failures of the connection itself, as opposed to the errors Qt derives from an HTTP status
// (a 407 among them, whose code sits with the proxy's).
bool failedInTransit(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError || error == QNetworkReply::ProxyAuthenticationRequiredError)
        return false;
    return error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure;
}

// An error status hides a connection closed mid-body behind its own error code; the body's length
// against the one announced tells. A compressed body is decoded on the way, so only a plain one is
// measured.
bool shorterThanAnnounced(const QNetworkReply& reply, const QByteArray& body)
{
    if (!reply.rawHeader("Content-Encoding").isEmpty() || !reply.hasRawHeader("Content-Length"))
        return false;
    bool readable = false;
    const qint64 announced = reply.rawHeader("Content-Length").trimmed().toLongLong(&readable);
    return readable && body.size() < announced;
}

// A chunked body has no length to hold it to, and Qt may finish one whose connection closed
// mid-chunk as if it were whole, under its status. Every body of this API is JSON: a chunked one
// that is not one whole JSON text is what such a cut leaves.
bool cutInAChunk(const QNetworkReply& reply, const QByteArray& body)
{
    const bool chunked = reply.rawHeader("Transfer-Encoding").toLower().contains("chunked");
    return chunked && !body.isEmpty() && !isWholeJson(body, reply.rawHeader("Content-Type"));
}

QString transportFailureText(const QNetworkReply& reply)
{
    const bool timedOut =
        reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError;
    return timedOut ? QStringLiteral("The server did not answer in time") : reply.errorString();
}

}  // namespace

std::unique_ptr<QNetworkAccessManager> makeCookielessNetworkAccessManager()
{
    auto http = std::make_unique<QNetworkAccessManager>();
    http->setCookieJar(new RefusingCookieJar(http.get()));
    return http;
}

QCoro::Task<HttpReply> exchange(QNetworkAccessManager& http, HttpRequest outgoing, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(outgoing.url);
    for (const auto& [name, value] : outgoing.headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(static_cast<int>(timeout.count()));

    // The manager owns its replies; deleteLater keeps a reply the manager already took safe.
    const QPointer<QNetworkReply> reply = start(http, request, outgoing);
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    co_await reply.get();
    if (!reply)
        throw TransportError(QStringLiteral("The connection was closed"));

    // A status with a body cut off (closed or stalled mid-body) is no reply: the short body must
    // not pass for the whole one.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || failedInTransit(reply->error()))
        throw TransportError(transportFailureText(*reply));
    QByteArray body = reply->readAll();
    if (shorterThanAnnounced(*reply, body) || cutInAChunk(*reply, body))
        throw TransportError(QStringLiteral("The connection was closed before the whole reply arrived"));
    co_return HttpReply{status.toInt(), std::move(body), reply->rawHeader("Content-Type")};
}

}  // namespace trovel
