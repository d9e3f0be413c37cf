#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/api/http_exchange.h"
#include "core/json/json_read.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "demo_server.h"
#include "features/platform/platform_api_client.h"
#include "run_task.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <optional>

using namespace trovel;
using namespace trovel::test;
using trovel::demo::DemoServer;

namespace {

const QString tenantId = QStringLiteral("tenant-sri-murugan");
const QString invalidCredentials = QStringLiteral("Invalid username or password");
const QString pushTokenPath = QStringLiteral("/api/v1/devices/fcm-token");

// The real shop client over a store of its own, as one installation holds it.
struct ShopClient {
    InMemoryKeyValueStore store;
    SecureStorage storage{store};
    ApiClient api;
    AuthSession session{api, storage};

    explicit ShopClient(const QString& baseUrl) : api(baseUrl, storage) {}

    QString stored(const char* key) const { return store.values().value(QString::fromLatin1(key)); }
    QString deviceUuid() { return runTask(storage.getOrCreateDeviceUuid()); }
};

// A demo server on a free loopback port, fresh for each test.
struct Started {
    DemoServer server;
    Started()
    {
        if (server.listen() == 0)
            qFatal("the demo server cannot listen on loopback");
    }
    QString url() const { return server.baseUrl(); }
};

template <class T>
std::optional<ApiError> apiErrorOf(QCoro::Task<T>&& task)
{
    try {
        runTask(std::move(task));
    } catch (const ApiError& error) {
        return error;
    }
    return std::nullopt;
}

QString text(const Json& object, const char* key) { return requireString(object, key); }

Json registration(const QString& code, const QString& deviceUuid, const QString& name)
{
    Json body = Json::object();
    body["code"] = toStd(code);
    body["device_uuid"] = toStd(deviceUuid);
    body["display_name"] = toStd(name);
    body["platform"] = "OTHER";
    return body;
}

// The device of the list with that display name, or null.
Json deviceNamed(const Json& list, const QString& name)
{
    for (const Json& device : list.at("devices"))
        if (text(device, "display_name") == name)
            return device;
    return nullptr;
}

}  // namespace

class DemoServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shopUsersSeeTheirPermissions_data();
    void shopUsersSeeTheirPermissions();
    void refusedSignIn_data();
    void refusedSignIn();
    void expiredAccessTokenIsRefreshedTransparently();
    void restoreRotatesTheRefreshToken();
    void logoutClearsThePushToken();
    void pairingRegistersAndRevokeSignsOut();
    void deviceManagementNeedsItsPermission();
    void brandingFollowsTheDevice_data();
    void brandingFollowsTheDevice();
    void consoleSignInRestoreAndLogout();
    void consoleRefusesOtherCredentials_data();
    void consoleRefusesOtherCredentials();
    void failuresAreJsonEnvelopes_data();
    void failuresAreJsonEnvelopes();
    void programPrintsCredentialsAndStopsOnSignal();
};

void DemoServerTest::shopUsersSeeTheirPermissions_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QStringList>("permissions");
    QTest::newRow("owner") << "owner" << "Owner@123" << "Senthil Murugan"
                           << QStringList{"cash.eod_close", "contra.approve", "credit.configure", "device.manage",
                                          "grn.post", "pos.sell", "product.manage", "report.view", "return.create",
                                          "stock.count", "supplier.manage", "tenant.admin", "user.manage"};
    QTest::newRow("cashier") << "cashier" << "Cashier@123" << "Priya Ramesh" << QStringList{"pos.sell"};
    QTest::newRow("store keeper") << "storekeeper" << "Store@123" << "Karthik Selvam"
                                  << QStringList{"grn.post", "stock.count", "product.manage", "supplier.manage"};
}

void DemoServerTest::shopUsersSeeTheirPermissions()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, displayName);
    QFETCH(QStringList, permissions);
    Started started;
    ShopClient client(started.url());

    QVERIFY(runTask(client.session.login(username, password)));

    QCOMPARE(toString(client.session.status()), toString(AuthStatus::loggedIn));
    QCOMPARE(client.session.displayName(), std::optional<QString>(displayName));
    QCOMPARE(client.session.permissions(), permissions);
    QCOMPARE(client.stored("tenant_id"), tenantId);
    QVERIFY(!client.stored("access_token").isEmpty());
    QVERIFY(client.stored("access_token") != client.stored("refresh_token"));
}

void DemoServerTest::refusedSignIn_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "owner" << "owner@123";
    QTest::newRow("unknown user") << "manager" << "Owner@123";
    QTest::newRow("empty fields") << "" << "";
    QTest::newRow("console administrator") << "superadmin" << "Admin@123";
}

