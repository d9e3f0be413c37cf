/*
 * Sends real HTTP requests from an ApiClient to a scripted server and checks three things: the
 * bytes that went out, the value or error the caller got, and what the session and keychain store
 * hold afterwards. Shop ties these together: the client is built on the session holder and the
 * storage over the store, so a test can change one of them and watch the others. A typical test
 * scripts replies with once() and on(), runs a request through runTask() or apiErrorOf(), then
 * reads the recorded requests. Tests about timing start a request without waiting, hold its reply,
 * change the session, and then release the reply. The data tables for charsets, nesting and retry
 * call the decoding and retry functions directly, without a server.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/api/reply_decoding.h"
#include "core/errors/retry_may_help.h"
#include "core/json/read_error.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "fake_api_server.h"
#include "run_task.h"

#include <QtTest>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString profilePath = QStringLiteral("/api/v1/profile");
// The client posts here by itself after a 401, so counting requests to this path counts refreshes.
const QString refreshPath = QStringLiteral("/api/v1/auth/refresh");

// Runs a request and hands back the ApiError it fails with.
template <class Call>
ApiError apiErrorOf(Call call)
{
    // The callable is invoked inside the try, so the request is both started and awaited under the
    // handler. Only ApiError is caught: a failure of another type passes through to the test,
    // which keeps a TransportError from being mistaken for an API failure.
    try {
        runTask(call());
    } catch (const ApiError& error) {
        // Returned by value, because the exception object is gone once the handler is left.
        return error;
    }
    // Reached when the call succeeds. qFatal does not return, so the function needs no value here.
    qFatal("the call did not fail with an ApiError");
}

// A shop client signed in to tenant-1: its session held, its tokens in the keychain as the
// sign-in wrote them.
struct Shop {
    // The order of the fields matters. storage is built from store, and the client from sessions
    // and storage, so those come first; members are destroyed in reverse order, so the client goes
    // before the objects it was built on and before the server.
    FakeApiServer server;
    InMemoryKeyValueStore store;
    SecureStorage storage{store};
    SessionHolder sessions;
    // Held by pointer because it is built in the constructor body, once the server listens and its
    // base URL can be asked for.
    std::unique_ptr<ApiClient> api;

    // With loggedIn false there is no session and the keychain holds no tokens, but the device id
    // is still written.
    explicit Shop(bool loggedIn = true)
    {
        server.listen();
        api = std::make_unique<ApiClient>(server.baseUrl(), sessions, storage);
        if (loggedIn)
            signIn("tenant-1", "old-access", "old-refresh");
        // Written for signed-out shops too: it belongs to the PC and not to the login, and the
        // test of a refused refresh expects it to be the one entry left.
        store.set("device_uuid", "device-1");
    }

    // Writes session and keychain side by side, so that they agree at the start of a test. Tests
    // that need them to differ overwrite one side afterwards. The key names must match those the
    // client writes and deletes, since the tests compare them literally.
    void signIn(const QString& tenantId, const QString& accessToken, const QString& refreshToken)
    {
        sessions.begin(SessionTokens{tenantId, accessToken, refreshToken});
        store.set("access_token", accessToken);
        store.set("refresh_token", refreshToken);
        store.set("tenant_id", tenantId);
    }
    // Ends the session and removes the three entries that signIn() wrote, leaving device_uuid in
    // place. Followed by signIn() with another tenant, it stands for a change of user while a
    // request is still open.
    void signOut()
    {
        // remove() hands back a task, so the loop below runs each removal to its end; when
        // signOut() returns, the tokens are gone from the store.
        sessions.end();
        for (const char* key : {"access_token", "refresh_token", "tenant_id"})
            runTask(store.remove(key));
    }
};

}  // namespace

// Lets an exception_ptr be a column of test data, as the retry table at the end needs. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(std::exception_ptr)

class ApiClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void authenticatedRequestsCarryTheBearerAndJsonHeaders();
    void withoutAccessTokenNothingIsSent();
    void refreshAfter401RepeatsWithTheNewToken();
    void idempotencyKeyGoesOutOnEveryAttempt();
    void tokensComeFromTheSessionNeverFromTheKeychain();
    void refreshIsSkippedWithoutRefreshToken();
    void refusedRefreshClearsTokensButKeepsTheDevice();
    void second401IsNotRefreshedAgain();
    void concurrent401sShareOneRefresh();
    // Qt Test pairs this slot with the one of the same name without _data: this one fills the
    // table, and the other runs once for each row.
    void logoutDuringARefreshIsNotUndone_data();
    void logoutDuringARefreshIsNotUndone();
    void aRequestWhoseSessionEndedIsNeverSentAgain();
    void eachSessionRefreshesOnItsOwn();
    void transportFailureOfRefreshReachesTheCaller();
    void repliesDecode_data();
    void repliesDecode();
    void bodyCharsets_data();
    void bodyCharsets();
    void nestingLimitCountsOnlyArraysAndObjects_data();
    void nestingLimitCountsOnlyArraysAndObjects();
    void hugeAndDeepBodiesDecodeWithoutHarm();
    void unauthenticatedRequestsCarryOnlyTheirHeaders();
    void loginAndRefreshBodiesKeepKeyOrder();
    void transportFailures();
    void silentServerEndsAsNetworkError();
    void cutOffRepliesEndAsNetworkError_data();
    void cutOffRepliesEndAsNetworkError();
    void bodyLongerThanItsLengthEndsAtTheLength();
    void wholeChunkedRepliesAreRead();
    void pathAndQueryAreSentAsGiven();
    void errorText();
    void retryMayHelpAfterAllButARefusal_data();
    void retryMayHelpAfterAllButARefusal();
};

void ApiClientTest::authenticatedRequestsCarryTheBearerAndJsonHeaders()
{
    Shop shop;
    shop.server.on("PUT", "/api/v1/things", FakeReply::ok({{"saved", true}}));
    Json body = Json::object();
    // The keys are added against alphabetical order, so a body written with sorted keys would fail
    // the comparison below.
    body["zeta"] = "1";
    body["alpha"] = "2";
    const Json reply = runTask(shop.api->putAuthed("/api/v1/things", body));

    QCOMPARE(reply, Json({{"saved", true}}));
    const RecordedRequest& sent = shop.server.requests().at(0);
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer old-access"));
    QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(sent.body, QByteArray(R"({"zeta":"1","alpha":"2"})"));
}

void ApiClientTest::withoutAccessTokenNothingIsSent()
{
    Shop shop(/*loggedIn=*/false);
    // The 401 checked below is made by the client itself, not received: the server has no reply
    // scripted and records no request. The error is also marked not retryable, because repeating
    // the call without a login would end the same way.
    const ApiError error = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });
    QCOMPARE(error.code(), "UNAUTHENTICATED");
    QCOMPARE(error.message(), "Not logged in");
    QCOMPARE(error.statusCode(), 401);
    QVERIFY(!error.retryable());
    QCOMPARE(shop.server.requests().size(), 0);
}

