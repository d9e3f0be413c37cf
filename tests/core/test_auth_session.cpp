/*
 * Runs login, restore and logout against a fake HTTP server and checks what each leaves in three
 * places: the session's status, the tokens held in memory and the keys in the store. A test
 * registers replies on the server, lets runTask carry one asynchronous call to its end, then reads
 * the recorded requests, the store's operation log and the count of changed signals. Most tests
 * get their objects from Fixture; the one for failing secure stores wires up its own, because it
 * needs a platform store that refuses, fails or hangs. The order of writes and requests is part of
 * what is checked.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/memory_fallback_key_value_store.h"
#include "core/session/platform_secure_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "fake_api_server.h"
#include "run_task.h"

#include <QPromise>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString loginPath = QStringLiteral("/api/v1/auth/login");
const QString refreshPath = QStringLiteral("/api/v1/auth/refresh");
const QString pushTokenPath = QStringLiteral("/api/v1/devices/fcm-token");

// Takes the permissions as JSON rather than as a list, so that a test can also send null or an
// empty array in a grant that is otherwise complete.
Json grantReply(const Json& permissions)
{
    return {{"tenant_id", "tenant-9"},
            {"access_token", "acc"},
            {"refresh_token", "ref"},
            {"display_name", "Meena"},
            {"permissions", permissions}};
}

// Members are destroyed in reverse order, so the spy goes before the session, the session before
// the client, and the client before the holder, storage and server that were handed to it. Keep
// the declarations in this order: storage is built from store, and a later member may still refer
// to an earlier one.
struct Fixture {
    FakeApiServer server;
    InMemoryKeyValueStore store;
    SecureStorage storage{store};
    SessionHolder sessions;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<AuthSession> session;
    std::unique_ptr<QSignalSpy> changes;

    // An empty address means the fixture's own server. Tests of an unreachable server pass a
    // refusing address instead; the server still listens then, but gets no request.
    explicit Fixture(const QString& baseUrl = {})
    {
        server.listen();
        api = std::make_unique<ApiClient>(baseUrl.isEmpty() ? server.baseUrl() : baseUrl, sessions, storage);
        session = std::make_unique<AuthSession>(*api, storage);
        // The spy is attached last, so a count of 1 in a test means one signal since the fixture
        // was ready.
        changes = std::make_unique<QSignalSpy>(session.get(), &AuthSession::changed);
    }

    // A session signed in earlier: held, and its tokens in the store.
    void storeSession()
    {
        // Fills the holder and the store directly, without going through AuthSession, so the
        // status stays unknown and no changed signal is counted. The values end in 0 ("acc0",
        // "ref0") to tell them from the "acc" and "ref" that a grant brings.
        sessions.begin(SessionTokens{QStringLiteral("tenant-9"), QStringLiteral("acc0"), QStringLiteral("ref0")});
        store.set("access_token", "acc0");
        store.set("refresh_token", "ref0");
        store.set("tenant_id", "tenant-9");
        store.set("device_uuid", "device-kept");
        // Drops the four writes above from the log, so that what it lists later comes from the
        // code under test.
        store.clearOperations();
    }
};

// The faults differ in how the caller learns of them: refusesWrites still answers reads,
// failsEverything ends each call with an exception, and neverAnswers leaves each future pending,
// so only a time limit on the caller's side gets past it.
enum class StoreFault { refusesWrites, failsEverything, neverAnswers };

// A platform secure store that keeps what it may, as a keyring with no login collection, a
// locked one or a secret service nobody answers for does.
class UnwillingPlatformStore : public SecureStoragePlatform {
public:
    explicit UnwillingPlatformStore(StoreFault fault) : m_fault(fault) {}

    QFuture<std::optional<QString>> read(const QString& key) override
    {
        // A key that is not kept gives a finished future holding nullopt, which is an answer and
        // not a failure. The caller therefore first meets the fault when it writes or removes.
        if (m_fault == StoreFault::refusesWrites) {
            std::optional<QString> value;
            if (m_kept.contains(key))
                value = m_kept.value(key);
            return finished(std::move(value));
        }
        return unwilling<std::optional<QString>>();
    }
    // Writing and removing go wrong under all three faults, refusesWrites included, so m_kept
    // stays as it was built.
    QFuture<void> write(const QString&, const QString&) override { return unwilling<void>(); }
    QFuture<void> remove(const QString&) override { return unwilling<void>(); }

    // A tenant with no refresh token beside it: reading works under refusesWrites, yet there is
    // not enough to restore a session, so the start has to end logged out.
    QMap<QString, QString> m_kept{{"tenant_id", "tenant-9"}};

private:
    // Gives back a future that either already holds an exception or stays pending, depending on
    // the fault.
    template <typename T>
    QFuture<T> unwilling()
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        if (m_fault == StoreFault::neverAnswers) {
            // The promise must outlive this call. Destroying an unfinished QPromise cancels and
            // finishes its future, which the caller would see as an end to the wait instead of a
            // store that stays silent.
            m_unanswered.push_back(promise);
            return promise->future();
        }
        promise->setException(std::make_exception_ptr(SecureStorageError("Object does not exist at path")));
        promise->finish();
        return promise->future();
    }
    // The promise may go out of scope here because it is finished first; the future shares its
    // state and keeps the result.
    template <typename T>
    static QFuture<T> finished(T value)
    {
        QPromise<T> promise;
        promise.start();
        promise.addResult(std::move(value));
        promise.finish();
        return promise.future();
    }

    StoreFault m_fault;
    // shared_ptr<void> lets one vector hold promises of different result types. Each pointer keeps
    // the deleter of its real type, so they are still destroyed properly.
    std::vector<std::shared_ptr<void>> m_unanswered;
};

}  // namespace

// Each test builds its own objects, so there are no members to reset and no test relies on another
// having run.
class AuthSessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginStoresTheGrant();
    void refusedLoginKeepsItsMessage();
    void transportFailureOfLoginChangesNothing();
    void loginReplyWithoutTokensStoresNothing();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names have to change together.
    void permissions_data();
    void permissions();
    void restore_data();
    void restore();
    void restoreThatCannotReachTheServerStaysUnknown();
    void logoutClearsEverythingButTheDevice_data();
    void logoutClearsEverythingButTheDevice();
    void deviceUuidIsMadeOnceAndKept();
    void signInWorksWhateverTheSecureStoreDoes_data();
    void signInWorksWhateverTheSecureStoreDoes();
    void statusText();
};

// Follows one accepted login from the request body to the store and the holder.
void AuthSessionTest::loginStoresTheGrant()
{
    Fixture f;
    f.server.on("POST", loginPath, FakeReply::ok(grantReply({"pos.sell", "report.view"})));

    QVERIFY(runTask(f.session->login("ravi", "secret")));

    QCOMPARE(toString(f.session->status()), toString(AuthStatus::loggedIn));
    QCOMPARE(f.session->displayName(), std::optional<QString>("Meena"));
    QCOMPARE(f.session->permissions(), (QStringList{"pos.sell", "report.view"}));
    QCOMPARE(f.changes->count(), 1);
    const Json sent = f.server.requests().at(0).json();
    QCOMPARE(sent.at("username"), "ravi");
    QCOMPARE(fromStd(sent.at("device_uuid").get<std::string>()), f.store.values().value("device_uuid"));
    // The device id comes first because the login request already carries it; the three tokens can
    // be written only after the reply. The list is compared as a whole, so an extra write or
    // another order fails too.
    QCOMPARE(f.store.operations(), (QStringList{"write:device_uuid", "write:access_token", "write:refresh_token",
                                               "write:tenant_id"}));
    QCOMPARE(f.store.values().value("tenant_id"), "tenant-9");
    // The session requests go under, held in memory.
    QCOMPARE(f.sessions.tenantId(), "tenant-9");
    QCOMPARE(f.sessions.current()->accessToken(), std::optional<QString>("acc"));
    QCOMPARE(f.sessions.current()->refreshToken(), std::optional<QString>("ref"));
}

// A refusal by the server is an answer, so login returns false instead of throwing, and the
// server's message is kept for display. The status becomes loggedOut, while the tokens of the
// earlier session stay in the store.
void AuthSessionTest::refusedLoginKeepsItsMessage()
{
    Fixture f;
    f.storeSession();
    f.server.on("POST", loginPath, FakeReply::error(401, "INVALID_CREDENTIALS", "Wrong user name or password"));

    QVERIFY(!runTask(f.session->login("ravi", "bad")));

    QCOMPARE(f.session->lastError(), std::optional<QString>("Wrong user name or password"));
    QCOMPARE(toString(f.session->status()), toString(AuthStatus::loggedOut));
    QCOMPARE(f.changes->count(), 1);
    QCOMPARE(f.store.values().value("access_token"), "acc0");
}

void AuthSessionTest::transportFailureOfLoginChangesNothing()
{
    Fixture f(FakeApiServer::refusingBaseUrl());
    // This reply must not be reached, since the client uses the refusing address. If it were,
    // lastError would hold "Nope" and the status would be loggedOut.
    f.server.on("POST", loginPath, FakeReply::error(401, "INVALID_CREDENTIALS", "Nope"));
    QVERIFY_THROWS_EXCEPTION(TransportError, runTask(f.session->login("ravi", "x")));
    QCOMPARE(toString(f.session->status()), toString(AuthStatus::unknown));
    QCOMPARE(f.session->lastError(), std::nullopt);
    QCOMPARE(f.changes->count(), 0);
}

// The reply has an access token but no refresh token. Reading has to fail before anything is
// saved, or the store would be left with half a session.
void AuthSessionTest::loginReplyWithoutTokensStoresNothing()
{
    Fixture f;
    f.server.on("POST", loginPath, FakeReply::ok({{"tenant_id", "t"}, {"access_token", "acc"}}));
    QVERIFY_THROWS_EXCEPTION(ReadError, runTask(f.session->login("ravi", "secret")));
    QCOMPARE(toString(f.session->status()), toString(AuthStatus::unknown));
    QCOMPARE(f.changes->count(), 0);
    QVERIFY(!f.store.contains("access_token"));
}

void AuthSessionTest::permissions_data()
{
    // The permissions travel as JSON text, because a row has to express null as well as a list.
    QTest::addColumn<QByteArray>("permissions");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("held");
    QTest::newRow("held") << QByteArray(R"(["pos.sell","report.view"])") << "report.view" << true;
    QTest::newRow("case matters") << QByteArray(R"(["report.view"])") << "REPORT.VIEW" << false;
    // Here login itself must still succeed: a null list counts as no permissions, not as an
    // unreadable reply.
    QTest::newRow("null list") << QByteArray("null") << "pos.sell" << false;
    QTest::newRow("empty list") << QByteArray("[]") << "pos.sell" << false;
    QTest::newRow("prefix is not the code") << QByteArray(R"(["report.view"])") << "report" << false;
}

void AuthSessionTest::permissions()
{
    QFETCH(QByteArray, permissions);
    QFETCH(QString, asked);
    QFETCH(bool, held);
    Fixture f;
    f.server.on("POST", loginPath, FakeReply::ok(grantReply(Json::parse(permissions.toStdString()))));
    QVERIFY(runTask(f.session->login("ravi", "secret")));
    QCOMPARE(f.session->hasPermission(asked), held);
}

// The key lists are compared in order with the store's keys, so keysAfter is written
// alphabetically even where storedKeys is not.
void AuthSessionTest::restore_data()
{
    QTest::addColumn<QStringList>("storedKeys");
    QTest::addColumn<int>("refreshStatus");  // 0: no refresh expected
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<QStringList>("keysAfter");

    const QStringList all{"access_token", "device_uuid", "refresh_token", "tenant_id"};
    QTest::newRow("nothing stored") << QStringList{"device_uuid"} << 0 << int(AuthStatus::loggedOut)
                                    << QStringList{"device_uuid"};
    // Without a tenant no refresh is tried, and the lone refresh token is left where it is.
    // Compare the refused refresh below, which removes all three tokens.
    QTest::newRow("refresh token without tenant") << QStringList{"refresh_token", "device_uuid"} << 0
                                                  << int(AuthStatus::loggedOut)
                                                  << QStringList{"device_uuid", "refresh_token"};
    QTest::newRow("refresh accepted") << all << 200 << int(AuthStatus::loggedIn) << all;
    QTest::newRow("refresh refused") << all << 401 << int(AuthStatus::loggedOut) << QStringList{"device_uuid"};
}

void AuthSessionTest::restore()
{
    QFETCH(QStringList, storedKeys);
    QFETCH(int, refreshStatus);
    QFETCH(int, expectedStatus);
    QFETCH(QStringList, keysAfter);

    Fixture f;
    // Each key gets a value made from its own name, such as "tenant_id-value", so a mix-up of two
    // keys shows in the request body.
    for (const QString& key : storedKeys)
        f.store.set(key, key + "-value");
    // Rows with status 0 also register the error reply, but the request count below must then be
    // 0, so it is not sent.
    if (refreshStatus == 200)
        f.server.on("POST", refreshPath, FakeReply::ok(grantReply({"pos.sell"})));
    else
        f.server.on("POST", refreshPath, FakeReply::error(refreshStatus, "REFRESH_REVOKED", "Expired"));

    runTask(f.session->restoreSession());

    QCOMPARE(int(f.session->status()), expectedStatus);
    // One signal in every row: even a start that finds nothing moves the status from unknown to
    // loggedOut.
    QCOMPARE(f.changes->count(), 1);
    QCOMPARE(f.store.values().keys(), keysAfter);
    QCOMPARE(f.server.countOf("POST", refreshPath), refreshStatus ? 1 : 0);
    if (refreshStatus == 200) {
        QCOMPARE(f.server.requests().at(0).body,
                 QByteArray(R"({"tenant_id":"tenant_id-value","refresh_token":"refresh_token-value"})"));
        QCOMPARE(f.store.values().value("access_token"), "acc");
        QCOMPARE(f.store.values().value("refresh_token"), "ref");
        // The tenant stays the stored one although the reply names "tenant-9"; the two tokens are
        // replaced by those of the reply.
        QCOMPARE(f.store.values().value("tenant_id"), "tenant_id-value");
        QCOMPARE(f.session->permissions(), QStringList{"pos.sell"});
        QCOMPARE(f.sessions.tenantId(), "tenant_id-value");
        QCOMPARE(f.sessions.current()->accessToken(), std::optional<QString>("acc"));
    } else {
        QVERIFY(!f.sessions.current());
    }
}

// No answer is no refusal: the error reaches the caller, the status stays unknown and the refresh
// token is kept, so a later restore can try again.
void AuthSessionTest::restoreThatCannotReachTheServerStaysUnknown()
{
    Fixture f(FakeApiServer::refusingBaseUrl());
    f.storeSession();
    QVERIFY_THROWS_EXCEPTION(TransportError, runTask(f.session->restoreSession()));
    QCOMPARE(toString(f.session->status()), toString(AuthStatus::unknown));
    QCOMPARE(f.changes->count(), 0);
    QVERIFY(f.store.contains("refresh_token"));
}

void AuthSessionTest::logoutClearsEverythingButTheDevice_data()
{
    QTest::addColumn<bool>("serverReachable");
    QTest::newRow("server answers") << true;
    QTest::newRow("server unreachable") << false;
}

void AuthSessionTest::logoutClearsEverythingButTheDevice()
{
    QFETCH(bool, serverReachable);
    Fixture f(serverReachable ? QString() : FakeApiServer::refusingBaseUrl());
    f.server.on("POST", loginPath, FakeReply::error(401, "INVALID_CREDENTIALS", "Wrong password"));
    // Clearing the push token fails even when the server is reachable, so both rows show that
    // logout goes on regardless.
    f.server.on("PUT", pushTokenPath, FakeReply::error(500, "INTERNAL", "Down"));
    f.storeSession();
    // Skipped for the unreachable server, where login would throw TransportError and end the test.
    if (serverReachable)
        runTask(f.session->login("ravi", "bad"));  // leaves a last error behind
    // The refused login has already emitted changed once; without this the count after logout
    // would be 2 in that row.
    f.changes->clear();

    runTask(f.session->logout());

    QCOMPARE(toString(f.session->status()), toString(AuthStatus::loggedOut));
    QCOMPARE(f.session->displayName(), std::nullopt);
    QVERIFY(f.session->permissions().isEmpty());
    QCOMPARE(f.changes->count(), 1);
    QCOMPARE(f.store.values().keys(), QStringList{"device_uuid"});
    QVERIFY(!f.sessions.current());
    if (serverReachable) {
        const auto cleared = f.server.requestsTo("PUT", pushTokenPath);
        QCOMPARE(cleared.size(), 1);
        // The push token is cleared by sending an empty one. The old access token in the header
        // shows that this happens while the session is still held, so logout must not drop the
        // session first.
        QCOMPARE(cleared.at(0).body, QByteArray(R"({"token":""})"));
        QCOMPARE(cleared.at(0).header("Authorization"), QByteArray("Bearer acc0"));
        QCOMPARE(f.session->lastError(), std::optional<QString>("Wrong password"));
    }
}

void AuthSessionTest::deviceUuidIsMadeOnceAndKept()
{
    InMemoryKeyValueStore store;
    SecureStorage storage(store);
    // The first call makes the id and writes it; the later ones read it back.
    const QString first = runTask(storage.getOrCreateDeviceUuid());
    runTask(storage.saveTokens("a", "r", "t"));
    runTask(storage.clearTokens());
    QCOMPARE(runTask(storage.getOrCreateDeviceUuid()), first);
    // The shape of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9,
    // a or b, all in lower case and without braces.
    static const QRegularExpression v4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    QVERIFY(v4.match(first).hasMatch());
    // One write of device_uuid for three parts of the test that touch it, and no delete:
    // clearTokens removes just the three token keys.
    QCOMPARE(store.operations(), (QStringList{"write:device_uuid", "write:access_token", "write:refresh_token",
                                             "write:tenant_id", "delete:access_token", "delete:refresh_token",
                                             "delete:tenant_id"}));
}

void AuthSessionTest::signInWorksWhateverTheSecureStoreDoes_data()
{
    QTest::addColumn<StoreFault>("fault");
    QTest::newRow("refuses every write") << StoreFault::refusesWrites;
    QTest::newRow("fails every call") << StoreFault::failsEverything;
    QTest::newRow("never answers") << StoreFault::neverAnswers;
}

// The session lives in memory once the store fails, and the start, the sign-in, the requests
// and the sign-out all go on.
void AuthSessionTest::signInWorksWhateverTheSecureStoreDoes()
{
    QFETCH(StoreFault, fault);
    UnwillingPlatformStore platform(fault);
    // The 200 ms is how long the platform store may take to answer a call before it counts as
    // failed. Under neverAnswers it is what gets the start moving again.
    MemoryFallbackKeyValueStore store(
        std::make_unique<PlatformSecureKeyValueStore>(platform, std::chrono::milliseconds(200)));
    SecureStorage storage(store);
    FakeApiServer server;
    server.listen();
    server.on("POST", loginPath, FakeReply::ok(grantReply({"pos.sell"})));
    server.on("GET", "/api/v1/profile", FakeReply::ok(Json::object()));
    SessionHolder sessions;
    ApiClient api(server.baseUrl(), sessions, storage);
    AuthSession session(api, storage);
    // Expects the warning as well as hiding it: Qt Test fails the function if no matching message
    // arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Secure store: .* the session lasts until the program ends"));

    QElapsedTimer clock;
    clock.start();
    runTask(session.restoreSession());
    QCOMPARE(toString(session.status()), toString(AuthStatus::loggedOut));
    QVERIFY(runTask(session.login("ravi", "secret")));
    // With 200 ms per unanswered call, 3000 ms leaves room for fewer than 15 such waits across
    // restore and login together.
    QVERIFY2(clock.elapsed() < 3000, "the store held the start and the sign-in up");
    QCOMPARE(toString(session.status()), toString(AuthStatus::loggedIn));
    QVERIFY(store.inMemory());

    runTask(api.getAuthed("/api/v1/profile"));
    QCOMPARE(server.requestsTo("GET", "/api/v1/profile").at(0).header("Authorization"), QByteArray("Bearer acc"));
    // The id sent with the login has to be the one storage still returns, although the platform
    // store did not keep it. Request 0 is the login, as the restore before it had no refresh token
    // to send.
    const QString device = runTask(storage.getOrCreateDeviceUuid());
    QCOMPARE(fromStd(server.requests().at(0).json().at("device_uuid").get<std::string>()), device);

    runTask(session.logout());
    QCOMPARE(toString(session.status()), toString(AuthStatus::loggedOut));
    // Logout must clear the copy in memory too, but leave the device id there.
    QCOMPARE(runTask(store.read(QStringLiteral("access_token"))), std::nullopt);
    QCOMPARE(runTask(storage.getOrCreateDeviceUuid()), device);
}

// The other tests compare statuses through toString so that a failure prints a name; this one pins
// down the texts themselves.
void AuthSessionTest::statusText()
{
    QCOMPARE(toString(AuthStatus::unknown), "AuthStatus.unknown");
    QCOMPARE(toString(AuthStatus::loggedOut), "AuthStatus.loggedOut");
    QCOMPARE(toString(AuthStatus::loggedIn), "AuthStatus.loggedIn");
}

// Runs the tests under a QCoreApplication, which gives an event loop without needing a display.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AuthSessionTest)
#include "test_auth_session.moc"