void DemoServerTest::refusedSignIn()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    Started started;
    ShopClient client(started.url());

    QVERIFY(!runTask(client.session.login(username, password)));

    QCOMPARE(client.session.lastError(), std::optional<QString>(invalidCredentials));
    QCOMPARE(toString(client.session.status()), toString(AuthStatus::loggedOut));
    QVERIFY(!client.store.contains("access_token"));
}

void DemoServerTest::expiredAccessTokenIsRefreshedTransparently()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("owner", "Owner@123")));
    const QString firstAccess = client.stored("access_token");
    const QString firstRefresh = client.stored("refresh_token");

    started.server.expireAccessTokens();
    const Json devices = runTask(client.api.getAuthed("/api/v1/devices"));

    QCOMPARE(devices.at("devices").size(), size_t(3));
    QVERIFY(client.stored("access_token") != firstAccess);
    QVERIFY(client.stored("refresh_token") != firstRefresh);
    QCOMPARE(client.stored("tenant_id"), tenantId);
    // The spent refresh token is refused.
    const auto reuse = apiErrorOf(client.api.refresh(firstRefresh, tenantId));
    QVERIFY(reuse);
    QCOMPARE(reuse->statusCode(), 401);
    QCOMPARE(reuse->code(), "INVALID_REFRESH_TOKEN");

    // With nothing to refresh with, the expired token's 401 reaches the caller.
    started.server.expireAccessTokens();
    client.store.set("refresh_token", "made-up");
    const auto expired = apiErrorOf(client.api.getAuthed("/api/v1/devices"));
    QVERIFY(expired);
    QCOMPARE(expired->statusCode(), 401);
    QCOMPARE(expired->code(), "UNAUTHENTICATED");
    QVERIFY(!client.store.contains("access_token"));
}

void DemoServerTest::restoreRotatesTheRefreshToken()
{
    Started started;
    ShopClient first(started.url());
    QVERIFY(runTask(first.session.login("cashier", "Cashier@123")));

    ShopClient restarted(started.url());
    for (const char* key : {"access_token", "refresh_token", "tenant_id", "device_uuid"})
        restarted.store.set(key, first.stored(key));
    runTask(restarted.session.restoreSession());

    QCOMPARE(toString(restarted.session.status()), toString(AuthStatus::loggedIn));
    QCOMPARE(restarted.session.displayName(), std::optional<QString>("Priya Ramesh"));
    QCOMPARE(restarted.session.permissions(), QStringList{"pos.sell"});
    QVERIFY(restarted.stored("refresh_token") != first.stored("refresh_token"));

    // The first copy still holds the token the restore spent.
    runTask(first.session.restoreSession());
    QCOMPARE(toString(first.session.status()), toString(AuthStatus::loggedOut));
    QVERIFY(!first.store.contains("refresh_token"));
    QVERIFY(first.store.contains("device_uuid"));
}

void DemoServerTest::logoutClearsThePushToken()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("owner", "Owner@123")));
    Json token = Json::object();
    token["token"] = "push-token-1";
    runTask(client.api.putAuthed(pushTokenPath, token));
    const QString device = client.deviceUuid();
    QCOMPARE(started.server.data().shops.at(0).pushTokens.value(device), "push-token-1");

    runTask(client.session.logout());

    QVERIFY(!started.server.data().shops.at(0).pushTokens.contains(device));
    QCOMPARE(toString(client.session.status()), toString(AuthStatus::loggedOut));
    QVERIFY(client.session.permissions().isEmpty());
    QVERIFY(!client.store.contains("access_token"));
    QVERIFY(!client.store.contains("tenant_id"));
}

