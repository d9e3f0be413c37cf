#pragma once

#include "core/json/json.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace trovel::test {

// One request as it arrived.
struct RecordedRequest {
    QString method;
    QString path;    // without the query
    QString query;   // after "?", as sent (empty when none)
    QMap<QString, QByteArray> headers;  // names lower-cased
    QByteArray body;

    QString target() const { return query.isEmpty() ? path : path + "?" + query; }
    bool hasHeader(const QString& name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QString& name) const { return headers.value(name.toLower()); }
    Json json() const;  // the body parsed; throws when it is not JSON
};

// A scripted reply.
struct FakeReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";  // empty: no Content-Type header
    int delayMs = 0;         // answer after this long
    bool hold = false;       // answer only when releaseHeld() is called
    bool close = false;      // close the connection without answering
    // When set, exactly these bytes go out instead of a formed reply (a reply cut off or
    // malformed); then the connection closes, or stays open: a client still waiting for the
    // rest meets silence, and later requests on it are answered as usual.
    std::optional<QByteArray> wire;
    bool closeAfterWire = true;
    // Sent with "Connection: close" and the connection left for the client to close, which it
    // does once it has read the reply: repliesReadByTheClient() counts these, so a test can wait
    // for the client to have read a reply it must drop.
    bool lastOnConnection = false;

    static FakeReply json(int status, const Json& body);
    static FakeReply ok(const Json& body) { return json(200, body); }
    // The server's error envelope {"error": {"code", "message", "request_id", "retryable"}}.
    static FakeReply error(int status, const QString& code, const QString& message, bool retryable = false);
    static FakeReply raw(int status, QByteArray body, QByteArray contentType);
    static FakeReply closeConnection();
    static FakeReply cutOff(QByteArray wire, bool thenClose);
    // A formed reply whose head announces `declaredLength` body bytes, whatever `body` holds.
    static QByteArray replyBytes(int status, const QByteArray& body, qsizetype declaredLength);
};

// A shop and console API server on loopback for tests: HTTP/1.1 with keep-alive on an ephemeral
// port. It records every request and answers from scripted replies: one-off replies queued with
// `once` are used first, in order; then the standing reply set with `on`; else 404 NOT_FOUND.
class FakeApiServer : public QObject {
    Q_OBJECT
public:
    explicit FakeApiServer(QObject* parent = nullptr);
    ~FakeApiServer() override;

    bool listen();                 // 127.0.0.1 on a free port
    QString baseUrl() const;       // "http://127.0.0.1:<port>", no trailing slash
    // An address on loopback where nothing listens: every request there is a transport failure.
    static QString refusingBaseUrl();

    void on(const QString& method, const QString& path, FakeReply reply);
    void once(const QString& method, const QString& path, FakeReply reply);

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& method, const QString& path) const;
    int countOf(const QString& method, const QString& path) const;
    void clearRequests() { m_requests.clear(); }

    // Sends every held reply now.
    void releaseHeld();
    // Sends the held reply whose request came first, leaving the others held.
    void releaseFirstHeld();
    int heldCount() const;
    // Runs the event loop until `count` requests in all have arrived or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000);
    // The replies sent as lastOnConnection whose connection the client has closed since.
    int repliesReadByTheClient() const { return m_readByTheClient; }

Q_SIGNALS:
    void requestArrived();

private:
    struct Connection;
    struct Pending;
    void onNewConnection();
    void onReadyRead(Connection* connection);
    void dispatch(Connection& connection, RecordedRequest request);
    void flush(Connection& connection);
    void removeConnection(const Connection* connection);
    FakeReply replyFor(const RecordedRequest& request);

    QTcpServer m_server;
    QList<RecordedRequest> m_requests;
    QMap<QString, FakeReply> m_standing;
    QMap<QString, std::deque<FakeReply>> m_queued;
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_readByTheClient = 0;
};

}  // namespace trovel::test
