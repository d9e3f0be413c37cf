/*
 * Turns the bytes of each client socket into recorded requests and writes scripted replies back in
 * request order. onReadyRead() gathers bytes, takeRequest() cuts whole requests off the buffer,
 * dispatch() picks a reply and queues it on the connection, and flush() writes from the front of
 * that queue while replies are ready. Held and delayed replies wait in the queue unready, so they
 * also keep back later replies on their connection. A connection closed from here is first only
 * marked; its object goes when the socket's disconnected signal is handled from the event loop.
 */
#include "fake_api_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest/QTest>

namespace trovel::test {

namespace {

// The query plays no part: GET /a?x=1 and GET /a both look up "GET /a".
QString routeKey(const QString& method, const QString& path) { return method + QLatin1Char(' ') + path; }

// The request id is Json rather than a string so that the 404 for an unknown route can carry null.
Json envelope(const QString& code, const QString& message, const Json& requestId, bool retryable) {
    return Json{{"error",
                 {{"code", toStd(code)}, {"message", toStd(message)}, {"request_id", requestId}, {"retryable", retryable}}}};
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // Another code still gets a well-formed status line, such as "HTTP/1.1 418 Status".
    default: return "Status";
    }
}

// The length is written as given, not measured, so replyBytes() can announce a body longer or
// shorter than the one it sends.
QByteArray head(int status, const QByteArray& contentType, qsizetype contentLength, bool keepAlive = true) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return out;
}

QByteArray responseBytes(const FakeReply& reply) {
    return head(reply.status, reply.contentType, reply.body.size(), !reply.lastOnConnection) + reply.body;
}

enum class Parse { Incomplete, Complete, Malformed };

// Takes one whole request off the front of `buffer`; leaves the buffer alone until all of it is there.
Parse takeRequest(QByteArray& buffer, RecordedRequest& request) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return Parse::Incomplete;
    // Splitting at '\n' leaves a '\r' on the lines, which the trimmed() calls take off.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // Method, target and version; a doubled space yields an empty fourth part and so a malformed
    // request.
    if (requestLine.size() != 3)
        return Parse::Malformed;

    QMap<QString, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // -1 is a line without a colon, 0 a header without a name.
        if (colon <= 0)
            return Parse::Malformed;
        const QString name = QString::fromLatin1(line.left(colon)).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A repeated header means the same as one with the values joined.
        headers[name] = headers.contains(name) ? headers[name] + ", " + value : value;
    }

    // Without a Content-Length the body is empty. Two such headers of 5 are joined to "5, 5",
    // which does not convert and makes the request malformed.
    qsizetype length = 0;
    if (headers.contains(QStringLiteral("content-length"))) {
        bool ok = false;
        length = headers.value(QStringLiteral("content-length")).toLongLong(&ok);
        if (!ok || length < 0)
            return Parse::Malformed;
    }
    const qsizetype bodyStart = headEnd + 4;
    // Subtracting, rather than adding length to bodyStart, keeps a huge declared length from
    // overflowing.
    if (buffer.size() - bodyStart < length)
        return Parse::Incomplete;

    const QString target = QString::fromLatin1(requestLine[1]);
    const qsizetype question = target.indexOf(QLatin1Char('?'));
    request.method = QString::fromLatin1(requestLine[0]);
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QString() : target.mid(question + 1);
    request.headers = std::move(headers);
    request.body = buffer.mid(bodyStart, length);
    // Bytes after the body belong to the next request and stay. A head of 80 bytes, blank line
    // included, and a body of 20 take 100 bytes off the front.
    buffer.remove(0, bodyStart + length);
    return Parse::Complete;
}

}  // namespace

Json RecordedRequest::json() const { return Json::parse(body.cbegin(), body.cend()); }

