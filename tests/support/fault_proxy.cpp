/*
 * Stands between a client and an upstream server and spoils exchanges in ways drawn from a seed.
 * Each accepted socket gets a serve() coroutine, which gathers one whole request, asks nextFault()
 * what to do, and then drops it, answers a failure itself or passes it on through forward() and
 * delivers, cuts or withholds the reply. Whatever the outcome, the client connection is closed
 * after one request. Forwarded requests are remembered by identity, which lets nextFault()
 * recognise a resend and a test ask what was passed on.
 */
#include "fault_proxy.h"

#include "core/async/detach.h"

#include <QCoro/QCoroAbstractSocket>
#include <QCoro/QCoroIODevice>
#include <QTcpSocket>
#include <QUrl>

#include <optional>

namespace trovel::test {

namespace {

constexpr qsizetype headerEndLength = 4;

// Where a message's header ends and how long its body is, once its header is complete.
struct MessageFrame {
    qsizetype headerLength = 0;
    qsizetype bodyLength = 0;
};

// Gives nullopt until the blank line has arrived. A missing or unreadable Content-Length counts as
// an empty body.
std::optional<MessageFrame> frameOf(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    MessageFrame frame{end + headerEndLength, 0};
    for (const QByteArray& line : bytes.left(end).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            frame.bodyLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    return frame;
}

// The request with its Connection header set to close, so the server ends the reply by closing.
QByteArray closingConnection(const QByteArray& request, const MessageFrame& frame)
{
    QList<QByteArray> lines = request.left(frame.headerLength - headerEndLength).split('\n');
    QByteArray header;
    for (const QByteArray& line : lines) {
        if (!line.trimmed().toLower().startsWith("connection:"))
            header += line + '\n';
    }
    header.chop(1);
    return header + "\r\nConnection: close\r\n\r\n" + request.mid(frame.headerLength);
}

QByteArray envelopeReply(int status, const char* reason, const char* code, bool retryable)
{
    const QByteArray body = QByteArray("{\"error\":{\"code\":\"") + code +
                            "\",\"message\":\"The server could not take the request\",\"retryable\":" +
                            (retryable ? "true" : "false") + "}}";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The request line, the repeat key and the body: the same for a resend of the same write.
QByteArray identityOf(const QByteArray& request, const MessageFrame& frame)
{
    // Stays empty without such a header; two requests with the same line and body then share one
    // identity.
    QByteArray key;
    for (const QByteArray& line : request.left(frame.headerLength).split('\n')) {
        if (line.toLower().startsWith("idempotency-key:"))
            key = line.trimmed();
    }
    return request.left(request.indexOf("\r\n")) + '\n' + key + '\n' + request.mid(frame.headerLength);
}

bool isSignIn(const QByteArray& request)
{
    // The space before the path ties the match to the start of the target, right after the method.
    const QByteArray line = request.left(request.indexOf("\r\n"));
    return line.contains(" /api/v1/auth/") || line.contains(" /api/v1/platform/auth/");
}

bool isRead(const QByteArray& request) { return request.startsWith("GET "); }

// The two faults the proxy answers itself without passing the request on. errorAfterForward is not
// one of them, as the server gets that request first.
bool answersFailure(Fault fault) { return fault == Fault::unavailable || fault == Fault::serverError; }

}  // namespace

const char* faultName(Fault fault)
{
    switch (fault) {
    case Fault::pass: return "passed";
    case Fault::closeBeforeForward: return "closed before forwarding";
    case Fault::closeAfterForward: return "closed after forwarding";
    case Fault::cutReplyMidBody: return "reply cut mid-body";
    case Fault::holdReply: return "reply held, then dropped";
    case Fault::unavailable: return "503 retryable";
    case Fault::serverError: return "500";
    case Fault::errorAfterForward: return "500 after the server booked";
    }
    return "?";
}

FaultProxy::FaultProxy(QString upstreamBaseUrl, quint32 seed, QObject* parent)
    : QObject(parent)
    , m_seed(seed)
{
    const QUrl upstream(upstreamBaseUrl);
    m_upstreamHost = upstream.host();
    // The URL must name its port, because QUrl gives -1 when there is none.
    m_upstreamPort = quint16(upstream.port());
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = m_server.nextPendingConnection())
            detach(serve(client));
    });
}