void ApiClientTest::refreshAfter401RepeatsWithTheNewToken()
{
    Shop shop;
    // Replies given with once() are used up in the order they were added, so the first GET meets
    // the 401 and its repeat gets "second".
    shop.server.once("GET", profilePath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    shop.server.once("GET", profilePath, FakeReply::ok({{"name", "second"}}));
    shop.server.on("POST", refreshPath, FakeReply::ok({{"access_token", "new-access"}, {"refresh_token", "new-refresh"}}));

    const Json reply = runTask(shop.api->getAuthed(profilePath));

    QCOMPARE(reply, Json({{"name", "second"}}));
    QCOMPARE(shop.store.values().value("access_token"), "new-access");
    QCOMPARE(shop.store.values().value("refresh_token"), "new-refresh");
    // The refresh reply carries no tenant, so the tenant in the keychain must come through the
    // refresh unchanged.
    QCOMPARE(shop.store.values().value("tenant_id"), "tenant-1");
    const auto profiles = shop.server.requestsTo("GET", profilePath);
    QCOMPARE(profiles.size(), 2);
    QCOMPARE(profiles.at(1).header("Authorization"), QByteArray("Bearer new-access"));
    const RecordedRequest refresh = shop.server.requestsTo("POST", refreshPath).at(0);
    QCOMPARE(refresh.body, QByteArray(R"({"tenant_id":"tenant-1","refresh_token":"old-refresh"})"));
    // The refresh proves itself by the refresh token in its body; the expired access token is not
    // sent along.
    QVERIFY(!refresh.hasHeader("Authorization"));
}

void ApiClientTest::idempotencyKeyGoesOutOnEveryAttempt()
{
    Shop shop;
    const QString path = QStringLiteral("/api/v1/returns");
    // The 401 forces a second attempt of the same POST. Both attempts must carry the same key and
    // the same body, since the key is what lets a server recognise the repeat as the same
    // operation.
    shop.server.once("POST", path, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    shop.server.once("POST", path, FakeReply::ok({{"id", "r1"}}));
    shop.server.on("POST", refreshPath, FakeReply::ok({{"access_token", "new-access"}, {"refresh_token", "new-refresh"}}));

    QCOMPARE(runTask(shop.api->postAuthed(path, Json{{"a", 1}}, QStringLiteral("key-1"))), Json({{"id", "r1"}}));

    const auto posts = shop.server.requestsTo("POST", path);
    QCOMPARE(posts.size(), 2);
    for (const RecordedRequest& post : posts) {
        QCOMPARE(post.header("Idempotency-Key"), QByteArray("key-1"));
        QCOMPARE(post.body, QByteArray(R"({"a":1})"));
    }
    // A POST without a key must send no such header at all, and must not inherit key-1 from the
    // call before. It needs no refresh, as the session already holds new-access.
    shop.server.once("POST", path, FakeReply::ok({{"id", "r2"}}));
    runTask(shop.api->postAuthed(path, Json{{"a", 1}}));
    QVERIFY(!shop.server.requestsTo("POST", path).last().hasHeader("Idempotency-Key"));
}

// The keychain persists the session; requests neither read it nor follow what it holds now.
void ApiClientTest::tokensComeFromTheSessionNeverFromTheKeychain()
{
    Shop shop;
    // The keychain now differs from the session in every value. With equal values, a client that
    // read its tokens from the keychain would pass unnoticed.
    shop.store.set("access_token", "keychain-access");
    shop.store.set("refresh_token", "keychain-refresh");
    shop.store.set("tenant_id", "tenant-keychain");
    shop.server.once("GET", profilePath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    // Answers both the repeat after the refresh and the separate request that follows, which gives
    // three GETs in all.
    shop.server.on("GET", profilePath, FakeReply::ok({{"name", "second"}}));
    shop.server.on("POST", refreshPath, FakeReply::ok({{"access_token", "new-access"}, {"refresh_token", "new-refresh"}}));

    QCOMPARE(runTask(shop.api->getAuthed(profilePath)), Json({{"name", "second"}}));
    runTask(shop.api->getAuthed(profilePath));

    const auto profiles = shop.server.requestsTo("GET", profilePath);
    QCOMPARE(profiles.at(0).header("Authorization"), QByteArray("Bearer old-access"));
    // Index 0 is the refused attempt, index 1 its repeat and index 2 the later call. The later
    // call shows that the new token stays in the session and was not just used for the repeat.
    QCOMPARE(profiles.at(2).header("Authorization"), QByteArray("Bearer new-access"));
    QCOMPARE(shop.server.requestsTo("POST", refreshPath).at(0).body,
             QByteArray(R"({"tenant_id":"tenant-1","refresh_token":"old-refresh"})"));
    // The refresh is written back for the next start.
    QCOMPARE(shop.store.values().value("access_token"), "new-access");
    // The tenant is written back as well: tenant-keychain is replaced by the tenant of the session
    // that was refreshed.
    QCOMPARE(shop.store.values().value("tenant_id"), "tenant-1");
}

void ApiClientTest::refreshIsSkippedWithoutRefreshToken()
{
    Shop shop;
    // Replaces the session with one that has no refresh token, while the keychain still holds
    // old-refresh. A client that fell back on the keychain would send a refresh and fail the count
    // below.
    shop.sessions.begin(SessionTokens{QStringLiteral("tenant-1"), QStringLiteral("old-access"), std::nullopt});
    // Empties the store's record of operations, so that the check at the end covers the request
    // alone.
    shop.store.clearOperations();
    shop.server.on("GET", profilePath, FakeReply::error(401, "TOKEN_EXPIRED", "Session expired"));

    const ApiError error = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });

    // With nothing to refresh with, the caller gets the server's own 401 unchanged, and the
    // keychain entries are left as they were.
    QCOMPARE(error.code(), "TOKEN_EXPIRED");
    QCOMPARE(error.message(), "Session expired");
    QCOMPARE(error.statusCode(), 401);
    QCOMPARE(shop.server.countOf("POST", refreshPath), 0);
    QVERIFY(shop.store.operations().isEmpty());
}

void ApiClientTest::refusedRefreshClearsTokensButKeepsTheDevice()
{
    Shop shop;
    shop.server.on("GET", profilePath, FakeReply::error(401, "TOKEN_EXPIRED", "First reply"));
    // The two 401 replies have different codes and messages, so the test can tell which one
    // reaches the caller: it is the one to the request, not the one to the refresh.
    shop.server.on("POST", refreshPath, FakeReply::error(401, "REFRESH_REVOKED", "Refresh refused"));

    const ApiError error = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });

    QCOMPARE(error.code(), "TOKEN_EXPIRED");
    QCOMPARE(error.message(), "First reply");
    QCOMPARE(shop.store.values().keys(), QStringList{"device_uuid"});
    // Compares the whole list, so the order of the deletions counts too, and an additional
    // recorded operation would fail the test.
    QCOMPARE(shop.store.operations(),
             (QStringList{"delete:access_token", "delete:refresh_token", "delete:tenant_id"}));
    // A refused refresh leaves no new token to try, so the request is not repeated.
    QCOMPARE(shop.server.countOf("GET", profilePath), 1);

    // Later requests fail at once: the session needs a new login. It still knows its shop.
    const ApiError later = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });
    QCOMPARE(later.code(), "UNAUTHENTICATED");
    QCOMPARE(later.message(), "Not logged in");
    // Still 1: the later call failed inside the client and did not reach the server.
    QCOMPARE(shop.server.countOf("GET", profilePath), 1);
    // The session lost its tokens but was not ended, which is why the tenant can still be read
    // from it.
    QCOMPARE(shop.sessions.tenantId(), "tenant-1");
}