void DemoServerTest::pairingRegistersAndRevokeSignsOut()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));

    const Json pairing = runTask(owner.api.postAuthed("/api/v1/devices/pairing-codes", Json::object()));
    const QString code = text(pairing, "code");
    QVERIFY(QRegularExpression("^[0-9]{6}$").match(code).hasMatch());
    QVERIFY(text(pairing, "expires_at").endsWith('Z'));
    const qint64 validFor = QDateTime::currentDateTimeUtc().secsTo(requireDateTime(pairing, "expires_at"));
    QVERIFY2(validFor > 9 * 60 && validFor <= 10 * 60, qPrintable(QString::number(validFor)));

    ShopClient tablet(started.url());
    runTask(tablet.api.postUnauthed(registration(code, tablet.deviceUuid(), "Godown Tablet")));
    const auto reused = apiErrorOf(tablet.api.postUnauthed(registration(code, tablet.deviceUuid(), "Again")));
    QVERIFY(reused);
    QCOMPARE(reused->code(), "INVALID_PAIRING_CODE");
    QCOMPARE(reused->message(), "Invalid or expired pairing code");

    const Json found = runTask(owner.api.getAuthed("/api/v1/devices?q=godown+TAB"));
    QCOMPARE(found.at("devices").size(), size_t(1));
    const Json device = found.at("devices").at(0);
    QCOMPARE(text(device, "display_name"), "Godown Tablet");
    QCOMPARE(text(device, "platform"), "OTHER");
    QCOMPARE(text(device, "status"), "ACTIVE");
    QVERIFY(device.at("last_seen_at").is_null());

    // Signing in marks the device seen; revoking it ends that session at once.
    QVERIFY(runTask(tablet.session.login("cashier", "Cashier@123")));
    const Json seen = deviceNamed(runTask(owner.api.getAuthed("/api/v1/devices")), "Godown Tablet");
    QVERIFY(!seen.at("last_seen_at").is_null());
    Json reason = Json::object();
    reason["reason"] = "Lost";
    const QString revokePath = "/api/v1/devices/" + text(device, "id") + "/revoke";
    const Json revoked = runTask(owner.api.postAuthed(revokePath, reason));
    QCOMPARE(text(revoked.at("device"), "status"), "REVOKED");
    QCOMPARE(text(revoked.at("device"), "revoke_reason"), "Lost");

    const auto signedOut = apiErrorOf(tablet.api.putAuthed(pushTokenPath, Json{{"token", ""}}));
    QVERIFY(signedOut);
    QCOMPARE(signedOut->statusCode(), 401);
    QVERIFY(!tablet.store.contains("refresh_token"));
    const auto again = apiErrorOf(owner.api.postAuthed(revokePath, Json::object()));
    QVERIFY(again);
    QCOMPARE(again->code(), "CONFLICT");
    const auto unknown = apiErrorOf(owner.api.postAuthed("/api/v1/devices/dev-99/revoke", Json::object()));
    QVERIFY(unknown);
    QCOMPARE(unknown->statusCode(), 404);
}

void DemoServerTest::deviceManagementNeedsItsPermission()
{
    Started started;
    ShopClient cashier(started.url());
    QVERIFY(runTask(cashier.session.login("cashier", "Cashier@123")));

    const auto generate = apiErrorOf(cashier.api.postAuthed("/api/v1/devices/pairing-codes", Json::object()));
    const auto list = apiErrorOf(cashier.api.getAuthed("/api/v1/devices"));
    for (const auto& refused : {generate, list}) {
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), 403);
        QCOMPARE(refused->code(), "FORBIDDEN");
    }
}

void DemoServerTest::brandingFollowsTheDevice_data()
{
    QTest::addColumn<QString>("deviceUuid");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("appTagline");
    QTest::newRow("unregistered device") << "0b7f1e8a-1111-4c2d-9e3f-000000000000" << "Trovel"
                                         << "Animal Feed Retail & Wholesale POS";
    QTest::newRow("active shop device") << "6f1c2a54-8d3e-4b7a-9c21-5e0f7d4a1b01" << "Sri Murugan Feeds"
                                        << "Cattle, Poultry & Aqua Feeds · Erode";
    QTest::newRow("revoked shop device") << "9d4a6c21-7e3b-4a5f-8b10-2f6e8c0d4a03" << "Trovel"
                                         << "Animal Feed Retail & Wholesale POS";
}

void DemoServerTest::brandingFollowsTheDevice()
{
    QFETCH(QString, deviceUuid);
    QFETCH(QString, appName);
    QFETCH(QString, appTagline);
    Started started;
    ShopClient client(started.url());

    const Json branding = runTask(client.api.getUnauthed("/api/v1/branding?device_uuid=" + deviceUuid));

    QCOMPARE(text(branding, "app_name"), appName);
    QCOMPARE(text(branding, "app_tagline"), appTagline);
    QVERIFY(branding.at("logo_url").is_null());
}

void DemoServerTest::consoleSignInRestoreAndLogout()
{
    Started started;
    InMemoryKeyValueStore store;
    PlatformApiClient console(started.url(), store);
    runTask(console.login("superadmin", "Admin@123"));
    QVERIFY(console.status() == PlatformAuthStatus::loggedIn);
    QCOMPARE(console.displayName(), std::optional<QString>("Anitha Rajan"));
    const QString firstToken = store.values().value("platform_refresh_token");
    QVERIFY(!firstToken.isEmpty());

    PlatformApiClient restarted(started.url(), store);
    runTask(restarted.restoreSession());
    QVERIFY(restarted.status() == PlatformAuthStatus::loggedIn);
    QCOMPARE(restarted.displayName(), std::optional<QString>("Anitha Rajan"));
    const QString rotated = store.values().value("platform_refresh_token");
    QVERIFY(rotated != firstToken);

    runTask(restarted.logout());
    QVERIFY(restarted.status() == PlatformAuthStatus::loggedOut);
    QVERIFY(!store.contains("platform_refresh_token"));

    // The server ended that session too: its last refresh token no longer restores.
    InMemoryKeyValueStore copied;
    copied.set("platform_refresh_token", rotated);
    PlatformApiClient later(started.url(), copied);
    runTask(later.restoreSession());
    QVERIFY(later.status() == PlatformAuthStatus::loggedOut);
}