bool FaultProxy::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

QString FaultProxy::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

// Looks through the request line, repeat key and body of forwarded requests; text in other headers
// is not found.
bool FaultProxy::reachedServer(const QString& text) const
{
    const QByteArray needle = text.toUtf8();
    for (const QByteArray& identity : m_forwarded) {
        if (identity.contains(needle))
            return true;
    }
    return false;
}

int FaultProxy::bookingFaultCount(Fault fault) const
{
    int count = 0;
    for (const auto& [kind, faults] : m_bookingFaults)
        count += faults[std::size_t(fault)];
    return count;
}

int FaultProxy::bookingFaultCount(Fault fault, const QString& kind) const
{
    const auto faults = m_bookingFaults.find(kind);
    // find() rather than an index, so asking about a kind not seen yet adds no entry.
    return faults == m_bookingFaults.end() ? 0 : faults->second[std::size_t(fault)];
}

int FaultProxy::faultTotal() const
{
    int total = 0;
    // Starts at 1, like the draw in nextFault(), so the count at index 0 is left out.
    for (std::size_t kind = 1; kind < m_faults.size(); ++kind)
        total += m_faults[kind];
    return total;
}

std::mt19937& FaultProxy::planOf(const QByteArray& requestLine)
{
    // The generator is made at the first request with this line and kept, so a resend takes the
    // next numbers rather than the same ones again.
    auto plan = m_plans.find(requestLine);
    if (plan == m_plans.end()) {
        // FNV-1a: the same number for the same line in every run.
        quint32 hash = 2166136261u;
        for (const char byte : requestLine)
            hash = (hash ^ quint8(byte)) * 16777619u;
        std::seed_seq seeds{m_seed, hash};
        plan = m_plans.emplace(requestLine, std::mt19937(seeds)).first;
    }
    return plan->second;
}

Fault FaultProxy::nextFault(const QByteArray& request, bool forwardedBefore)
{
    ++m_requests;
    std::uniform_real_distribution<double> share(0, 1);
    std::uniform_int_distribution<int> kind(1, faultKinds - 1);
    // Draw both whatever the request, so a seed gives the same plan for the same requests. Each
    // request line draws from a plan of its own, so requests sent side by side (look-ups of the
    // screens) take nothing from the plan of the others, whichever comes first.
    std::mt19937& plan = planOf(request.left(request.indexOf("\r\n")));
    // With a share of 0.25, a draw of 0.1 is a fault and 0.6 is not; a share of 0 gives none.
    const bool faulty = share(plan) < m_faultShare;
    const auto chosen = Fault(kind(plan));
    // Sign-ins are left alone. A request forwarded before gets no failure made up by the proxy,
    // since that reply says the server could not take it, while it may have done so.
    const auto fits = [&](Fault fault) { return !isSignIn(request) && !(answersFailure(fault) && forwardedBefore); };
    // A fault that does not fit becomes a pass instead of a new draw, which would shift the rest
    // of the plan.
    Fault fault = faulty && fits(chosen) ? chosen : Fault::pass;
    if (!m_bookingKind.isEmpty() && m_faultShare > 0 && !isRead(request) && !isSignIn(request)) {
        // A fault kind no booking of this kind has met yet goes before the draw, so every run
        // meets them all on every kind of booking.
        std::array<int, faultKinds>& met = m_bookingFaults[m_bookingKind];
        // If kinds 1 and 2 have been met and 3 has not, this booking gets 3 whatever was drawn, or
        // the next owed kind if 3 does not fit. Once none is owed, the draw stands.
        for (int owed = 1; owed < faultKinds; ++owed) {
            if (met[std::size_t(owed)] == 0 && fits(Fault(owed))) {
                fault = Fault(owed);
                break;
            }
        }
        ++met[std::size_t(fault)];
    }
    ++m_faults[std::size_t(fault)];
    return fault;
}