void ApiClientTest::second401IsNotRefreshedAgain()
{
    Shop shop;
    shop.server.once("GET", profilePath, FakeReply::error(401, "TOKEN_EXPIRED", "First"));
    // The repeat's 401 has its own code, which shows that the caller gets the last reply here, not
    // the first. One refresh per request is the limit; without it, a server that keeps answering
    // 401 would keep the client in a loop.
    shop.server.once("GET", profilePath, FakeReply::error(401, "FORBIDDEN_AGAIN", "Second"));
    shop.server.on("POST", refreshPath, FakeReply::ok({{"access_token", "a2"}, {"refresh_token", "r2"}}));

    const ApiError error = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });

    QCOMPARE(error.code(), "FORBIDDEN_AGAIN");
    QCOMPARE(error.message(), "Second");
    QCOMPARE(shop.server.countOf("POST", refreshPath), 1);
    QCOMPARE(shop.server.countOf("GET", profilePath), 2);
}

void ApiClientTest::concurrent401sShareOneRefresh()
{
    Shop shop;
    shop.server.once("GET", "/api/v1/a", FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    shop.server.once("GET", "/api/v1/b", FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    shop.server.on("GET", "/api/v1/a", FakeReply::ok({{"which", "a"}}));
    shop.server.on("GET", "/api/v1/b", FakeReply::ok({{"which", "b"}}));
    FakeReply slowRefresh = FakeReply::ok({{"access_token", "a2"}, {"refresh_token", "r2"}});
    // The delay keeps the refresh open long enough for the other request's 401 to arrive, so that
    // the second request finds a refresh already under way.
    slowRefresh.delayMs = 200;
    shop.server.on("POST", refreshPath, slowRefresh);

    auto both = [&]() -> QCoro::Task<std::pair<Json, Json>> {
        // Both tasks are created before either is awaited. A QCoro task starts running when it is
        // created, so the two requests are under way at the same time; awaiting the first before
        // creating the second would send them one after the other.
        auto a = shop.api->getAuthed("/api/v1/a");
        auto b = shop.api->getAuthed("/api/v1/b");
        Json first = co_await std::move(a);
        Json second = co_await std::move(b);
        co_return std::pair{first, second};
    };
    const auto [a, b] = runTask(both());

    QCOMPARE(a, Json({{"which", "a"}}));
    QCOMPARE(b, Json({{"which", "b"}}));
    QCOMPARE(shop.server.countOf("POST", refreshPath), 1);
    const auto& sent = shop.server.requests();
    // The search cannot come back empty, because the count above has already found one refresh.
    const auto refreshAt = std::find_if(sent.begin(), sent.end(), [](const RecordedRequest& r) { return r.path == refreshPath; });
    // The expected record is two first attempts, the refresh and two repeats: the refresh stands
    // at index 2 of 5, and 5 - 2 = 3. A first attempt sent after the refresh would make the
    // distance larger.
    QCOMPARE(std::distance(refreshAt, sent.end()), 3);  // the refresh, then one repeat each
    for (auto repeat = refreshAt + 1; repeat != sent.end(); ++repeat)
        QCOMPARE(repeat->header("Authorization"), QByteArray("Bearer a2"));
}

void ApiClientTest::logoutDuringARefreshIsNotUndone_data()
{
    QTest::addColumn<int>("refreshStatus");
    // Either outcome could damage the new login: an accepted refresh would write its tokens over
    // the new ones, and a refused one would delete them.
    QTest::newRow("refresh accepted late") << 200;
    QTest::newRow("refresh refused late") << 401;
}

void ApiClientTest::logoutDuringARefreshIsNotUndone()
{
    QFETCH(int, refreshStatus);
    Shop shop;
    shop.server.on("GET", profilePath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    FakeReply late = refreshStatus == 200 ? FakeReply::ok({{"access_token", "a2"}, {"refresh_token", "r2"}})
                                          : FakeReply::error(401, "REFRESH_REVOKED", "Refused");
    // The reply waits until releaseHeld(), so the change of user falls between the refresh going
    // out and its answer.
    late.hold = true;
    shop.server.on("POST", refreshPath, late);

    auto request = shop.api->getAuthed(profilePath);
    // Request 1 is the GET that met 401 and request 2 is its refresh. Waiting for both makes sure
    // the client is inside the refresh when the shop signs out.
    QVERIFY(shop.server.waitForRequests(2));
    // Meanwhile the user logs out and someone else logs in on this PC.
    shop.signOut();
    shop.signIn("tenant-2", "other-access", "other-refresh");
    shop.server.releaseHeld();

    // The task is already running, so the callable just hands it over. It can be moved out once,
    // which is enough because apiErrorOf() invokes its callable a single time.
    const ApiError error = apiErrorOf([&] { return std::move(request); });
    QCOMPARE(error.code(), "TOKEN_EXPIRED");
    // No repeat went out: the session the request belonged to is over, and the new one must not be
    // used for it.
    QCOMPARE(shop.server.countOf("GET", profilePath), 1);
    QCOMPARE(shop.store.values().value("access_token"), "other-access");
    QCOMPARE(shop.store.values().value("refresh_token"), "other-refresh");
    QCOMPARE(shop.store.values().value("tenant_id"), "tenant-2");
    // The session is checked as well as the keychain, since a late refresh could change either one
    // alone.
    QCOMPARE(shop.sessions.current()->accessToken(), std::optional<QString>("other-access"));
    QCOMPARE(shop.sessions.current()->refreshToken(), std::optional<QString>("other-refresh"));
}

// A request held by the server while its shop signs out and another signs in, then answered
// 401: it is neither refreshed with the other shop's tokens nor sent again under them.
void ApiClientTest::aRequestWhoseSessionEndedIsNeverSentAgain()
{
    Shop shop;
    FakeReply held = FakeReply::error(401, "TOKEN_EXPIRED", "Expired");
    held.hold = true;
    shop.server.once("POST", "/api/v1/receipts", held);
    // This reply and the one for the refresh would both succeed. If the client wrongly refreshed
    // or repeated, the call would return normally and the extra requests would show in the count.
    shop.server.on("POST", "/api/v1/receipts", FakeReply::ok({{"id", "rc-1"}}));
    shop.server.on("POST", refreshPath, FakeReply::ok({{"access_token", "b2"}, {"refresh_token", "rb2"}}));

    auto request = shop.api->postAuthed("/api/v1/receipts", Json{{"amount", "500.00"}}, QStringLiteral("key-a"));
    // Makes sure the request has left with the first shop's token before the shop signs out.
    QVERIFY(shop.server.waitForRequests(1));
    shop.signOut();
    shop.signIn("tenant-2", "b-access", "b-refresh");
    shop.server.releaseHeld();

    const ApiError error = apiErrorOf([&] { return std::move(request); });
    QCOMPARE(error.code(), "TOKEN_EXPIRED");
    QCOMPARE(error.statusCode(), 401);
    // A single recorded request rules out both a refresh and a repeat.
    QCOMPARE(shop.server.requests().size(), 1);
    QCOMPARE(shop.server.requests().at(0).header("Authorization"), QByteArray("Bearer old-access"));
    QCOMPARE(shop.sessions.current()->accessToken(), std::optional<QString>("b-access"));
}

// Requests of two sessions that meet 401 each refresh their own session: a request of the new
// one never waits on, nor takes the outcome of, the refresh of the one that ended.
void ApiClientTest::eachSessionRefreshesOnItsOwn()
{
    Shop shop;
    shop.server.once("GET", "/api/v1/a", FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    shop.server.once("GET", "/api/v1/b", FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    shop.server.on("GET", "/api/v1/b", FakeReply::ok({{"which", "b"}}));
    FakeReply heldRefresh = FakeReply::ok({{"access_token", "a2"}, {"refresh_token", "ra2"}});
    heldRefresh.hold = true;
    // The first refresh, that of tenant-1, takes this held reply; the second, that of tenant-2, is
    // answered at once by the lasting reply below.
    shop.server.once("POST", refreshPath, heldRefresh);
    shop.server.on("POST", refreshPath, FakeReply::ok({{"access_token", "b2"}, {"refresh_token", "rb2"}}));

    auto a = shop.api->getAuthed("/api/v1/a");
    // The two requests are the GET of a and its refresh, which now stays open.
    QVERIFY(shop.server.waitForRequests(2));
    shop.signOut();
    shop.signIn("tenant-2", "b-access", "b-refresh");
    // Runs to its end while the first refresh is still held. If it waited for that refresh, it
    // could not get its reply here, because the release comes afterwards.
    QCOMPARE(runTask(shop.api->getAuthed("/api/v1/b")), Json({{"which", "b"}}));
    shop.server.releaseHeld();
    // The refresh of the ended session succeeds late, yet its request still ends with the original
    // 401 and is not repeated.
    QCOMPARE(apiErrorOf([&] { return std::move(a); }).code(), "TOKEN_EXPIRED");

    const auto refreshes = shop.server.requestsTo("POST", refreshPath);
    QCOMPARE(refreshes.size(), 2);
    QCOMPARE(refreshes.at(0).body, QByteArray(R"({"tenant_id":"tenant-1","refresh_token":"old-refresh"})"));
    QCOMPARE(refreshes.at(1).body, QByteArray(R"({"tenant_id":"tenant-2","refresh_token":"b-refresh"})"));
    QCOMPARE(shop.server.requestsTo("GET", "/api/v1/b").at(1).header("Authorization"), QByteArray("Bearer b2"));
    QCOMPARE(shop.server.countOf("GET", "/api/v1/a"), 1);
    // The late a2 must not replace b2, although it arrives after it.
    QCOMPARE(shop.sessions.current()->accessToken(), std::optional<QString>("b2"));
    QCOMPARE(shop.store.values().value("tenant_id"), "tenant-2");
}

void ApiClientTest::transportFailureOfRefreshReachesTheCaller()
{
    Shop shop;
    shop.server.on("GET", profilePath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
    // The connection is closed without a reply, so the client learns nothing about whether the
    // refresh token is still good.
    shop.server.on("POST", refreshPath, FakeReply::closeConnection());

    // The failure comes through as TransportError instead of the 401 that began it, unlike a
    // refusal, where the caller gets the first 401.
    QVERIFY_THROWS_EXCEPTION(TransportError, runTask(shop.api->getAuthed(profilePath)));
    // No refusal was received, so the tokens stay and a later request can try the refresh again.
    QCOMPARE(shop.store.values().value("refresh_token"), "old-refresh");
}

void ApiClientTest::repliesDecode_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");  // empty: success with `decoded`
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("retryable");
    QTest::addColumn<QByteArray>("decoded");

    // A 2xx reply that is not a JSON object decodes to {} and not to an error, whether it is
    // empty, a list, a number or no JSON at all. Callers then find keys missing instead of meeting
    // another type.
    QTest::newRow("2xx empty body") << 204 << QByteArray() << "" << "" << false << QByteArray("{}");
    QTest::newRow("2xx array") << 200 << QByteArray("[1,2]") << "" << "" << false << QByteArray("{}");
    QTest::newRow("2xx scalar") << 200 << QByteArray("42") << "" << "" << false << QByteArray("{}");
    QTest::newRow("2xx not JSON") << 200 << QByteArray("<html>") << "" << "" << false << QByteArray("{}");
    QTest::newRow("2xx object") << 201 << QByteArray(R"({"b":1,"a":2})") << "" << "" << false
                                << QByteArray(R"({"b":1,"a":2})");
    QTest::newRow("500 not JSON") << 500 << QByteArray("Internal Server Error") << "UNKNOWN_ERROR"
                                  << "An error occurred" << false << QByteArray();
    QTest::newRow("409 conflict") << 409
                                  << QByteArray(R"({"error":{"code":"CONFLICT","message":"Tare weight exceeds gross","request_id":"r1","retryable":true}})")
                                  << "CONFLICT" << "Tare weight exceeds gross" << true << QByteArray();
    // The fields of the envelope are read one by one: the missing code gets its default while the
    // message that was sent is kept.
    QTest::newRow("envelope without code") << 422 << QByteArray(R"({"error":{"message":"Bad qty"}})")
                                           << "UNKNOWN_ERROR" << "Bad qty" << false << QByteArray();
    // A null counts like a missing field: the code, the message and the flag fall back to the same
    // defaults as for a body that is not JSON.
    QTest::newRow("envelope nulls") << 503
                                    << QByteArray(R"({"error":{"code":null,"message":null,"request_id":null,"retryable":null}})")
                                    << "UNKNOWN_ERROR" << "An error occurred" << false << QByteArray();
    QTest::newRow("error null") << 400 << QByteArray(R"({"error":null})") << "UNKNOWN_ERROR"
                                << "An error occurred" << false << QByteArray();
    // Values of another type are not converted: the number 7 does not become a code, and the text
    // "yes" does not become true.
    QTest::newRow("envelope of wrong types") << 400
                                             << QByteArray(R"({"error":{"code":7,"message":["x"],"retryable":"yes"}})")
                                             << "UNKNOWN_ERROR" << "An error occurred" << false << QByteArray();
    QTest::newRow("error not an object") << 400 << QByteArray(R"({"error":"boom"})") << "UNKNOWN_ERROR"
                                         << "An error occurred" << false << QByteArray();
}

void ApiClientTest::repliesDecode()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, retryable);
    QFETCH(QByteArray, decoded);

    Shop shop;
    // The body is served as application/json in every row, even the HTML one, so it is the content
    // that decides how it is decoded.
    shop.server.on("GET", profilePath, FakeReply::raw(status, body, "application/json"));
    if (code.isEmpty()) {
        // The comparison is made between parsed values, so a difference in spacing would not
        // matter.
        QCOMPARE(runTask(shop.api->getAuthed(profilePath)), Json::parse(decoded.toStdString()));
        return;
    }
    const ApiError error = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });
    QCOMPARE(error.code(), code);
    QCOMPARE(error.message(), message);
    QCOMPARE(error.retryable(), retryable);
    QCOMPARE(error.statusCode(), status);
}

void ApiClientTest::bodyCharsets_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");  // value of "name" after decoding; empty: {} expected

    const QByteArray tamilUtf8 = QStringLiteral(R"({"name":"தீவனம்"})").toUtf8();
    QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << tamilUtf8 << "தீவனம்";
    QTest::newRow("named utf-8, any case") << QByteArray("application/json; Charset=\"UTF-8\"") << tamilUtf8 << "தீவனம்";
    // The single byte e9 is é in latin-1 but an incomplete sequence in UTF-8, so this row passes
    // just when the named charset is followed.
    QTest::newRow("named latin-1") << QByteArray("application/json; charset=iso-8859-1")
                                   << QByteArray("{\"name\":\"caf\xe9\"}") << "café";
    // The bytes c3 a9 are é in UTF-8. Read as latin-1 they are two characters, à and ©, and that
    // is the expected result: UTF-8 is not guessed from the bytes.
    QTest::newRow("text without charset is latin-1") << QByteArray("text/plain")
                                                     << QByteArray("{\"name\":\"caf\xc3\xa9\"}") << "cafÃ©";
    QTest::newRow("no content type is latin-1") << QByteArray() << QByteArray("{\"name\":\"\xe9\"}") << "é";
    QTest::newRow("unknown charset is latin-1") << QByteArray("application/json; charset=x-martian")
                                                << QByteArray("{\"name\":\"\xe9\"}") << "é";
    // The byte ff does not occur in UTF-8. The whole body is given up and {} returned, instead of
    // a name with replacement characters.
    QTest::newRow("invalid UTF-8") << QByteArray("application/json") << QByteArray("{\"name\":\"\xff\xfe\"}") << "";
    // e0 opens a sequence of three bytes, but after ae the closing quote comes where the third
    // byte should be.
    QTest::newRow("truncated UTF-8") << QByteArray("application/json; charset=utf-8")
                                     << QByteArray("{\"name\":\"\xe0\xae\"}") << "";
}

