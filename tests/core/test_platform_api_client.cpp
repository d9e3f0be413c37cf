/*
 * Drives the platform client against a scripted local HTTP server and an in-memory key-value
 * store, then judges it by three traces: the requests that arrived, the store operations and the
 * emitted notifications. Each test starts with a new server, store and client; many then log in,
 * which clears the traces, script the replies they need and run the client's coroutines to their
 * end. A reply has to be scripted before the call that needs it. Failures are flattened into one
 * line of text so that data rows can state them. The access token is observed through the
 * Authorization header of a later request.
 */
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/in_memory_key_value_store.h"
#include "features/platform/platform_api_client.h"
#include "fake_api_server.h"
#include "run_task.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

// These types are used as test data columns, which need them in Qt's meta-type system. The macro
// belongs in the global namespace, so it stands here with full names, before the namespace opens.
Q_DECLARE_METATYPE(trovel::Json)
Q_DECLARE_METATYPE(trovel::PlatformAuthStatus)

namespace trovel::test {

namespace {

const QString loginPath = QStringLiteral("/api/v1/platform/auth/login");
const QString refreshPath = QStringLiteral("/api/v1/platform/auth/refresh");
const QString logoutPath = QStringLiteral("/api/v1/platform/auth/logout");
const QString tenantsPath = QStringLiteral("/api/v1/platform/tenants");
// Differs from the shop's "refresh_token" entry, which lives in the same store and is checked
// after each test.
const QString key = QStringLiteral("platform_refresh_token");

// The name is taken as Json rather than text so that a caller can pass a string, null or a value
// of the wrong type such as 5.
Json sessionReply(const char* access, const char* refresh, const Json& displayName)
{
    return {{"access_token", access}, {"refresh_token", refresh}, {"display_name", displayName}};
}

// The headers the client set itself, leaving out what the HTTP client adds on its own.
QMap<QString, QByteArray> ownHeaders(const RecordedRequest& request)
{
    // The lookup is case-sensitive, so it relies on the server recording header names in lower
    // case. A header outside this set stays in the result: a returned cookie, for example, would
    // appear there and break the comparison.
    static const QSet<QString> transport{"host", "connection", "content-length", "accept-encoding",
                                         "accept-language", "user-agent"};
    QMap<QString, QByteArray> own;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        if (!transport.contains(it.key()))
            own.insert(it.key(), it.value());
    return own;
}

// Compared as a whole map, so an Authorization header sent along with a login, refresh or logout
// request fails the test too.
const QMap<QString, QByteArray> unauthenticatedHeaders{{"content-type", "application/json"}};

QMap<QString, QByteArray> bearerHeaders(const QByteArray& token)
{
    return {{"content-type", "application/json"}, {"authorization", "Bearer " + token}};
}

// Makes a missing name comparable as text, and keeps it distinct from a name that is present but
// empty.
QString nameOf(const PlatformApiClient& client)
{
    return client.displayName().value_or(QStringLiteral("<none>"));
}

// How a call ended: "none", "ReadError", "TransportError" or "ApiError <code> <status> <message>".
template <class T>
QString outcomeOf(QCoro::Task<T> task)
{
    // The task may already be half way through: two tests start a request, change the session
    // while it waits, and only then hand it over. An exception of another type is not caught here
    // and leaves through the caller.
    try {
        runTask(std::move(task));
        return QStringLiteral("none");
    } catch (const ApiError& error) {
        // The message is filled in last, so percent signs in it are not taken for placeholders.
        // Code CONFLICT, status 409 and message "Taken" give "ApiError CONFLICT 409 Taken".
        return QStringLiteral("ApiError %1 %2 %3").arg(error.code()).arg(error.statusCode()).arg(error.message());
    } catch (const ReadError&) {
        return QStringLiteral("ReadError");
    } catch (const TransportError&) {
        return QStringLiteral("TransportError");
    }
}

}  // namespace

class PlatformApiClientTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // The client works on this very object, so it is declared before the client and thereby
    // destroyed after it.
    std::unique_ptr<InMemoryKeyValueStore> m_store;
    std::unique_ptr<PlatformApiClient> m_client;
    // Holds one entry per emission of changed(), so its count is the number of notifications since
    // the last clear.
    std::unique_ptr<QSignalSpy> m_changes;