FakeReply FakeReply::json(int status, const Json& body) {
    FakeReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

FakeReply FakeReply::error(int status, const QString& code, const QString& message, bool retryable) {
    return json(status, envelope(code, message, "req-test", retryable));
}

FakeReply FakeReply::raw(int status, QByteArray body, QByteArray contentType) {
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

FakeReply FakeReply::closeConnection() {
    FakeReply reply;
    reply.close = true;
    return reply;
}

FakeReply FakeReply::cutOff(QByteArray wire, bool thenClose) {
    FakeReply reply;
    reply.wire = std::move(wire);
    reply.closeAfterWire = thenClose;
    return reply;
}

// With a 10-byte body and a declared length of 50, the client is left waiting for 40 more bytes.
// The result is meant to be sent unchanged, through cutOff().
QByteArray FakeReply::replyBytes(int status, const QByteArray& body, qsizetype declaredLength) {
    return head(status, "application/json", declaredLength) + body;
}

// A reply waiting its turn on a connection: replies leave in the order their requests came.
struct FakeApiServer::Pending {
    FakeReply reply;
    // Set on arrival, by the delay timer or by a release call. Nothing behind an unready reply is
    // sent.
    bool ready = false;
    qsizetype arrival = 0;  // the request's place among all requests
};

struct FakeApiServer::Connection {
    std::unique_ptr<QTcpSocket> socket;
    QByteArray buffer;
    // Shared so that a delay timer can hold a weak pointer and find out whether its reply is still
    // waiting.
    std::deque<std::shared_ptr<Pending>> outgoing;
    bool closed = false;  // closed by us: whatever else arrives is ignored
    bool endedByItsLastReply = false;  // a lastOnConnection reply went out: the client closes it
};

FakeApiServer::FakeApiServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &FakeApiServer::onNewConnection);
}

FakeApiServer::~FakeApiServer() {
    m_server.close();
    // Done here, while the other members still exist, because destroying a socket can emit
    // signals. The disconnected slot is queued and is dropped together with this object.
    m_connections.clear();
}

bool FakeApiServer::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

// The port reads 0 until listen() has succeeded.
QString FakeApiServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

QString FakeApiServer::refusingBaseUrl() {
    // A port held bound and never listened on, for the whole run: connections to it are refused,
    // and a server of a test running beside this one cannot be given it. A port freed again could
    // be, and that server would answer.
    static QPointer<QTcpSocket> held;
    // Null on the first call, and again if the application object that owned the socket has been
    // destroyed.
    if (!held) {
        held = new QTcpSocket(QCoreApplication::instance());
        held->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(held->localPort());
}

void FakeApiServer::on(const QString& method, const QString& path, FakeReply reply) {
    // A second call for the same route replaces the reply; it does not queue another.
    m_standing.insert(routeKey(method, path), std::move(reply));
}

void FakeApiServer::once(const QString& method, const QString& path, FakeReply reply) {
    m_queued[routeKey(method, path)].push_back(std::move(reply));
}

QList<RecordedRequest> FakeApiServer::requestsTo(const QString& method, const QString& path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : m_requests) {
        if (request.method == method && request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeApiServer::countOf(const QString& method, const QString& path) const {
    return int(requestsTo(method, path).size());
}

void FakeApiServer::releaseHeld() {
    // Delayed replies still waiting are marked too, not just held ones, so they leave early; their
    // timers then find them gone.
    for (const auto& connection : m_connections) {
        for (const auto& pending : connection->outgoing)
            pending->ready = true;
    }
    // Flushing may close a connection, which only marks it; removal comes later from the event loop.
    for (const auto& connection : m_connections)
        flush(*connection);
}

void FakeApiServer::releaseFirstHeld() {
    Pending* first = nullptr;
    Connection* itsConnection = nullptr;
    for (const auto& connection : m_connections) {
        for (const auto& pending : connection->outgoing) {
            // The arrival number compares replies across connections, where the position in a
            // queue says nothing.
            if (pending->reply.hold && !pending->ready && (!first || pending->arrival < first->arrival)) {
                first = pending.get();
                itsConnection = connection.get();
            }
        }
    }
    if (!first)
        return;
    first->ready = true;
    // An earlier delayed reply may still stand in front on this connection; then nothing leaves
    // until its timer fires.
    flush(*itsConnection);
}

int FakeApiServer::heldCount() const {
    int count = 0;
    for (const auto& connection : m_connections) {
        for (const auto& pending : connection->outgoing)
            count += pending->reply.hold && !pending->ready ? 1 : 0;
    }
    return count;
}

bool FakeApiServer::waitForRequests(int count, int timeoutMs) {
    // The count is a total since the log was last cleared, not a number of further requests: with
    // 3 recorded, waiting for 2 more takes a count of 5.
    if (m_requests.size() >= count)
        return true;
    // An event loop of its own wakes on each request; QTest::qWaitFor would pause 10 ms between
    // its looks, which a request that needs several turns of the loop pays each time.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With the loop as context, the connection ends with it, so a later request cannot reach these
    // locals.
    connect(this, &FakeApiServer::requestArrived, &loop, [this, count, &loop] {
        if (m_requests.size() >= count)
            loop.quit();
    });
    limit.start(timeoutMs);
    loop.exec();
    // Checked again because a timeout ends the loop in the same way as success.
    return m_requests.size() >= count;
}

void FakeApiServer::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The socket comes as a child of the server; without a parent, the unique_ptr is its sole
        // owner.
        socket->setParent(nullptr);
        auto connection = std::make_unique<Connection>();
        connection->socket.reset(socket);
        // The vector moves only the owning pointers when it grows, so this address stays good for
        // the slots until removeConnection().
        Connection* raw = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { onReadyRead(raw); });
        // Queued: the socket must not be deleted inside its own signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] { removeConnection(raw); }, Qt::QueuedConnection);
        // Bytes that arrived before the slot was connected may have had their readyRead already.
        if (socket->bytesAvailable() > 0)
            onReadyRead(raw);
    }
}