void ApiClientTest::bodyCharsets()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);

    // Calls the decoder directly, so the content type reaches it exactly as written in the row,
    // including the empty one.
    const Json decoded = decodeReplyBody(body, contentType);
    if (name.isEmpty())
        QCOMPARE(decoded, Json::object());
    else
        QCOMPARE(fromStd(decoded.at("name").get<std::string>()), name);
}

void ApiClientTest::nestingLimitCountsOnlyArraysAndObjects_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("read");  // false: {} expected

    // Builds lists nested inside each other and closed again: nested(3) gives [[[]]].
    const auto nested = [](int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); };
    // The outer object counts as a level: 1 + 63 = 64 is still read, and 1 + 64 = 65 in the next
    // row is not.
    QTest::newRow("64 levels") << "{\"a\":" + nested(63) + "}" << true;
    QTest::newRow("65 levels") << "{\"a\":" + nested(64) + "}" << false;
    // Brackets inside a string open no level, so 100 of them do not reach the limit.
    QTest::newRow("brackets in a text") << "{\"a\":\"" + QByteArray(100, '[') + "\"}" << true;
    // The string begins with an escaped quote. Taking that quote for the end of the string would
    // count the 100 braces after it as levels and reject a body that is flat.
    QTest::newRow("brackets after an escaped quote") << "{\"a\":\"\\\"" + QByteArray(100, '{') + "\"}" << true;
    // The value of a is one escaped backslash, so the quote after it does close the string. A scan
    // that took this quote as escaped would see the lists of b as text and let 65 levels through.
    QTest::newRow("an escaped backslash ends its text") << "{\"a\":\"\\\\\",\"b\":" + nested(64) + "}" << false;
}

