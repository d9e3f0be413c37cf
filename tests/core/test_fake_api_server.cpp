/*
 * Exercises a scripted HTTP server over real local connections, mostly through
 * QNetworkAccessManager and in one case through a bare socket. A test first sets up replies for a
 * verb and path, then sends requests, then checks both what the client got and what the server
 * recorded. The server and the network manager are created anew around each test, so queued
 * replies and request counts do not carry over. Client and server share one thread, so waiting has
 * to run the event loop; a blocking wait for a reply would stop the server from answering.
 */
#include "fake_api_server.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QtTest/QtTest>

#include <memory>

namespace trovel::test {

using ReplyPtr = std::unique_ptr<QNetworkReply>;

class TestFakeApiServer : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;

    // Starts a request and returns at once with the reply still running, for tests that need to
    // look at it before it ends. An empty baseUrl means the server of the current test. The caller
    // owns the reply and must drop it before cleanup() destroys the network manager, which is its
    // QObject parent and would delete it a second time.
    ReplyPtr send(const QByteArray& verb, const QString& target, const QByteArray& body = {},
                  const QString& baseUrl = {}) {
        QNetworkRequest request(QUrl((baseUrl.isEmpty() ? m_server->baseUrl() : baseUrl) + target));
        // Requests without a body carry no content type.
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("X-Trace", "Abc-1");
        return ReplyPtr(m_network->sendCustomRequest(request, verb, body));
    }

    // Sends, then runs the event loop until the reply finishes or five seconds pass. After a
    // timeout it only warns and hands back the unfinished reply, so the failure shows up in the
    // caller's own comparisons.
    ReplyPtr fetch(const QByteArray& verb, const QString& target, const QByteArray& body = {},
                   const QString& baseUrl = {}) {
        ReplyPtr reply = send(verb, target, body, baseUrl);
        const QNetworkReply* watched = reply.get();
        if (!QTest::qWaitFor([watched] { return watched->isFinished(); }, 5000))
            qWarning("request did not finish");
        return reply;
    }

    // Gives 0 when no status line was received, since the attribute is then an invalid QVariant
    // and converts to 0.
    static int statusOf(const ReplyPtr& reply) {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

private Q_SLOTS:
    void init() {
        m_server = std::make_unique<FakeApiServer>();
        // Must come before the first send(), which asks the server for its base URL.
        QVERIFY(m_server->listen());
        m_network = std::make_unique<QNetworkAccessManager>();
    }

    void cleanup() {
        // The client goes before the server, so no connection of the manager outlives the server
        // it talks to.
        m_network.reset();
        m_server.reset();
    }

    void onceRepliesComeFirstInOrderThenTheStandingOneThenNotFound() {
        // Two one-time replies are queued before the standing one. Requests 1 and 2 use them up in
        // order, and requests 3 and 4 both get the standing reply, which shows that it is not
        // consumed.
        m_server->once("GET", "/v1/items", FakeReply::ok(Json{{"n", 1}}));
        m_server->once("GET", "/v1/items", FakeReply::error(409, "CONFLICT", "Taken", true));
        m_server->on("GET", "/v1/items", FakeReply::ok(Json{{"n", "standing"}}));

        const QList<QPair<int, QByteArray>> expected{
            {200, R"({"n":1})"},
            {409, R"({"error":{"code":"CONFLICT","message":"Taken","request_id":"req-test","retryable":true}})"},
            {200, R"({"n":"standing"})"},
            {200, R"({"n":"standing"})"},
        };
        for (const auto& [status, body] : expected) {
            // The query does not take part in matching.
            const ReplyPtr reply = fetch("GET", "/v1/items?page=2");
            QCOMPARE(statusOf(reply), status);
            QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), QByteArray("application/json"));
            QCOMPARE(reply->readAll(), body);
        }

