#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>

#include <QCoro/QCoroTask>

#include <array>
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
    holdReply,           // the server acts on it, the reply is held until the client gives up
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
// The writes sent while the client says it is booking are the bookings the faults are for: once
// faults are on, the first of them meet every kind in turn, whatever the seed, and the plan's
// draws decide the rest. Faults are counted on them apart from the look-ups and syncs around.
class FaultProxy : public QObject {
    Q_OBJECT
public:
    FaultProxy(QString upstreamBaseUrl, quint32 seed, QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a free port; false when it cannot.
    bool listen();
    QString baseUrl() const;

    // The share of requests (0 to 1) that meet a fault, each kind equally likely.
    void setFaultShare(double share) { m_faultShare = share; }
    // How long a held reply waits for the client to give up before the proxy drops it.
    void setHoldLimit(std::chrono::milliseconds limit) { m_holdLimit = limit; }
    // Whether the client's writes from now on are bookings (an operation of the day's own).
    void setBooking(bool booking) { m_booking = booking; }

    // No connection is being served: nothing of the proxy's is waiting on a socket.
    bool idle() const { return m_serving == 0; }
    int requestCount() const { return m_requests; }
    int faultCount(Fault fault) const { return m_faults[std::size_t(fault)]; }
    int faultTotal() const;
    int bookingFaultCount(Fault fault) const { return m_bookingFaults[std::size_t(fault)]; }
    // Some request that reached the server carried this text (a repeat key, a transaction id).
    bool reachedServer(const QString& text) const;

private:
    QCoro::Task<> serve(QTcpSocket* client);
    Fault nextFault(const QByteArray& request, bool forwardedBefore);
    QCoro::Task<QByteArray> forward(QByteArray request);

    QTcpServer m_server;
    QString m_upstreamHost;
    quint16 m_upstreamPort = 0;
    std::mt19937 m_random;
    double m_faultShare = 0;
    std::chrono::milliseconds m_holdLimit{5000};
    QSet<QByteArray> m_forwarded;  // what identifies each request the server has seen
    int m_serving = 0;
    int m_requests = 0;
    std::array<int, faultKinds> m_faults{};
    bool m_booking = false;
    std::array<int, faultKinds> m_bookingFaults{};
};

}  // namespace trovel::test