void ApiClientTest::nestingLimitCountsOnlyArraysAndObjects()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, read);
    const Json decoded = decodeReplyBody(body, "application/json");
    QCOMPARE(decoded.contains("a"), read);
    // Where the body is read, it must come out whole and equal to a plain parse. Where it is
    // refused, the result is {}, which differs from the parse, so both sides are false.
    QCOMPARE(decoded == Json::parse(body.toStdString()), read);
}

void ApiClientTest::hugeAndDeepBodiesDecodeWithoutHarm()
{
    Shop shop;
    // The four one-time replies are taken by the four requests below in the same order. This one
    // is 20 MiB of text that is not JSON, which must end as an ordinary UNKNOWN_ERROR with its
    // status kept.
    shop.server.once("GET", profilePath, FakeReply::raw(500, QByteArray(20 * 1024 * 1024, 'x'), "text/html"));
    const QByteArray deep = QByteArray(200000, '[') + QByteArray(200000, ']');
    shop.server.once("GET", profilePath, FakeReply::raw(200, deep, "application/json"));
    // Large but flat: 500000 times "row" and one "end" make the 501st thousand begin, 500001
    // entries, and they must be read in full. Size alone is no reason to drop a body; depth is.
    const QByteArray bigObject = "{\"rows\":[" + QByteArray("\"row\",").repeated(500000) + "\"end\"]}";
    shop.server.once("GET", profilePath, FakeReply::raw(200, bigObject, "application/json"));
    // A value nested this deep inside an object would overflow the stack when the reply is copied.
    const QByteArray deepInObject = "{\"before\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}";
    shop.server.once("GET", profilePath, FakeReply::raw(200, deepInObject, "application/json"));

    const ApiError huge = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });
    QCOMPARE(huge.code(), "UNKNOWN_ERROR");
    QCOMPARE(huge.statusCode(), 500);
    QCOMPARE(runTask(shop.api->getAuthed(profilePath)), Json::object());
    QCOMPARE(runTask(shop.api->getAuthed(profilePath)).at("rows").size(), 500001u);
    QCOMPARE(runTask(shop.api->getAuthed(profilePath)), Json::object());
}