        // Same path with another verb: the standing GET reply must not match, and the built-in 404
        // has a null request_id where FakeReply::error() gives "req-test".
        const ReplyPtr other = fetch("POST", "/v1/items");
        QCOMPARE(statusOf(other), 404);
        QCOMPARE(other->readAll(),
                 QByteArray(R"({"error":{"code":"NOT_FOUND","message":"No route","request_id":null,"retryable":false}})"));
        // Four GETs were counted for the route although each was sent with a query. The unmatched
        // POST is recorded as well, which makes five requests in all.
        QCOMPARE(m_server->countOf("GET", "/v1/items"), 4);
        QCOMPARE(m_server->requests().size(), 5);
    }

    void recordsMethodPathQueryHeadersAndBody() {
        // No reply is set up, so this gets a 404, yet the request must still be recorded in full.
        // The escapes in the target check that path and query are kept as sent: %2F must not turn
        // into a slash, nor + into a space.
        const ReplyPtr reply = fetch("POST", "/v1/sales/a%2Fb?q=dog+food&x=%C3%A9", R"({"qty":"2.500"})");
        QCOMPARE(statusOf(reply), 404);

        QCOMPARE(m_server->requests().size(), 1);
        const RecordedRequest& request = m_server->requests().first();
        QCOMPARE(request.method, QString("POST"));
        QCOMPARE(request.path, QString("/v1/sales/a%2Fb"));
        QCOMPARE(request.query, QString("q=dog+food&x=%C3%A9"));
        QCOMPARE(request.target(), QString("/v1/sales/a%2Fb?q=dog+food&x=%C3%A9"));
        // Header names are stored in lower case and looked up without regard to case, while the
        // value keeps its capitals.
        QVERIFY(request.headers.contains("x-trace"));
        QCOMPARE(request.header("X-TRACE"), QByteArray("Abc-1"));
        // The body {"qty":"2.500"} is 15 bytes long.
        QCOMPARE(request.header("content-length"), QByteArray("15"));
        QCOMPARE(request.body, QByteArray(R"({"qty":"2.500"})"));
        QCOMPARE(request.json().at("qty"), Json("2.500"));
        QCOMPARE(m_server->requestsTo("POST", "/v1/sales/a%2Fb").size(), 1);
    }

    // Byte-level: requests split across reads, several in one read, replies in request order
    // even when an earlier one is delayed, and the exact bytes of each reply.
    void parsesSplitAndPipelinedRequestsAndAnswersInOrder() {
        // The lambda is called on the spot, just to set the delay on a reply passed as an
        // argument. The first GET /a takes this slow 201; the later one falls through to the
        // standing reply.
        m_server->once("GET", "/a", [] {
            FakeReply first = FakeReply::raw(201, "first", "text/plain");
            first.delayMs = 100;
            return first;
        }());
        // These two bytes are not valid UTF-8, so they would be damaged if the body passed through
        // text. The empty content type means that the header is left out, as the expected bytes
        // below show.
        m_server->on("GET", "/a", FakeReply::raw(200, "\xff\xfe", {}));

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, QUrl(m_server->baseUrl()).port());
        QVERIFY(client.waitForConnected(5000));
        // The cuts fall inside the verb, inside the blank line that ends the headers, and inside
        // the body. The third piece ends the first request and starts the second; the fourth
        // brings the last two body bytes, "lo", directly followed by a third request.
        const QList<QByteArray> pieces{
            "GE",
            "T /a HTTP/1.1\r\nHost: x\r\n\r",
            "\nPOST /b?x=1 HTTP/1.1\r\nContent-Length: 5\r\n\r\nhel",
            "loGET /a HTTP/1.1\r\n\r\n",
        };
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            QVERIFY(client.waitForBytesWritten(5000));
            // Lets the server read each piece on its own, so the pieces do not merge into one
            // read. It is also short enough for the later requests to arrive while the first reply
            // is still delayed.
            QTest::qWait(20);
        }
        QVERIFY(m_server->waitForRequests(3));

        const QByteArray notFound =
            R"({"error":{"code":"NOT_FOUND","message":"No route","request_id":null,"retryable":false}})";
        const QByteArray expected =
            "HTTP/1.1 201 Created\r\nContent-Type: text/plain\r\nContent-Length: 5\r\nConnection: keep-alive\r\n\r\nfirst"
            "HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nContent-Length: " +
            QByteArray::number(notFound.size()) + "\r\nConnection: keep-alive\r\n\r\n" + notFound +
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\n\xff\xfe";
        QByteArray received;
        // The replies may arrive in several parts, so bytes are gathered until the expected length
        // is reached and compared once as a whole.
        QVERIFY(QTest::qWaitFor([&] {
            received += client.readAll();
            return received.size() >= expected.size();
        }, 5000));
        QCOMPARE(received, expected);

        const QList<RecordedRequest>& requests = m_server->requests();
        QCOMPARE(requests[0].header("host"), QByteArray("x"));
        QCOMPARE(requests[1].target(), QString("/b?x=1"));
        QCOMPARE(requests[1].body, QByteArray("hello"));
        QCOMPARE(requests[2].path, QString("/a"));
    }

    void delaysAReply() {
        FakeReply slow = FakeReply::ok(Json::object());
        slow.delayMs = 300;
        m_server->on("GET", "/slow", slow);
        QElapsedTimer clock;
        clock.start();
        const ReplyPtr reply = fetch("GET", "/slow");
        QCOMPARE(statusOf(reply), 200);
        QVERIFY(clock.elapsed() >= 300);
    }

    void holdsAReplyUntilReleased() {
        FakeReply held = FakeReply::ok(Json{{"ok", true}});
        held.hold = true;
        m_server->on("GET", "/held", held);

        // Uses send(), since fetch() would sit out its full timeout on a reply that cannot come
        // before the release below.
        const ReplyPtr reply = send("GET", "/held");
        QVERIFY(m_server->waitForRequests(1));
        // Gives a reply that was wrongly let through time to arrive; without the pause the next
        // check would prove little.
        QTest::qWait(100);
        QVERIFY(!reply->isFinished());
        QCOMPARE(m_server->heldCount(), 1);

        m_server->releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
        QCOMPARE(statusOf(reply), 200);
        QCOMPARE(m_server->heldCount(), 0);
    }

    // A client that gives up on a held request takes its connection away; the held reply goes with it.
    void dropsTheConnectionOfAClientThatGivesUp() {
        FakeReply held = FakeReply::ok(Json::object());
        held.hold = true;
        m_server->on("GET", "/held", held);

        const ReplyPtr reply = send("GET", "/held");
        QVERIFY(m_server->waitForRequests(1));
        reply->abort();
        QVERIFY(QTest::qWaitFor([&] { return m_server->heldCount() == 0; }, 5000));
        m_server->releaseHeld();

        // The server must still serve new requests after the drop and after a release with nothing
        // held.
        m_server->on("GET", "/next", FakeReply::ok(Json::object()));
        QCOMPARE(statusOf(fetch("GET", "/next")), 200);
    }

    // Measured with this Qt: when the connection closes before any reply byte, QNetworkAccessManager
    // sends the request once more by itself on a new connection, and that resend gets the next reply.
    void closingWithoutAnswerMakesTheClientResend() {
        m_server->once("POST", "/v1/sales", FakeReply::closeConnection());
        m_server->on("POST", "/v1/sales", FakeReply::json(201, Json{{"id", "s1"}}));

        const ReplyPtr reply = fetch("POST", "/v1/sales", R"({"client_txn_id":"t1"})");
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(statusOf(reply), 201);
        QCOMPARE(m_server->countOf("POST", "/v1/sales"), 2);
        // The resend carries the same body, so a server sees the same client_txn_id twice.
        QCOMPARE(m_server->requests().at(1).body, m_server->requests().at(0).body);
    }

    void closingEveryTimeIsATransportFailure() {
        // A standing reply closes the resend too, so the client runs out of attempts and reports
        // the error.
        m_server->on("GET", "/gone", FakeReply::closeConnection());
        const ReplyPtr reply = fetch("GET", "/gone");
        QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
        QCOMPARE(statusOf(reply), 0);
    }

    void refusingBaseUrlRefusesTheConnection() {
        const ReplyPtr reply = fetch("GET", "/v1/health", {}, FakeApiServer::refusingBaseUrl());
        QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);
    }
};

}  // namespace trovel::test

QTEST_GUILESS_MAIN(trovel::test::TestFakeApiServer)
#include "test_fake_api_server.moc"