void DemoServerTest::consoleRefusesOtherCredentials_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "superadmin" << "admin@123";
    QTest::newRow("shop owner") << "owner" << "Owner@123";
}

void DemoServerTest::consoleRefusesOtherCredentials()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    Started started;
    InMemoryKeyValueStore store;
    PlatformApiClient console(started.url(), store);

    const auto refused = apiErrorOf(console.login(username, password));

    QVERIFY(refused);
    QCOMPARE(refused->code(), "INVALID_CREDENTIALS");
    QCOMPARE(refused->message(), invalidCredentials);
    QCOMPARE(refused->statusCode(), 401);
    QVERIFY(console.status() == PlatformAuthStatus::unknown);
    QVERIFY(store.values().isEmpty());
}

void DemoServerTest::failuresAreJsonEnvelopes_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    const int get = int(HttpMethod::Get), post = int(HttpMethod::Post), put = int(HttpMethod::Put);
    QTest::newRow("unknown path") << get << "/api/v1/nowhere" << QByteArray() << 404 << "NOT_FOUND";
    QTest::newRow("method not served") << put << "/api/v1/auth/login" << QByteArray("{}") << 404 << "NOT_FOUND";
    QTest::newRow("body not JSON") << post << "/api/v1/auth/login" << QByteArray("user=owner") << 400
                                   << "VALIDATION_ERROR";
    QTest::newRow("body an array") << post << "/api/v1/platform/auth/login" << QByteArray("[]") << 400
                                   << "VALIDATION_ERROR";
    QTest::newRow("field of another type")
        << post << "/api/v1/auth/login" << QByteArray(R"({"device_uuid":"d","username":5,"password":"p"})") << 400
        << "VALIDATION_ERROR";
    QTest::newRow("no bearer token") << get << "/api/v1/devices" << QByteArray() << 401 << "UNAUTHENTICATED";
    QTest::newRow("unknown shop refresh token")
        << post << "/api/v1/auth/refresh" << QByteArray(R"({"tenant_id":"tenant-sri-murugan","refresh_token":"x"})")
        << 401 << "INVALID_REFRESH_TOKEN";
    QTest::newRow("unknown console refresh token")
        << post << "/api/v1/platform/auth/refresh" << QByteArray(R"({"refresh_token":"x"})") << 401
        << "INVALID_REFRESH_TOKEN";
}

void DemoServerTest::failuresAreJsonEnvelopes()
{
    QFETCH(int, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, code);
    Started started;
    const auto http = makeCookielessNetworkAccessManager();
    HttpRequest request{HttpMethod(method), QUrl(started.url() + path), {{"Content-Type", "application/json"}}, body};

    const HttpReply reply = runTask(exchange(*http, std::move(request), std::chrono::seconds(10)));

    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, "application/json");
    const Json error = Json::parse(reply.body.cbegin(), reply.body.cend()).at("error");
    QCOMPARE(text(error, "code"), code);
    QVERIFY(!text(error, "message").isEmpty());
    QVERIFY(!text(error, "request_id").isEmpty());
    QVERIFY(error.at("retryable") == false);
}

void DemoServerTest::programPrintsCredentialsAndStopsOnSignal()
{
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(TROVEL_DEMO_SERVER, {"--port", "0"});
    QVERIFY(program.waitForStarted());
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            output += program.readAll();
            return output.contains("Stop with Ctrl+C.");
        },
        20000));
    const QRegularExpressionMatch listening =
        QRegularExpression("listening on (http://127\\.0\\.0\\.1:[0-9]+)\n").match(QString::fromUtf8(output));
    QVERIFY2(listening.hasMatch(), output.constData());
    for (const char* shown : {"owner", "Owner@123", "cashier", "Cashier@123", "storekeeper", "Store@123",
                              "superadmin", "Admin@123"})
        QVERIFY2(output.contains(shown), shown);

    ShopClient client(listening.captured(1));
    QVERIFY(runTask(client.session.login("owner", "Owner@123")));
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    output += program.readAll();

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!output.contains(client.stored("access_token").toUtf8()));
    QVERIFY(!output.contains(client.stored("refresh_token").toUtf8()));
}

QTEST_GUILESS_MAIN(DemoServerTest)
#include "test_demo_server.moc"