void ApiClientTest::unauthenticatedRequestsCarryOnlyTheirHeaders()
{
    Shop shop;
    shop.server.on("GET", "/api/v1/branding", FakeReply::ok({{"app_name", "Trovel"}}));
    shop.server.on("POST", "/api/v1/devices/register", FakeReply::ok({{"device_id", "d1"}}));

    QCOMPARE(runTask(shop.api->getUnauthed("/api/v1/branding?device_uuid=device-1")),
             Json({{"app_name", "Trovel"}}));
    // postUnauthed() takes no path: the client posts to the registration path itself, as the
    // scripted reply shows.
    QCOMPARE(runTask(shop.api->postUnauthed({{"code", "123456"}}, QStringLiteral("reg-1"))), Json({{"device_id", "d1"}}));

    const RecordedRequest branding = shop.server.requests().at(0);
    // The shop is signed in, so a token was at hand and was left out on purpose. A GET has no body
    // and therefore no Content-Type either.
    QVERIFY(!branding.hasHeader("Authorization"));
    QVERIFY(!branding.hasHeader("Content-Type"));
    QVERIFY(!branding.hasHeader("Cookie"));
    const RecordedRequest registration = shop.server.requests().at(1);
    QVERIFY(!registration.hasHeader("Authorization"));
    QCOMPARE(registration.header("Content-Type"), QByteArray("application/json"));
}