void FakeApiServer::onReadyRead(Connection* connection) {
    // Read even on a closed connection, so that late bytes are drained and dropped.
    const QByteArray bytes = connection->socket->readAll();
    if (connection->closed)
        return;
    connection->buffer += bytes;
    int arrived = 0;
    // One read can bring several requests. The loop also ends when a reply sent from dispatch()
    // closes the connection; requests behind it are then not recorded.
    while (!connection->closed) {
        RecordedRequest request;
        const Parse result = takeRequest(connection->buffer, request);
        if (result == Parse::Incomplete)
            break;
        if (result == Parse::Malformed) {
            // After bad bytes there is no telling where the next request begins, so the connection
            // ends without an answer.
            connection->closed = true;
            connection->outgoing.clear();
            connection->socket->disconnectFromHost();
            break;
        }
        dispatch(*connection, std::move(request));
        ++arrived;
    }
    // Signalled last, so a handler that spins the event loop cannot pull the connection from under the parser.
    for (int i = 0; i < arrived; ++i)
        Q_EMIT requestArrived();
}

void FakeApiServer::dispatch(Connection& connection, RecordedRequest request) {
    auto pending = std::make_shared<Pending>();
    // Chosen on arrival, so a later on() does not change a reply that is already held or delayed.
    pending->reply = replyFor(request);
    pending->arrival = m_requests.size();
    m_requests.append(std::move(request));
    // Queued even when it cannot go yet: its place here keeps the replies in request order.
    connection.outgoing.push_back(pending);

    if (pending->reply.hold)
        return;
    if (pending->reply.delayMs <= 0) {
        pending->ready = true;
        flush(connection);
        return;
    }
    // The connection owns every unsent reply, so a reply still alive means its connection is too.
    QTimer::singleShot(pending->reply.delayMs, this, [this, weak = std::weak_ptr<Pending>(pending), target = &connection] {
        if (const auto alive = weak.lock()) {
            alive->ready = true;
            flush(*target);
        }
    });
}

void FakeApiServer::flush(Connection& connection) {
    // With the first reply held and the second ready, neither leaves; releasing the first sends
    // both.
    while (!connection.closed && !connection.outgoing.empty() && connection.outgoing.front()->ready) {
        const std::shared_ptr<Pending> next = connection.outgoing.front();
        connection.outgoing.pop_front();
        if (next->reply.close) {
            connection.closed = true;
            // Requests already queued behind a closing reply get no answer.
            connection.outgoing.clear();
            connection.socket->disconnectFromHost();
            return;
        }
        if (next->reply.wire) {
            connection.socket->write(*next->reply.wire);
            if (next->reply.closeAfterWire) {
                connection.closed = true;
                connection.outgoing.clear();
                connection.socket->disconnectFromHost();
                return;
            }
            // The connection stays open here, so the next ready reply follows these bytes at once.
            continue;
        }
        connection.socket->write(responseBytes(next->reply));
        if (next->reply.lastOnConnection) {
            // The closed mark stays false: that is how removeConnection() tells that the client
            // ended the connection.
            connection.endedByItsLastReply = true;
            connection.outgoing.clear();
            return;
        }
    }
}

void FakeApiServer::removeConnection(const Connection* connection) {
    if (connection->endedByItsLastReply && !connection->closed)
        ++m_readByTheClient;
    // Destroys the socket as well; the pointer passed in is dead after this.
    std::erase_if(m_connections, [connection](const auto& owned) { return owned.get() == connection; });
}

FakeReply FakeApiServer::replyFor(const RecordedRequest& request) {
    const QString key = routeKey(request.method, request.path);
    const auto queued = m_queued.find(key);
    // A used-up queue stays in the map, so finding the key is not enough.
    if (queued != m_queued.end() && !queued->empty()) {
        FakeReply reply = std::move(queued->front());
        queued->pop_front();
        return reply;
    }
    const auto standing = m_standing.constFind(key);
    if (standing != m_standing.constEnd())
        return *standing;
    return FakeReply::json(404, envelope(QStringLiteral("NOT_FOUND"), QStringLiteral("No route"), nullptr, false));
}

}  // namespace trovel::test
