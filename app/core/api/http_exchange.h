#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace trovel {

enum class HttpMethod { Get, Post, Put };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;  // sent only with POST and PUT
};

struct HttpReply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;  // the Content-Type header as sent, empty when none
};

// The HTTP client's own failure: it could not connect, send or receive, or no answer came in
// time. Not an ApiError: the REST clients decide where it becomes one.
class TransportError : public std::runtime_error {
public:
    explicit TransportError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// A network access manager that keeps no cookies, so a request carries only the headers its
// client sets, and the shop and console sessions stay apart.
std::unique_ptr<QNetworkAccessManager> makeCookielessNetworkAccessManager();

// Runs one request to its end. Any HTTP status whose reply arrives whole is a reply; a request
// that gets no reply, or a reply cut off after its head, throws TransportError. A server that
// stays silent for `timeout` ends the request as a transport failure, so no caller waits forever.
QCoro::Task<HttpReply> exchange(QNetworkAccessManager& http, HttpRequest request, std::chrono::milliseconds timeout);

}  // namespace trovel