void ApiClientTest::loginAndRefreshBodiesKeepKeyOrder()
{
    Shop shop(/*loggedIn=*/false);
    shop.server.on("POST", "/api/v1/auth/login", FakeReply::ok({{"tenant_id", "t"}}));
    shop.server.on("POST", refreshPath, FakeReply::error(401, "REFRESH_REVOKED", "Gone"));

    // The spaces around the password are part of it and must arrive as typed, not trimmed.
    runTask(shop.api->login("dev", "ravi", " pass word "));
    // refresh() takes the token first and the tenant second, while the body has them the other way
    // round. Called directly, it reports the server's refusal itself, where a refresh after a 401
    // gives the caller the error of the first request.
    const ApiError refused = apiErrorOf([&] { return shop.api->refresh("r", "t"); });

    QCOMPARE(shop.server.requests().at(0).body,
             QByteArray(R"({"device_uuid":"dev","username":"ravi","password":" pass word "})"));
    QCOMPARE(shop.server.requests().at(1).body, QByteArray(R"({"tenant_id":"t","refresh_token":"r"})"));
    QCOMPARE(refused.code(), "REFRESH_REVOKED");
    for (const RecordedRequest& sent : shop.server.requests())
        QVERIFY(!sent.hasHeader("Authorization"));
}

void ApiClientTest::transportFailures()
{
    InMemoryKeyValueStore store;
    SecureStorage storage(store);
    SessionHolder sessions;
    // A session is needed even though nothing answers: without an access token the authenticated
    // calls would fail as UNAUTHENTICATED before trying to connect.
    sessions.begin(SessionTokens{QStringLiteral("t"), QStringLiteral("a"), std::nullopt});
    ApiClient api(FakeApiServer::refusingBaseUrl(), sessions, storage);

    // Status 0 marks an error for which no complete HTTP reply exists. The message is checked just
    // for not being empty, as its wording is not fixed here. A failed check leaves the lambda
    // alone, so the calls after it still run.
    const auto expectNetworkError = [](const ApiError& error) {
        QCOMPARE(error.code(), "NETWORK_ERROR");
        QCOMPARE(error.statusCode(), 0);
        QVERIFY(error.retryable());
        QVERIFY(!error.message().isEmpty());
    };
    expectNetworkError(apiErrorOf([&] { return api.getAuthed(profilePath); }));
    expectNetworkError(apiErrorOf([&] { return api.postAuthed(profilePath, Json::object()); }));
    expectNetworkError(apiErrorOf([&] { return api.getUnauthed("/api/v1/branding"); }));
    expectNetworkError(apiErrorOf([&] { return api.postUnauthed(Json::object(), QStringLiteral("reg-2")); }));
    // Login and refresh hand the HTTP client's own failure on.
    QVERIFY_THROWS_EXCEPTION(TransportError, runTask(api.login("d", "u", "p")));
    // The same type that the caller of an authenticated request sees when its refresh cannot reach
    // the server.
    QVERIFY_THROWS_EXCEPTION(TransportError, runTask(api.refresh("r", "t")));
}

void ApiClientTest::silentServerEndsAsNetworkError()
{
    Shop shop;
    FakeReply silent = FakeReply::ok(Json::object());
    // The reply is held and not released in this test, so the request can end by its timeout
    // alone.
    silent.hold = true;
    shop.server.on("GET", profilePath, silent);
    shop.api->setRequestTimeout(std::chrono::milliseconds(300));

    const ApiError error = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });
    QCOMPARE(error.code(), "NETWORK_ERROR");
    QCOMPARE(error.statusCode(), 0);
    QVERIFY(retryMayHelp(std::make_exception_ptr(error)));
}

void ApiClientTest::cutOffRepliesEndAsNetworkError_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("thenClose");
    const QByteArray shortBody = R"({"id":"p-1",")";  // 13 of the 100 bytes announced
    QTest::newRow("in the status line, closed") << QByteArray("HTTP/1.1 20") << true;
    QTest::newRow("in the headers, closed") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: appl") << true;
    // The rows named silent keep the connection open after the last byte. No close tells the
    // client that the reply is over, so the request timeout has to end it.
    QTest::newRow("in the headers, silent") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9") << false;
    QTest::newRow("in the body, closed") << FakeReply::replyBytes(200, shortBody, 100) << true;
    QTest::newRow("in the body, silent") << FakeReply::replyBytes(200, shortBody, 100) << false;
    // The error status arrived in full, but the body that explains it did not. The cut outweighs
    // the status: the result is a retryable network error, not an ApiError with status 422.
    QTest::newRow("error status, in the body, closed")
        << FakeReply::replyBytes(422, R"({"error":{"code":"VALID)", 100) << true;
    QTest::newRow("error status, in the body, silent")
        << FakeReply::replyBytes(503, R"({"error":{"code":"VALID)", 100) << false;
    // A chunked body without its last, empty chunk: the 40 bytes announced never all come.
    const auto chunked = [](const QByteArray& status) {
        // Chunk sizes are hexadecimal: 28 is 2 * 16 + 8 = 40 bytes, of which 23 follow.
        return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
               "28\r\n{\"error\":{\"code\":\"VALID";
    };
    QTest::newRow("chunked, in the body, closed") << chunked("200 OK") << true;
    QTest::newRow("chunked, in the body, silent") << chunked("200 OK") << false;
    QTest::newRow("error status, chunked, in the body, closed") << chunked("422 Unprocessable Entity") << true;
    QTest::newRow("error status, chunked, in the body, silent") << chunked("503 Service Unavailable") << false;
}

// Whatever arrived before the cut is never taken for the whole reply, in every kind of request.
void ApiClientTest::cutOffRepliesEndAsNetworkError()
{
    QFETCH(QByteArray, wire);
    QFETCH(bool, thenClose);
    Shop shop;
    // Bounds the silent rows, where each request waits for the full 300 ms.
    shop.api->setRequestTimeout(std::chrono::milliseconds(300));
    for (const char* method : {"GET", "POST"}) {
        // Lasting replies, because the GET on this path is asked for twice, once with and once
        // without a token.
        shop.server.on(method, profilePath, FakeReply::cutOff(wire, thenClose));
        shop.server.on(method, "/api/v1/devices/register", FakeReply::cutOff(wire, thenClose));
    }
    shop.server.on("POST", "/api/v1/auth/login", FakeReply::cutOff(wire, thenClose));

    // The braces evaluate the four calls from left to right, and all of them have finished before
    // the first check in the loop.
    for (const ApiError& error : {apiErrorOf([&] { return shop.api->getAuthed(profilePath); }),
                                  apiErrorOf([&] { return shop.api->postAuthed(profilePath, Json::object()); }),
                                  apiErrorOf([&] { return shop.api->getUnauthed(profilePath); }),
                                  apiErrorOf([&] { return shop.api->postUnauthed(Json::object(), QStringLiteral("reg-3")); })}) {
        QCOMPARE(error.code(), "NETWORK_ERROR");
        QCOMPARE(error.statusCode(), 0);
        QVERIFY(error.retryable());
    }
    QVERIFY_THROWS_EXCEPTION(TransportError, runTask(shop.api->login("d", "u", "p")));
}