    // Can be called again within a test to replace the client by one with another address over the
    // same store. The spy is rebuilt as well because the old one watches the client that was just
    // destroyed.
    void makeClient(const QString& baseUrl)
    {
        m_client = std::make_unique<PlatformApiClient>(baseUrl, *m_store);
        m_changes = std::make_unique<QSignalSpy>(m_client.get(), &PlatformApiClient::changed);
    }

    // Logged in as "Asha" with access "a1" and refresh "r1"; requests, store operations and
    // notifications recorded so far are cleared.
    void logIn()
    {
        // Scripted for one use only, so that a test can give the same path another reply for a
        // later login.
        m_server->once("POST", loginPath, FakeReply::ok(sessionReply("a1", "r1", "Asha")));
        runTask(m_client->login("admin", "secret"));
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        // The login itself leaves a request, a store write and a notification behind. With these
        // cleared, the counts in a test start from zero.
        m_server->clearRequests();
        m_store->clearOperations();
        m_changes->clear();
    }

    // Checks all that a finished session must leave behind. It clears the recorded requests, so a
    // test has to look at its own requests first, and it needs a running server.
    void expectSessionEnded()
    {
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedOut);
        QCOMPARE(nameOf(*m_client), "<none>");
        QVERIFY(!m_store->contains(key));
        // No access token is left: the next request is refused before anything is sent.
        m_server->clearRequests();
        QCOMPARE(outcomeOf(m_client->getAuthed(tenantsPath)), "ApiError UNAUTHENTICATED 401 Not logged in");
        QVERIFY(m_server->requests().isEmpty());
    }