QCoro::Task<QByteArray> FaultProxy::forward(QByteArray request)
{
    QTcpSocket upstream;
    upstream.connectToHost(m_upstreamHost, m_upstreamPort);
    // An empty reply tells serve() that the server could not be reached.
    if (!co_await qCoro(upstream).waitForConnected(std::chrono::seconds(10)))
        co_return QByteArray();
    upstream.write(request);
    QByteArray reply;
    while (true) {
        reply += upstream.readAll();
        const std::optional<MessageFrame> frame = frameOf(reply);
        if (frame && reply.size() >= frame->headerLength + frame->bodyLength)
            break;
        // A closed connection or 30 seconds of silence ends the wait, and whatever has come is
        // returned, even if incomplete.
        if (upstream.state() != QAbstractSocket::ConnectedState ||
            !co_await qCoro(upstream).waitForReadyRead(std::chrono::seconds(30)))
            break;
    }
    reply += upstream.readAll();
    co_return reply;
}

QCoro::Task<> FaultProxy::serve(QTcpSocket* client)
{
    client->setParent(this);
    ++m_serving;
    QByteArray buffer;
    while (client->state() == QAbstractSocket::ConnectedState) {
        std::optional<MessageFrame> frame = frameOf(buffer);
        if (!frame || buffer.size() < frame->headerLength + frame->bodyLength) {
            // A client that sends nothing more for 60 seconds is closed, even halfway through a
            // request.
            if (!co_await qCoro(*client).waitForReadyRead(std::chrono::seconds(60)))
                break;
            buffer += client->readAll();
            continue;
        }
        const qsizetype length = frame->headerLength + frame->bodyLength;
        const QByteArray request = buffer.left(length);
        buffer.remove(0, length);

        Q_EMIT requestArrived(request.left(request.indexOf("\r\n")), request.mid(frame->headerLength));
        const QByteArray identity = identityOf(request, *frame);
        // Looked up before the insert below, or a first sending would pass for a resend.
        const Fault fault = nextFault(request, m_forwarded.contains(identity));
        Q_EMIT faultChosen(request.left(request.indexOf("\r\n")), fault);
        if (fault == Fault::closeBeforeForward)
            break;
        if (answersFailure(fault)) {
            client->write(fault == Fault::unavailable
                              ? envelopeReply(503, "Service Unavailable", "SERVICE_UNAVAILABLE", true)
                              : envelopeReply(500, "Internal Server Error", "INTERNAL_ERROR", false));
            co_await qCoro(*client).waitForBytesWritten(std::chrono::seconds(5));
            break;
        }
        // Recorded before the wait, so a resend arriving on another connection meanwhile already
        // counts as forwarded.
        m_forwarded.insert(identity);
        const QByteArray reply = co_await forward(closingConnection(request, *frame));
        // The client may have given up while the server was answering.
        if (client->state() != QAbstractSocket::ConnectedState)
            break;
        // The server has had the request, but the client sees only a closed connection.
        if (fault == Fault::closeAfterForward)
            break;
        if (fault == Fault::errorAfterForward) {
            client->write(envelopeReply(500, "Internal Server Error", "INTERNAL_ERROR", false));
            co_await qCoro(*client).waitForBytesWritten(std::chrono::seconds(5));
            break;
        }
        if (fault == Fault::holdReply) {
            // Ends when the client gives up or the limit passes, whichever comes first; the reply
            // is dropped either way.
            co_await qCoro(*client).waitForDisconnected(m_holdLimit);
            break;
        }
        if (fault == Fault::cutReplyMidBody) {
            const std::optional<MessageFrame> replyFrame = frameOf(reply);
            // A 120-byte header and a 50-byte body are cut at 145, so the client gets a whole
            // header and half the body it announces. Without a complete header, half of what came
            // is sent.
            const qsizetype cut = replyFrame ? replyFrame->headerLength + replyFrame->bodyLength / 2 : reply.size() / 2;
            client->write(reply.left(cut));
        } else {
            client->write(reply);
        }
        co_await qCoro(*client).waitForBytesWritten(std::chrono::seconds(5));
        // The server closed its side after the reply: so does the proxy, as a server would.
        break;
    }
    client->disconnectFromHost();
    client->deleteLater();
    // Each coroutine counts itself in and out, so this fires whenever the last open client is
    // done, possibly several times in a run.
    if (--m_serving == 0)
        Q_EMIT becameIdle();
}

}  // namespace trovel::test