// The reply ends where its Content-Length says; the bytes beyond it neither join it nor pass for
// the reply to the next request.
void ApiClientTest::bodyLongerThanItsLengthEndsAtTheLength()
{
    Shop shop;
    // {"n":1} is 7 bytes long, which is the length announced, and {"n":3} follows on the open
    // connection. If those bytes were kept as the next reply, the second request would return 3
    // instead of the 2 scripted for it.
    shop.server.once("GET", profilePath,
                     FakeReply::cutOff(FakeReply::replyBytes(200, R"({"n":1}{"n":3})", 7), /*thenClose=*/false));
    shop.server.on("GET", profilePath, FakeReply::ok({{"n", 2}}));

    QCOMPARE(runTask(shop.api->getAuthed(profilePath)), Json({{"n", 1}}));
    QCOMPARE(runTask(shop.api->getAuthed(profilePath)), Json({{"n", 2}}));
}

// A chunked reply that arrives whole, up to its last empty chunk, is read as any other.
void ApiClientTest::wholeChunkedRepliesAreRead()
{
    const auto chunked = [](const QByteArray& status, const QByteArray& body) {
        // The size is written in hexadecimal, as chunked encoding requires: 7 for the first body
        // below, and 2f for the second with its 47 bytes. The chunk of size 0 marks the end.
        return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
               + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
    };
    Shop shop;
    // The connection stays open after the bytes, so the client must recognise the end by the empty
    // chunk and cannot rely on a close.
    shop.server.once("GET", profilePath, FakeReply::cutOff(chunked("200 OK", R"({"n":1})"), /*thenClose=*/false));
    shop.server.once("GET", profilePath,
                     FakeReply::cutOff(chunked("409 Conflict", R"({"error":{"code":"CONFLICT","message":"Taken"}})"),
                                       /*thenClose=*/false));

    QCOMPARE(runTask(shop.api->getAuthed(profilePath)), Json({{"n", 1}}));
    const ApiError error = apiErrorOf([&] { return shop.api->getAuthed(profilePath); });
    QCOMPARE(error.code(), "CONFLICT");
    QCOMPARE(error.statusCode(), 409);
}

void ApiClientTest::pathAndQueryAreSentAsGiven()
{
    Shop shop;
    shop.server.on("GET", "/api/v1/devices", FakeReply::ok(Json::object()));
    // The query mixes a plain + with an escaped &. Decoding %26 would split q in two, and escaping
    // the + or the % again would change the value, so the target must arrive character for
    // character.
    runTask(shop.api->getAuthed("/api/v1/devices?q=a+b%26c&limit=50"));
    QCOMPARE(shop.server.requests().at(0).target(), "/api/v1/devices?q=a+b%26c&limit=50");
}

void ApiClientTest::errorText()
{
    QCOMPARE(ApiError("CONFLICT", "Already posted", false, 409).toString(), "ApiError(CONFLICT): Already posted");
    // what() gives the same text form as toString(), encoded as UTF-8.
    QCOMPARE(QString::fromUtf8(ApiError::unauthenticated().what()), "ApiError(UNAUTHENTICATED): Not logged in");
}

void ApiClientTest::retryMayHelpAfterAllButARefusal_data()
{
    // Code and message are the same for each status, so a row's result can depend on the status
    // and the retryable flag alone.
    const auto api = [](int status, bool retryable) {
        return std::make_exception_ptr(ApiError(QStringLiteral("SOME_CODE"), QStringLiteral("Failed"), retryable, status));
    };
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<bool>("retryMayHelp");
    QTest::newRow("no reply") << std::make_exception_ptr(ApiError::network(QStringLiteral("Host unreachable"))) << true;
    // The status outweighs the flag here: 500, 503, 408 and 429 allow a retry although the error
    // is not marked retryable.
    QTest::newRow("500 not marked retryable") << api(500, false) << true;
    QTest::newRow("503") << api(503, false) << true;
    QTest::newRow("408") << api(408, false) << true;
    QTest::newRow("429") << api(429, false) << true;
    // A reply that came but could not be read says nothing final about the request, so it counts
    // as worth another try.
    QTest::newRow("unreadable reply") << std::make_exception_ptr(ReadError("Reply key \"items\" is missing")) << true;
    QTest::newRow("400") << api(400, false) << false;
    QTest::newRow("403") << api(403, false) << false;
    QTest::newRow("404") << api(404, false) << false;
    // This error has status 401 and is not retryable: a new login is needed, and repeating the
    // call does not bring one.
    QTest::newRow("not logged in") << std::make_exception_ptr(ApiError::unauthenticated()) << false;
    // The flag can turn a refusal into a retry: other 4xx rows without it give false, while this
    // 409 with it gives true.
    QTest::newRow("409 marked retryable") << api(409, true) << true;
}

void ApiClientTest::retryMayHelpAfterAllButARefusal()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(bool, retryMayHelp);
    // The function is named with its namespace because QFETCH has declared a local variable of the
    // same name, which hides it.
    QCOMPARE(trovel::retryMayHelp(failure), retryMayHelp);
}

// Runs the tests under a QCoreApplication, which provides the event loop that network requests
// need without requiring a display.
QTEST_GUILESS_MAIN(ApiClientTest)
#include "test_api_client.moc"
