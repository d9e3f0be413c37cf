#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>

#include <QCoro/QCoroTask>

#include <array>
#include <map>
#include <chrono>
#include <random>

class QTcpSocket;

namespace trovel::test {

// What the proxy does with one request.
enum class Fault {
    pass,                // forwards it and hands the reply back
    closeBeforeForward,  // drops the connection: nothing reaches the server
    closeAfterForward,   // the server acts on it, the connection drops before the reply
    cutReplyMidBody,     // the server acts on it, half the reply body arrives
    holdReply,           // the server acts on it, the reply is held for the hold limit, then the connection drops
    unavailable,         // answers 503 with a retryable envelope, nothing forwarded
    serverError,         // answers 500, nothing forwarded
    errorAfterForward,   // the server acts on it, the client is answered 500 instead of its reply
};
inline constexpr int faultKinds = 8;
const char* faultName(Fault fault);

// A loopback HTTP proxy in front of a server that, per request and from a seeded plan, passes it
// or injects one of the faults above. Sign-in and token requests always pass, so that faults
// fall on the requests that book something. A request the server has already seen (the same
// line, repeat key and body) never gets a 503 or 500 that stops it short of the server: a server
// that books each key once answers a repeat with what it booked, so its failures come before it
// books. Only errorAfterForward fails a request the server has acted on. Each request goes to
// the server on a connection of its own.
//
// The writes sent while the client names a kind of booking are the bookings the faults are for:
// once faults are on, the first writes of each kind meet every fault kind in turn, whatever the
// seed, and the plan's draws decide the rest. Faults are counted on them by kind of booking,
// apart from the look-ups and syncs around.
class FaultProxy : public QObject {
    Q_OBJECT
public:
    FaultProxy(QString upstreamBaseUrl, quint32 seed, QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a free port; false when it cannot.
    bool listen();
    QString baseUrl() const;

    // The share of requests (0 to 1) that meet a fault, each kind equally likely.
    void setFaultShare(double share) { m_faultShare = share; }
    double faultShare() const { return m_faultShare; }
    // How long a reply is held before the proxy drops its connection (sooner when the client
    // gives up first).
    void setHoldLimit(std::chrono::milliseconds limit) { m_holdLimit = limit; }
    // The kind of booking the client's writes are from now on; empty: they are no bookings.
    void setBooking(QString kind) { m_bookingKind = std::move(kind); }

    // No connection is being served: nothing of the proxy's is waiting on a socket.
    bool idle() const { return m_serving == 0; }
    int requestCount() const { return m_requests; }
    int faultCount(Fault fault) const { return m_faults[std::size_t(fault)]; }
    int faultTotal() const;
    // Over every kind of booking, or over one.
    int bookingFaultCount(Fault fault) const;
    int bookingFaultCount(Fault fault, const QString& kind) const;
    // Some request that reached the server carried this text (a repeat key, a transaction id).
    bool reachedServer(const QString& text) const;

Q_SIGNALS:
    // A request came in, before its fault is applied: its client is waiting for the answer.
    void requestArrived(const QByteArray& requestLine, const QByteArray& body);
    // What the plan does with the request that arrived last.
    void faultChosen(const QByteArray& requestLine, trovel::test::Fault fault);
    // The last connection served has ended.
    void becameIdle();

private:
    QCoro::Task<> serve(QTcpSocket* client);
    Fault nextFault(const QByteArray& request, bool forwardedBefore);
    // The plan of one request line: a draw of its own for each time the line comes.
    std::mt19937& planOf(const QByteArray& requestLine);
    QCoro::Task<QByteArray> forward(QByteArray request);

    QTcpServer m_server;
    QString m_upstreamHost;
    quint16 m_upstreamPort = 0;
    quint32 m_seed;
    std::map<QByteArray, std::mt19937> m_plans;  // by request line
    double m_faultShare = 0;
    std::chrono::milliseconds m_holdLimit{5000};
    QSet<QByteArray> m_forwarded;  // what identifies each request the server has seen
    int m_serving = 0;
    int m_requests = 0;
    std::array<int, faultKinds> m_faults{};
    QString m_bookingKind;
    std::map<QString, std::array<int, faultKinds>> m_bookingFaults;  // by kind of booking
};

}  // namespace trovel::test