private Q_SLOTS:
    // Runs before each test and before each data row, so rows do not see each other's session. The
    // server has to listen before its address goes to the client.
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
        m_store = std::make_unique<InMemoryKeyValueStore>();
        // The shop's keys share the store and are never touched.
        m_store->set("refresh_token", "shop-refresh");
        makeClient(m_server->baseUrl());
    }

    // Runs after each test, which makes the untouched shop token a condition of all of them. The
    // spy and the client go before the store they depend on; a test may already have reset the
    // server, and resetting it again does no harm.
    void cleanup()
    {
        QCOMPARE(m_store->values().value("refresh_token"), "shop-refresh");
        m_changes.reset();
        m_client.reset();
        m_server.reset();
        m_store.reset();
    }

    // A new client is in the state unknown, not loggedOut, because nobody has looked into the
    // store yet. The refusal has the form of a 401 from the server but is made locally.
    void requestsBeforeLoginFailAndSendNothing()
    {
        QCOMPARE(m_client->status(), PlatformAuthStatus::unknown);
        const QString refused = QStringLiteral("ApiError UNAUTHENTICATED 401 Not logged in");
        QCOMPARE(outcomeOf(m_client->getAuthed(tenantsPath)), refused);
        QCOMPARE(outcomeOf(m_client->postAuthed(tenantsPath, Json::object())), refused);
        QCOMPARE(outcomeOf(m_client->putAuthed(tenantsPath, Json::object())), refused);
        // The calls above have already shown that the exception is thrown; this one is for the
        // retryable flag, which outcomeOf() drops.
        try {
            runTask(m_client->getAuthed(tenantsPath));
        } catch (const ApiError& error) {
            QVERIFY(!error.retryable());
        }
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(m_changes->count(), 0);
    }

    // The content type argument below carries a line break and a Set-Cookie line, so the cookie
    // reaches the client as a header of its own.
    void loginHoldsTheSessionAndSendsExactlyItsHeaders()
    {
        // The server also sets a cookie; it must never come back.
        m_server->once("POST", loginPath,
                       FakeReply::raw(200, toJsonBytes(sessionReply("a1", "r1", "Asha")),
                                      "application/json\r\nSet-Cookie: sid=abc; Path=/"));
        m_server->on("POST", tenantsPath, FakeReply::ok(Json{{"id", "t1"}}));
        // Becomes true only if "r1" is already in the store while changed() is being emitted. This
        // pins the order: write first, then notify, so that a listener can rely on the stored
        // token.
        bool storedWhenNotified = false;
        connect(m_client.get(), &PlatformApiClient::changed, this,
                [&] { storedWhenNotified = m_store->values().value(key) == "r1"; });

        // Sent exactly as given, username first.
        runTask(m_client->login(" admin ", " pass word "));

        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        QCOMPARE(nameOf(*m_client), "Asha");
        QCOMPARE(m_changes->count(), 1);
        QVERIFY(storedWhenNotified);
        QCOMPARE(m_store->operations(), QStringList{"write:" + key});
        const RecordedRequest login = m_server->requestsTo("POST", loginPath).value(0);
        // Compared as bytes, which pins the field order and the blanks around both values.
        QCOMPARE(login.body, QByteArray(R"({"username":" admin ","password":" pass word "})"));
        QCOMPARE(ownHeaders(login), unauthenticatedHeaders);

        // "z" is put in before "a" and has to arrive first: the body keeps the order of insertion
        // and is not sorted by key.
        const Json reply = runTask(m_client->postAuthed(tenantsPath, Json{{"z", 1}, {"a", 2}}));
        QCOMPARE(reply, (Json{{"id", "t1"}}));
        const RecordedRequest authed = m_server->requestsTo("POST", tenantsPath).value(0);
        // The whole set of headers is compared, so this is also where a returned cookie would show
        // up.
        QCOMPARE(ownHeaders(authed), bearerHeaders("a1"));
        QCOMPARE(authed.body, QByteArray(R"({"z":1,"a":2})"));
    }

    // Without a 401 the token "a1" is used again and again, and no refresh is sent ahead of need.
    void everyRequestCarriesTheLoginsToken()
    {
        logIn();
        m_server->on("GET", tenantsPath, FakeReply::ok(Json::object()));

        runTask(m_client->getAuthed(tenantsPath));
        runTask(m_client->getAuthed(tenantsPath));

        const QList<RecordedRequest> sent = m_server->requestsTo("GET", tenantsPath);
        QCOMPARE(sent.size(), 2);
        for (const RecordedRequest& request : sent)
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer a1"));
        QCOMPARE(m_server->countOf("POST", refreshPath), 0);
    }

    // Null is a valid name in a login reply and leaves the client without one, unlike a number,
    // which makes the login fail.
    void loginWithNullDisplayNameHoldsNone()
    {
        m_server->once("POST", loginPath, FakeReply::ok(sessionReply("a1", "r1", nullptr)));
        runTask(m_client->login("admin", "secret"));
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        QCOMPARE(nameOf(*m_client), "<none>");
    }

    void failedLoginChangesNothing_data()
    {
        // A status of 0 is a mark for this table: the server then closes the connection instead of
        // answering.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("refused") << 401 << toJsonBytes(Json{{"error", {{"code", "INVALID_CREDENTIALS"}, {"message", "Wrong password"}}}})
                                 << "ApiError INVALID_CREDENTIALS 401 Wrong password";
        // In the rows with status 200 the request succeeds and the reading fails. Some of them
        // hold a usable "a2" next to a broken field, so a client that took over fields one by one,
        // before all were read, would be caught.
        QTest::newRow("no access token") << 200 << toJsonBytes(Json{{"refresh_token", "r2"}}) << "ReadError";
        QTest::newRow("refresh token not text") << 200 << toJsonBytes(Json{{"access_token", "a2"}, {"refresh_token", 7}})
                                                << "ReadError";
        QTest::newRow("display name not text") << 200 << toJsonBytes(sessionReply("a2", "r2", 5)) << "ReadError";
        QTest::newRow("empty body") << 200 << QByteArray() << "ReadError";
        QTest::newRow("transport failure") << 0 << QByteArray() << "TransportError";
    }

    // The second login runs on top of a live session, and that session has to survive in full:
    // state, name, stored refresh token and access token.
    void failedLoginChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        logIn();
        m_server->on("POST", loginPath, status == 0 ? FakeReply::closeConnection()
                                                    : FakeReply::raw(status, body, "application/json"));

        // A login lets a transport failure through as TransportError, whereas requests sent with a
        // token report it as an ApiError with the code NETWORK_ERROR.
        QCOMPARE(outcomeOf(m_client->login("other", "pw")), outcome);

        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        QCOMPARE(nameOf(*m_client), "Asha");
        QCOMPARE(m_changes->count(), 0);
        QVERIFY(m_store->operations().isEmpty());
        QCOMPARE(m_store->values().value(key), "r1");
        // The header of a further request shows which access token the client still holds.
        m_server->on("GET", tenantsPath, FakeReply::ok(Json::object()));
        runTask(m_client->getAuthed(tenantsPath));
        QCOMPARE(m_server->requestsTo("GET", tenantsPath).value(0).header("Authorization"), QByteArray("Bearer a1"));
    }

    void restoreSession_data()
    {
        QTest::addColumn<QString>("stored");  // empty: no stored key
        // A status of 0 means that no refresh reply is scripted, because none may be asked for.
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<QByteArray>("refreshBody");
        QTest::addColumn<PlatformAuthStatus>("status");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QString>("storedAfter");  // empty: key gone

        // An empty store leads from unknown to loggedOut, which is one notification, and does not
        // cause a delete.
        QTest::newRow("nothing stored") << QString() << 0 << QByteArray() << PlatformAuthStatus::loggedOut << 1
                                        << QStringList{} << QString();
        QTest::newRow("refresh accepted") << "r0" << 200 << toJsonBytes(sessionReply("a1", "r1", "Asha"))
                                          << PlatformAuthStatus::loggedIn << 1 << QStringList{"write:" + key} << "r1";
        // A rejected token is deleted from the store, and two notifications are expected here
        // instead of one.
        QTest::newRow("refresh rejected") << "r0" << 401
                                          << toJsonBytes(Json{{"error", {{"code", "TOKEN_REVOKED"}, {"message", "Revoked"}}}})
                                          << PlatformAuthStatus::loggedOut << 2 << QStringList{"delete:" + key} << QString();
    }

    void restoreSession()
    {
        QFETCH(QString, stored);
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, refreshBody);
        QFETCH(PlatformAuthStatus, status);
        QFETCH(int, notifications);
        QFETCH(QStringList, operations);
        QFETCH(QString, storedAfter);
        if (!stored.isEmpty())
            m_store->set(key, stored);
        m_store->clearOperations();
        if (refreshStatus != 0)
            m_server->on("POST", refreshPath, FakeReply::raw(refreshStatus, refreshBody, "application/json"));

        runTask(m_client->restoreSession());

        QCOMPARE(m_client->status(), status);
        QCOMPARE(m_changes->count(), notifications);
        // Reads are not part of this list: in the accepted row the client has to read "r0", yet
        // only the write is expected.
        QCOMPARE(m_store->operations(), operations);
        // value() gives an empty string for a missing key, so the check of contains() below is
        // needed to tell a deleted entry from an empty one.
        QCOMPARE(m_store->values().value(key), storedAfter);
        QCOMPARE(m_store->contains(key), !storedAfter.isEmpty());
        if (stored.isEmpty()) {
            QVERIFY(m_server->requests().isEmpty());
            return;
        }
        const RecordedRequest refresh = m_server->requestsTo("POST", refreshPath).value(0);
        // Exactly one request means that the refresh is not repeated after a rejection either.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(refresh.body, QByteArray(R"({"refresh_token":"r0"})"));
        QCOMPARE(ownHeaders(refresh), unauthenticatedHeaders);
        if (status == PlatformAuthStatus::loggedIn)
            QCOMPARE(nameOf(*m_client), "Asha");
        else
            expectSessionEnded();
    }

    // A server that cannot be reached says nothing about the token. The token stays in the store
    // and the state stays unknown, so a later restore can still use it.
    void restoreThatCannotReachTheServerStaysUnknown()
    {
        m_store->set(key, "r0");
        m_store->clearOperations();
        makeClient(FakeApiServer::refusingBaseUrl());

        QCOMPARE(outcomeOf(m_client->restoreSession()), "TransportError");

        QCOMPARE(m_client->status(), PlatformAuthStatus::unknown);
        QCOMPARE(m_changes->count(), 0);
        QCOMPARE(m_store->values().value(key), "r0");
        QVERIFY(m_store->operations().isEmpty());
    }

    // On a refresh, a null name and an absent name both keep "Asha". On a login, null leaves no
    // name at all.
    void acceptedRefreshResendsOnce_data()
    {
        QTest::addColumn<Json>("refreshReply");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("new name") << sessionReply("a2", "r2", "Ravi") << "Ravi";
        QTest::newRow("null name keeps the held one") << sessionReply("a2", "r2", nullptr) << "Asha";
        QTest::newRow("no name keeps the held one") << Json{{"access_token", "a2"}, {"refresh_token", "r2"}} << "Asha";
    }

    void acceptedRefreshResendsOnce()
    {
        QFETCH(Json, refreshReply);
        QFETCH(QString, displayName);
        logIn();
        // One-time replies for the same path are used up in the order given, so the first PUT gets
        // the 401 and the resent one succeeds.
        m_server->once("PUT", tenantsPath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
        m_server->once("PUT", tenantsPath, FakeReply::ok(Json{{"saved", true}}));
        m_server->once("POST", refreshPath, FakeReply::ok(refreshReply));

        const Json reply = runTask(m_client->putAuthed(tenantsPath, Json{{"b", 1}, {"a", 2}}));

        QCOMPARE(reply, (Json{{"saved", true}}));
        const QList<RecordedRequest>& sent = m_server->requests();
        // The three requests are the PUT with "a1", the refresh with "r1" and the PUT again with
        // "a2".
        QCOMPARE(sent.size(), 3);
        QCOMPARE(ownHeaders(sent[0]), bearerHeaders("a1"));
        QCOMPARE(sent[1].path, refreshPath);
        QCOMPARE(sent[1].body, QByteArray(R"({"refresh_token":"r1"})"));
        QCOMPARE(ownHeaders(sent[1]), unauthenticatedHeaders);
        QCOMPARE(ownHeaders(sent[2]), bearerHeaders("a2"));
        QCOMPARE(sent[2].method, "PUT");
        // The resent request has to carry the same bytes as the first.
        QCOMPARE(sent[2].body, sent[0].body);
        QCOMPARE(m_store->values().value(key), "r2");
        // A refresh within a session is silent, even in the row where the name changes to "Ravi".
        QCOMPARE(m_changes->count(), 0);
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        QCOMPARE(nameOf(*m_client), displayName);
    }

    // One request may cause one refresh at most. The new token is refused as well, so the caller
    // gets the second error, while the refreshed session stays in place with "r2".
    void secondUnauthorizedIsNotRefreshedAgain()
    {
        logIn();
        m_server->once("GET", tenantsPath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
        m_server->once("GET", tenantsPath, FakeReply::error(401, "FORBIDDEN_AGAIN", "Still no"));
        // Scripted for any number of uses, so that a second refresh would be answered and show up
        // in the count.
        m_server->on("POST", refreshPath, FakeReply::ok(sessionReply("a2", "r2", nullptr)));

        QCOMPARE(outcomeOf(m_client->getAuthed(tenantsPath)), "ApiError FORBIDDEN_AGAIN 401 Still no");
        QCOMPARE(m_server->countOf("POST", refreshPath), 1);
        QCOMPARE(m_server->countOf("GET", tenantsPath), 2);
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        QCOMPARE(m_store->values().value(key), "r2");
    }

    // The caller learns why its own request failed, TOKEN_EXPIRED, and not why the refresh did.
    // One notification is expected, not two as in a rejected restore.
    void rejectedRefreshEndsTheSessionWithTheFirstReply()
    {
        logIn();
        m_server->once("GET", tenantsPath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
        m_server->once("POST", refreshPath, FakeReply::error(401, "TOKEN_REVOKED", "Revoked"));

        QCOMPARE(outcomeOf(m_client->getAuthed(tenantsPath)), "ApiError TOKEN_EXPIRED 401 Expired");
        QCOMPARE(m_changes->count(), 1);
        QCOMPARE(m_store->operations(), QStringList{"delete:" + key});
        expectSessionEnded();
    }

    void concurrentUnauthorizedRequestsShareOneRefresh()
    {
        logIn();
        const QString other = QStringLiteral("/api/v1/platform/plans");
        for (const QString& path : {tenantsPath, other}) {
            // Each path answers 401 once and then returns its own path in the body, so replies
            // that reached the wrong caller would be noticed.
            m_server->once("GET", path, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
            m_server->on("GET", path, FakeReply::ok(Json{{"path", toStd(path)}}));
        }
        // The refresh is answered only once both first replies have been back for a while.
        FakeReply refresh = FakeReply::ok(sessionReply("a2", "r2", nullptr));
        refresh.hold = true;
        m_server->on("POST", refreshPath, refresh);
        // Two GETs and one held refresh make three requests. The 100 ms that follow leave time for
        // a second refresh to arrive and be counted, if the client were to send one.
        connect(m_server.get(), &FakeApiServer::requestArrived, this, [this] {
            if (m_server->requests().size() == 3 && m_server->heldCount() == 1)
                QTimer::singleShot(100, m_server.get(), &FakeApiServer::releaseHeld);
        });

        auto both = [this, other]() -> QCoro::Task<std::pair<Json, Json>> {
            // A QCoro task starts running when it is created, so both requests are under way
            // before the first co_await.
            QCoro::Task<Json> first = m_client->getAuthed(tenantsPath);
            QCoro::Task<Json> second = m_client->getAuthed(other);
            Json a = co_await std::move(first);
            Json b = co_await std::move(second);
            co_return std::pair{a, b};
        };
        const auto [a, b] = runTask(both());

        QCOMPARE(a, (Json{{"path", toStd(tenantsPath)}}));
        QCOMPARE(b, (Json{{"path", toStd(other)}}));
        QCOMPARE(m_server->countOf("POST", refreshPath), 1);
        // Index 1 is the resent GET of that path; both have to use the token from the shared
        // refresh.
        for (const QString& path : {tenantsPath, other})
            QCOMPARE(m_server->requestsTo("GET", path).value(1).header("Authorization"), QByteArray("Bearer a2"));
        QCOMPARE(m_store->values().value(key), "r2");
    }

    void logoutDuringARefreshIsNotUndone()
    {
        logIn();
        m_server->once("GET", tenantsPath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
        FakeReply refresh = FakeReply::ok(sessionReply("a2", "r2", "Ravi"));
        refresh.hold = true;
        m_server->on("POST", refreshPath, refresh);
        m_server->on("POST", logoutPath, FakeReply::ok(Json::object()));

        // The task runs on while the event loop is spun below. One held reply means that the GET
        // got its 401 and the refresh has reached the server.
        QCoro::Task<Json> request = m_client->getAuthed(tenantsPath);
        QVERIFY(QTest::qWaitFor([this] { return m_server->heldCount() == 1; }, 5000));
        // The logout has to finish while the refresh is still open, since the held reply is let go
        // only afterwards.
        runTask(m_client->logout());
        m_server->releaseHeld();

        // The request ends with its own 401; the refreshed tokens belong to the ended session.
        QCOMPARE(outcomeOf(std::move(request)), "ApiError TOKEN_EXPIRED 401 Expired");
        QCOMPARE(m_changes->count(), 1);
        // The delete stands alone: "r2" from the late reply is not written.
        QCOMPARE(m_store->operations(), QStringList{"delete:" + key});
        expectSessionEnded();
    }

    // A request held while the administrator signs out and in again, then answered 401: it
    // neither refreshes the new session nor goes out again under its token.
    void aRequestOfAnEndedSessionIsNeverSentAgain()
    {
        logIn();
        FakeReply held = FakeReply::error(401, "TOKEN_EXPIRED", "Expired");
        held.hold = true;
        // Here the GET itself is held, not the refresh. A resent GET would meet the second reply
        // and succeed, which would change the outcome checked below.
        m_server->once("GET", tenantsPath, held);
        m_server->on("GET", tenantsPath, FakeReply::ok(Json::object()));
        m_server->on("POST", refreshPath, FakeReply::ok(sessionReply("b2", "rb2", "Ravi")));
        m_server->on("POST", logoutPath, FakeReply::ok(Json::object()));

        QCoro::Task<Json> request = m_client->getAuthed(tenantsPath);
        QVERIFY(QTest::qWaitFor([this] { return m_server->heldCount() == 1; }, 5000));
        runTask(m_client->logout());
        m_server->once("POST", loginPath, FakeReply::ok(sessionReply("b1", "rb1", "Ravi")));
        runTask(m_client->login("ravi", "secret"));
        // The 401 now arrives for "a1" while the client holds "b1". It must not be taken as a sign
        // that the new session has expired.
        m_server->releaseHeld();

        QCOMPARE(outcomeOf(std::move(request)), "ApiError TOKEN_EXPIRED 401 Expired");
        QCOMPARE(m_server->countOf("POST", refreshPath), 0);
        QCOMPARE(m_server->countOf("GET", tenantsPath), 1);
        QCOMPARE(m_store->values().value(key), "rb1");
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        // The new session still works, and its request goes out under its own token.
        runTask(m_client->getAuthed(tenantsPath));
        QCOMPARE(m_server->requestsTo("GET", tenantsPath).last().header("Authorization"), QByteArray("Bearer b1"));
    }

    void replyBodies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<Json>("result");
        // A 2xx body that is empty, not JSON or not an object gives an empty object instead of an
        // error. The null results in the error rows are placeholders and are not compared.
        QTest::newRow("empty 2xx") << 200 << QByteArray() << "none" << Json::object();
        QTest::newRow("non-JSON 2xx") << 201 << QByteArray("<html>") << "none" << Json::object();
        QTest::newRow("array 2xx") << 200 << QByteArray("[1,2]") << "none" << Json::object();
        // Without a readable error envelope the status is kept, and a general code and message are
        // filled in.
        QTest::newRow("non-JSON error") << 500 << QByteArray("Bad gateway") << "ApiError UNKNOWN_ERROR 500 An error occurred"
                                        << Json();
        QTest::newRow("envelope") << 409 << toJsonBytes(Json{{"error", {{"code", "CONFLICT"}, {"message", "Taken"}, {"request_id", nullptr}}}})
                                  << "ApiError CONFLICT 409 Taken" << Json();
    }

    void replyBodies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(Json, result);
        logIn();
        m_server->on("GET", tenantsPath, FakeReply::raw(status, body, "application/json"));

        QCOMPARE(outcomeOf(m_client->getAuthed(tenantsPath)), outcome);
        // outcomeOf() drops the result, so the request is sent a second time to compare it.
        if (outcome == "none")
            QCOMPARE(runTask(m_client->getAuthed(tenantsPath)), result);
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
    }

    // With the server gone nobody answers at the client's address. The failure is reported as
    // retryable with status 0, and the session stays, because nothing was said against its tokens.
    void transportFailureOfAnAuthedRequestIsNetworkError()
    {
        logIn();
        m_server.reset();

        try {
            runTask(m_client->getAuthed(tenantsPath));
            QFAIL("the request did not fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "NETWORK_ERROR");
            QCOMPARE(error.statusCode(), 0);
            QVERIFY(error.retryable());
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedIn);
        QCOMPARE(m_store->values().value(key), "r1");
        QCOMPARE(m_changes->count(), 0);
    }

    // The caller has to see a logout without an error in all three rows.
    void logoutEndsTheSessionBeforeTellingTheServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("answers") << "answers";
        QTest::newRow("fails") << "fails";
        QTest::newRow("unreachable") << "unreachable";
    }

    void logoutEndsTheSessionBeforeTellingTheServer()
    {
        QFETCH(QString, server);
        logIn();
        m_server->on("POST", logoutPath, server == "fails" ? FakeReply::error(500, "INTERNAL", "Boom")
                                                           : FakeReply::ok(Json::object()));
        // Starts as true so that the test also fails if changed() is never emitted. It turns false
        // only if the key is gone and no logout request has arrived by the time of the
        // notification.
        bool notifiedTooLate = true;
        connect(m_client.get(), &PlatformApiClient::changed, this, [&] {
            notifiedTooLate = m_store->contains(key) || (m_server && m_server->countOf("POST", logoutPath) > 0);
        });
        if (server == "unreachable")
            m_server.reset();

        QCOMPARE(outcomeOf(m_client->logout()), "none");

        QVERIFY(!notifiedTooLate);
        QCOMPARE(m_changes->count(), 1);
        QCOMPARE(m_store->operations(), QStringList{"delete:" + key});
        if (m_server) {
            const RecordedRequest logout = m_server->requestsTo("POST", logoutPath).value(0);
            // "r1" still goes into the request although its store entry is deleted by then, so the
            // client has to hold on to the token past the delete.
            QCOMPARE(logout.body, QByteArray(R"({"refresh_token":"r1"})"));
            QCOMPARE(ownHeaders(logout), unauthenticatedHeaders);
            expectSessionEnded();
        } else {
            // expectSessionEnded() needs the server, so the checks that work without one are made
            // here.
            QCOMPARE(m_client->status(), PlatformAuthStatus::loggedOut);
            QCOMPARE(outcomeOf(m_client->getAuthed(tenantsPath)), "ApiError UNAUTHENTICATED 401 Not logged in");
        }
    }

    // There is no refresh token to send, so the server is not asked. The state still moves from
    // unknown to loggedOut and the store entry is still deleted, unlike in a restore that finds
    // nothing.
    void logoutWithoutSessionTellsNoServer()
    {
        runTask(m_client->logout());

        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(m_client->status(), PlatformAuthStatus::loggedOut);
        QCOMPARE(m_changes->count(), 1);
        QCOMPARE(m_store->operations(), QStringList{"delete:" + key});
    }
};

}  // namespace trovel::test

// Runs the tests with an event loop but without a GUI. The include below is needed because a class
// with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(trovel::test::PlatformApiClientTest)
#include "test_platform_api_client.moc"
