#include "core/api/http_exchange.h"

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
    co_return HttpReply{status.toInt(), reply->readAll(), reply->rawHeader("Content-Type")};
}

}  // namespace trovel
