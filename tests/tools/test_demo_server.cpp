/*
 * Drives the real client classes against a demo server and checks the typed results, the client's
 * key-value store and the server's own in-memory data. All but two tests start a server of their
 * own inside the process, sign one or more clients in over HTTP and go on from there; one runs the
 * server program as a child process, and one calls the stock functions directly on an empty shop.
 * Since no server is shared, tests can change data freely, yet their fixed counts and amounts
 * depend on the seeded shop. Changing that seed means reworking the numbers here.
 */
#include "built_path.h"
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/api/http_exchange.h"
#include "core/devices/device_api.h"
#include "core/ids/uuid.h"
#include "core/json/json_read.h"
#include "core/local/in_memory_local_database.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "demo_amount.h"
#include "demo_server.h"
#include "features/customers/receipt_api.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "features/products/location_admin_api.h"
#include "run_task.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/catalogue/product_repository.h"
#include "shared/customers/customer_api.h"
#include "shared/reports/reports_api.h"
#include "shared/sales/pos_api.h"
#include "shared/store/store_settings_api.h"
#include "shared/suppliers/supplier_api.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace trovel;
using namespace trovel::test;
using trovel::demo::DemoServer;

namespace {

// The tenant of the seeded shop, which login writes to the client's store and which a refresh has
// to name.
const QString tenantId = QStringLiteral("tenant-sri-murugan");
// One text serves a wrong password, an unknown user and an account of the other kind, so the reply
// does not tell them apart.
const QString invalidCredentials = QStringLiteral("Invalid username or password");
const QString pushTokenPath = QStringLiteral("/api/v1/devices/fcm-token");

// The real shop client over a store of its own, as one installation holds it.
struct ShopClient {
    // The order of these members matters: storage refers to store, api to sessions and storage,
    // and session to api and storage. C++ builds them in the order declared and destroys them in
    // reverse, so each one outlives those that refer to it.
    InMemoryKeyValueStore store;
    SecureStorage storage{store};
    SessionHolder sessions;
    ApiClient api;
    AuthSession session{api, storage};

    explicit ShopClient(const QString& baseUrl) : api(baseUrl, sessions, storage) {}

    // Reads the raw store and not the session, so it shows what would survive a restart. A missing
    // key comes back as an empty string; tests that need to prove absence ask store.contains
    // instead.
    QString stored(const char* key) const { return store.values().value(QString::fromLatin1(key)); }
    // This has to be the id that login sends, because tests use it as the key into the server's
    // push tokens.
    QString deviceUuid() { return runTask(storage.getOrCreateDeviceUuid()); }
};

// A demo server on a free loopback port, fresh for each test.
struct Started {
    DemoServer server;
    Started()
    {
        // A result of 0 means that no port could be bound. qFatal ends the whole run, as no test
        // against this server could say anything after that.
        if (server.listen() == 0)
            qFatal("the demo server cannot listen on loopback");
    }
    QString url() const { return server.baseUrl(); }
};

// Runs the task to its end and turns a thrown ApiError into a value, so that a test can inspect
// the refusal. An empty result means that the call succeeded; exceptions of other types pass
// through. The error is copied out of the handler, so it stays valid afterwards.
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

// Builds the body by its wire names for tests that post without DeviceApi. The platform is fixed
// to "OTHER", which the pairing test reads back from the device list.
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
    // The first match wins, so callers give the device under test a display name of its own.
    for (const Json& device : list.at("devices"))
        if (text(device, "display_name") == name)
            return device;
    return nullptr;
}

}  // namespace

class DemoServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data is not a
    // test; it supplies the rows for the slot of the same name without the suffix, which then runs
    // once per row.
    void shopUsersSeeTheirPermissions_data();
    void shopUsersSeeTheirPermissions();
    void refusedSignIn_data();
    void refusedSignIn();
    void expiredAccessTokenIsRefreshedTransparently();
    void restoreRotatesTheRefreshToken();
    void logoutClearsThePushToken();
    void pairingRegistersAndRevokeSignsOut();
    void deviceManagementNeedsItsPermission();
    void deviceApiReadsEveryDemoDeviceReply();
    void brandingFollowsTheDevice_data();
    void brandingFollowsTheDevice();
    void consoleSignInRestoreAndLogout();
    void consoleRefusesOtherCredentials_data();
    void consoleRefusesOtherCredentials();
    void consoleLogsPageAndFilter();
    void consoleLogsRefuseShopTokens();
    void failuresAreJsonEnvelopes_data();
    void failuresAreJsonEnvelopes();
    void programPrintsCredentialsAndStopsOnSignal();
    void productSearchRanksAndFilters();
    void productSearchFindsAScannedBarcode();
    void quotePricesGstExactlyAndSaleRepeatsOnce();
    void saleRulesRefuseWhatCannotBeSold_data();
    void saleRulesRefuseWhatCannotBeSold();
    void creditSaleMeetsTheLimitAndItsOverride();
    void customerDirectoryRoundTrip();
    void locationsAndStockFiguresRead();
    void stockIsTakenEarliestExpiryFirst();
    void repeatedKeyBooksOnce();
    void productCatalogueRoundTrip();
    void masterDataAndTaxProfilesRoundTrip();
    void supplierDirectoryLedgerAndPayments();
    void locationAdministrationRoundTrip();
    void receiptRecordedTwiceWithOneKeyBooksOnce();
    void storeSettingsAndOlderCustomerTypes();
};

void DemoServerTest::shopUsersSeeTheirPermissions_data()
{
    // The columns have to be declared before the first row, and each row streams its values in the
    // same order and with matching types. The names are repeated by the QFETCH calls.
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QStringList>("permissions");
    // The order of the permissions counts, since the two string lists are compared element by
    // element.
    QTest::newRow("owner") << "owner" << "Owner@123" << "Senthil Murugan"
                           << QStringList{"cash.eod_close", "contra.approve", "credit.configure", "device.manage",
                                          "grn.post", "pos.sell", "product.manage", "report.view", "return.create",
                                          "stock.count", "supplier.manage", "tenant.admin", "user.manage"};
    // The cashier holds just pos.sell, which the tests that expect FORBIDDEN or status 403 build
    // on.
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

    // Comparing the text forms lets a failed check print both statuses readably.
    QCOMPARE(toString(client.session.status()), toString(AuthStatus::loggedIn));
    QCOMPARE(client.session.displayName(), std::optional<QString>(displayName));
    QCOMPARE(client.session.permissions(), permissions);
    QCOMPARE(client.stored("tenant_id"), tenantId);
    // Both tokens must be stored and differ: the first authorises calls, the second is spent to
    // get a new pair.
    QVERIFY(!client.stored("access_token").isEmpty());
    QVERIFY(client.stored("access_token") != client.stored("refresh_token"));
}

void DemoServerTest::refusedSignIn_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    // Differs from the right password in the case of one letter, so the comparison has to respect
    // case.
    QTest::newRow("wrong password") << "owner" << "owner@123";
    QTest::newRow("unknown user") << "manager" << "Owner@123";
    QTest::newRow("empty fields") << "" << "";
    // A valid account, but of the platform console; the shop login must not accept it. The console
    // test has the mirror case.
    QTest::newRow("console administrator") << "superadmin" << "Admin@123";
}

void DemoServerTest::refusedSignIn()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    Started started;
    ShopClient client(started.url());

    // The shop session reports a refusal by returning false and keeping the message in lastError,
    // whereas the console client throws.
    QVERIFY(!runTask(client.session.login(username, password)));

    QCOMPARE(client.session.lastError(), std::optional<QString>(invalidCredentials));
    QCOMPARE(toString(client.session.status()), toString(AuthStatus::loggedOut));
    // A refused login must leave no token behind for a later restore to find.
    QVERIFY(!client.store.contains("access_token"));
}

void DemoServerTest::expiredAccessTokenIsRefreshedTransparently()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("owner", "Owner@123")));
    // Kept to show that both tokens are replaced, and to present the spent refresh token again
    // further down.
    const QString firstAccess = client.stored("access_token");
    const QString firstRefresh = client.stored("refresh_token");

    // The server now rejects the access token but still honours the refresh token. The call below
    // meets a 401, refreshes and is repeated, and the caller sees just the device list.
    started.server.expireAccessTokens();
    const Json devices = runTask(client.api.getAuthed("/api/v1/devices"));

    QCOMPARE(devices.at("devices").size(), size_t(3));
    QVERIFY(client.stored("access_token") != firstAccess);
    QVERIFY(client.stored("refresh_token") != firstRefresh);
    // A refresh replaces the tokens but must keep the tenant, which the next refresh has to send
    // again.
    QCOMPARE(client.stored("tenant_id"), tenantId);
    // The spent refresh token is refused.
    const auto reuse = apiErrorOf(client.api.refresh(firstRefresh, tenantId));
    QVERIFY(reuse);
    QCOMPARE(reuse->statusCode(), 401);
    QCOMPARE(reuse->code(), "INVALID_REFRESH_TOKEN");

    // With nothing to refresh with, the expired token's 401 reaches the caller.
    started.server.expireAccessTokens();
    // Swaps in a refresh token the server never issued and keeps the expired access token. The
    // session must be live here, since current() and its access token are dereferenced.
    QVERIFY(client.sessions.renew(client.sessions.current(), *client.sessions.current()->accessToken(),
                                  QStringLiteral("made-up")));
    const auto expired = apiErrorOf(client.api.getAuthed("/api/v1/devices"));
    QVERIFY(expired);
    QCOMPARE(expired->statusCode(), 401);
    // The code is the first call's UNAUTHENTICATED and not INVALID_REFRESH_TOKEN, so the failed
    // refresh does not hide the original refusal.
    QCOMPARE(expired->code(), "UNAUTHENTICATED");
    // The failed refresh also ends the local session, which removes the stored access token.
    QVERIFY(!client.store.contains("access_token"));
}

void DemoServerTest::restoreRotatesTheRefreshToken()
{
    Started started;
    ShopClient first(started.url());
    QVERIFY(runTask(first.session.login("cashier", "Cashier@123")));

    ShopClient restarted(started.url());
    // Copies the four stored keys into a new client, as a restarted program on the same
    // installation would find them. The first client keeps its own copy, so two holders of one
    // refresh token exist from here on.
    for (const char* key : {"access_token", "refresh_token", "tenant_id", "device_uuid"})
        restarted.store.set(key, first.stored(key));
    runTask(restarted.session.restoreSession());

    QCOMPARE(toString(restarted.session.status()), toString(AuthStatus::loggedIn));
    QCOMPARE(restarted.session.displayName(), std::optional<QString>("Priya Ramesh"));
    QCOMPARE(restarted.session.permissions(), QStringList{"pos.sell"});
    // Restoring spends the refresh token and stores its successor, so only the restarted client
    // holds a usable one.
    QVERIFY(restarted.stored("refresh_token") != first.stored("refresh_token"));

    // The first copy still holds the token the restore spent.
    runTask(first.session.restoreSession());
    QCOMPARE(toString(first.session.status()), toString(AuthStatus::loggedOut));
    QVERIFY(!first.store.contains("refresh_token"));
    // The device id outlives the session, because it identifies the installation and not the user.
    QVERIFY(first.store.contains("device_uuid"));
}

void DemoServerTest::logoutClearsThePushToken()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("owner", "Owner@123")));
    Json token = Json::object();
    token["token"] = "push-token-1";
    // The push token is registered under the device id of the signed-in client, which is why the
    // server's data is looked up by that id below.
    runTask(client.api.putAuthed(pushTokenPath, token));
    const QString device = client.deviceUuid();
    QCOMPARE(started.server.data().shops.at(0).pushTokens.value(device), "push-token-1");

    runTask(client.session.logout());

    // Checked in the server's own data: logout has to tell the server and not just empty the local
    // store, or the device would go on being a target for pushes.
    QVERIFY(!started.server.data().shops.at(0).pushTokens.contains(device));
    QCOMPARE(toString(client.session.status()), toString(AuthStatus::loggedOut));
    QVERIFY(client.session.permissions().isEmpty());
    QVERIFY(!client.store.contains("access_token"));
    // The tenant goes too, so nothing is left from which the session could be restored.
    QVERIFY(!client.store.contains("tenant_id"));
}

void DemoServerTest::pairingRegistersAndRevokeSignsOut()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));

    const Json pairing = runTask(owner.api.postAuthed("/api/v1/devices/pairing-codes", Json::object()));
    // The code is text, not a number, so a leading zero is kept and the six digits can be checked
    // as they are.
    const QString code = text(pairing, "code");
    QVERIFY(QRegularExpression("^[0-9]{6}$").match(code).hasMatch());
    QVERIFY(text(pairing, "expires_at").endsWith('Z'));
    // Valid for ten minutes from issue. The time the call takes is already gone by now, so 598
    // seconds would pass, while 540 or fewer, or more than 600, would not.
    const qint64 validFor = QDateTime::currentDateTimeUtc().secsTo(requireDateTime(pairing, "expires_at"));
    QVERIFY2(validFor > 9 * 60 && validFor <= 10 * 60, qPrintable(QString::number(validFor)));

    ShopClient tablet(started.url());
    runTask(tablet.api.postUnauthed(registration(code, tablet.deviceUuid(), "Godown Tablet"), QStringLiteral("reg-a")));
    // A different key from the first registration, so this counts as a new request and not as a
    // repeat of the first. The code has been spent, and even the same device cannot use it again.
    const auto reused = apiErrorOf(tablet.api.postUnauthed(registration(code, tablet.deviceUuid(), "Again"), QStringLiteral("reg-b")));
    QVERIFY(reused);
    QCOMPARE(reused->code(), "INVALID_PAIRING_CODE");
    QCOMPARE(reused->message(), "Invalid or expired pairing code");

    // In a query string the plus stands for a space, so the search text is "godown TAB". It is
    // found inside "Godown Tablet" whatever the case.
    const Json found = runTask(owner.api.getAuthed("/api/v1/devices?q=godown+TAB"));
    QCOMPARE(found.at("devices").size(), size_t(1));
    const Json device = found.at("devices").at(0);
    QCOMPARE(text(device, "display_name"), "Godown Tablet");
    QCOMPARE(text(device, "platform"), "OTHER");
    QCOMPARE(text(device, "status"), "ACTIVE");
    // Registering alone does not count as being seen; the sign-in below does.
    QVERIFY(device.at("last_seen_at").is_null());

    // Signing in marks the device seen; revoking it ends that session at once.
    QVERIFY(runTask(tablet.session.login("cashier", "Cashier@123")));
    // The list is fetched again because device is a snapshot taken before the sign-in.
    const Json seen = deviceNamed(runTask(owner.api.getAuthed("/api/v1/devices")), "Godown Tablet");
    QVERIFY(!seen.at("last_seen_at").is_null());
    Json reason = Json::object();
    reason["reason"] = "Lost";
    const QString revokePath = "/api/v1/devices/" + text(device, "id") + "/revoke";
    const Json revoked = runTask(owner.api.postAuthed(revokePath, reason));
    QCOMPARE(text(revoked.at("device"), "status"), "REVOKED");
    QCOMPARE(text(revoked.at("device"), "revoke_reason"), "Lost");

    // The tablet still holds its tokens, but the server refuses them. That the stored refresh
    // token is gone afterwards shows that refreshing did not rescue the session either.
    const auto signedOut = apiErrorOf(tablet.api.putAuthed(pushTokenPath, Json{{"token", ""}}));
    QVERIFY(signedOut);
    QCOMPARE(signedOut->statusCode(), 401);
    QVERIFY(!tablet.store.contains("refresh_token"));
    // Revoking is not repeatable: a device already revoked gives CONFLICT, and an id that does not
    // exist gives 404.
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
    // 403 and not 401: the server knows the user but the permission is missing, and the same rule
    // covers creating a code and reading the list.
    for (const auto& refused : {generate, list}) {
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), 403);
        QCOMPARE(refused->code(), "FORBIDDEN");
    }
}

void DemoServerTest::deviceApiReadsEveryDemoDeviceReply()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));
    DeviceApi devices(owner.api);

    // The client reads the demo's replies as strictly as it reads the real server's.
    const PairingCodeResult pairing = runTask(devices.generatePairingCode(QStringLiteral("pair-1")));
    QVERIFY(pairing.expiresAt > QDateTime::currentDateTimeUtc());
    ShopClient tablet(started.url());
    // Registration goes through the tablet's own client, which has not signed in; the pairing code
    // stands in for a login.
    runTask(DeviceApi(tablet.api).registerDevice(pairing.code, tablet.deviceUuid(), "Godown Tablet", QStringLiteral("reg-1")));

    const std::vector<RegisteredDevice> all = runTask(devices.list(QString()));
    // Three devices are listed before any pairing, and the tablet makes four.
    QCOMPARE(all.size(), size_t(4));
    QCOMPARE(all.front().displayName, "Counter 1");
    QVERIFY(all.front().lastSeenAt.has_value());
    const std::vector<RegisteredDevice> found = runTask(devices.list(" godown "));
    QCOMPARE(found.size(), size_t(0));  // the query goes untrimmed
    const std::vector<RegisteredDevice> godown = runTask(devices.list("Godown Tab"));
    QCOMPARE(godown.size(), size_t(1));
    QCOMPARE(godown.front().status, "ACTIVE");
    QCOMPARE(godown.front().platform, "OTHER");
    // The typed record keeps "never seen" as an empty optional, where the raw reply has null.
    QVERIFY(!godown.front().lastSeenAt.has_value());

    // Revokes without a reason. The empty string must reach the stored device as it is, which the
    // last check reads from the server's data.
    runTask(devices.revoke(godown.front().id, QString(), newUuidV4()));
    const std::vector<RegisteredDevice> after = runTask(devices.list("Godown"));
    // A revoked device stays in the list with its new status and is not removed.
    QCOMPARE(after.front().status, "REVOKED");
    QCOMPARE(started.server.data().shops.at(0).findDeviceById(godown.front().id)->revokeReason, QString());
}

void DemoServerTest::brandingFollowsTheDevice_data()
{
    QTest::addColumn<QString>("deviceUuid");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("appTagline");
    // A device id that no shop knows gets the general product name and tagline.
    QTest::newRow("unregistered device") << "0b7f1e8a-1111-4c2d-9e3f-000000000000" << "Trovel"
                                         << "Animal Feed Retail & Wholesale POS";
    QTest::newRow("active shop device") << "6f1c2a54-8d3e-4b7a-9c21-5e0f7d4a1b01" << "Sri Murugan Feeds"
                                        << "Cattle, Poultry & Aqua Feeds · Erode";
    // This device belongs to the shop, but being revoked it is shown the same branding as an
    // unknown one.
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

    // Asked without a session, since an app needs its name before anybody signs in; the device id
    // alone selects the shop.
    const Json branding = runTask(client.api.getUnauthed("/api/v1/branding?device_uuid=" + deviceUuid));

    QCOMPARE(text(branding, "app_name"), appName);
    QCOMPARE(text(branding, "app_tagline"), appTagline);
    QVERIFY(branding.at("logo_url").is_null());
}

void DemoServerTest::consoleSignInRestoreAndLogout()
{
    Started started;
    InMemoryKeyValueStore store;
    // The store is separate from the client so that a second client can be opened over it later,
    // as a restart would.
    PlatformApiClient console(started.url(), store);
    runTask(console.login("superadmin", "Admin@123"));
    QVERIFY(console.status() == PlatformAuthStatus::loggedIn);
    QCOMPARE(console.displayName(), std::optional<QString>("Anitha Rajan"));
    const QString firstToken = store.values().value("platform_refresh_token");
    QVERIFY(!firstToken.isEmpty());

    // Takes over from the first client through the shared store alone. Restoring has to fetch the
    // display name again and store a new refresh token.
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
    // Logout emptied the original store, so the last token is put into a fresh one to ask the
    // server about it.
    copied.set("platform_refresh_token", rotated);
    PlatformApiClient later(started.url(), copied);
    runTask(later.restoreSession());
    // A refused restore ends in loggedOut without throwing, so runTask above returns normally.
    QVERIFY(later.status() == PlatformAuthStatus::loggedOut);
}

void DemoServerTest::consoleRefusesOtherCredentials_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "superadmin" << "admin@123";
    // The mirror of the shop test: a valid shop login is no console login.
    QTest::newRow("shop owner") << "owner" << "Owner@123";
}

void DemoServerTest::consoleRefusesOtherCredentials()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    Started started;
    InMemoryKeyValueStore store;
    PlatformApiClient console(started.url(), store);

    // The console client throws the server's refusal, so it is caught here as a value.
    const auto refused = apiErrorOf(console.login(username, password));

    QVERIFY(refused);
    QCOMPARE(refused->code(), "INVALID_CREDENTIALS");
    QCOMPARE(refused->message(), invalidCredentials);
    QCOMPARE(refused->statusCode(), 401);
    // The refused login leaves the status at unknown and does not turn it into loggedOut.
    QVERIFY(console.status() == PlatformAuthStatus::unknown);
    QVERIFY(store.values().isEmpty());
}

void DemoServerTest::consoleLogsPageAndFilter()
{
    Started started;
    InMemoryKeyValueStore store;
    PlatformApiClient console(started.url(), store);
    runTask(console.login("superadmin", "Admin@123"));
    PlatformApi api(console);

    // Three pages of audit events, every one read by the real records.
    std::vector<PlatformAuditLogEntry> events;
    // A page holds 20 entries, so the 48 events arrive as 20, 20 and 8. They are gathered in one
    // list for the checks below.
    for (int offset : {0, 20, 40}) {
        const auto page = runTask(api.listAuditLogs({.offset = offset}));
        QCOMPARE(page.total, 48);
        QCOMPARE(int(page.items.size()), offset < 40 ? 20 : 8);
        events.insert(events.end(), page.items.begin(), page.items.end());
    }
    // First against last over the gathered pages: the listing runs from newest to oldest.
    QVERIFY(events.front().createdAt > events.back().createdAt);
    // Asks whether at least one event has a given shape. The checks that follow make sure the
    // seeded events cover set and empty optional fields, so that reading them exercises both.
    const auto some = [&](const std::function<bool(const PlatformAuditLogEntry&)>& test) {
        return std::any_of(events.begin(), events.end(), test);
    };
    QVERIFY(some([](const auto& e) { return !e.tenantName; }));
    QVERIFY(some([](const auto& e) { return e.actorName.has_value(); }));
    QVERIFY(some([](const auto& e) { return e.actorDeviceId && !e.actorName; }));
    QVERIFY(some([](const auto& e) { return e.actorPlatformAdminName.has_value(); }));
    // Neither a user, an administrator nor a device: an event without an actor must be readable as
    // well.
    QVERIFY(some([](const auto& e) { return !e.actorName && !e.actorPlatformAdminName && !e.actorDeviceId; }));
    QVERIFY(some([](const auto& e) { return e.before && e.after; }));
    QVERIFY(some([](const auto& e) { return !e.before && e.after; }));
    QVERIFY(some([](const auto& e) { return !e.before && !e.after; }));
    // Each kind of action code has to occur at least once; the suffix is passed as the message so
    // that a failure names the missing one.
    for (const char* suffix : {"_REVOKED", "_SUSPENDED", "_CLOSED", "_DELETED", "_DISABLED", "_CREATED",
                               "_REGISTERED", "_OPENED", "_ACTIVATED"})
        QVERIFY2(some([suffix](const auto& e) { return e.actionCode.endsWith(QLatin1String(suffix)); }), suffix);

    // The total counts all events that match the filter, not just those of the returned page, so
    // one request is enough.
    const auto auditTotal = [&](AuditLogQuery query) { return runTask(api.listAuditLogs(query)).total; };
    QCOMPARE(auditTotal({.tenantId = tenantId}), 39);
    // The filter is given in lower case while the codes are in upper case, so it has to ignore
    // case.
    QCOMPARE(auditTotal({.actionCode = "device_revoked"}), 3);
    // Filters combine: an event counts only if both the entity type and the search match.
    QCOMPARE(auditTotal({.entityType = "tenant", .search = "overdue Sri Murugan"}), 3);
    const QDateTime now = QDateTime::currentDateTime();
    // The window reaches back 22 hours from now. A fixed count of 3 holds only because the seeded
    // events are dated relative to the present.
    QCOMPARE(auditTotal({.from = now.addSecs(-22 * 3600), .to = now}), 3);

    // Starting at 20 of 30 leaves 10 for the page, while the total still reports all 30.
    const auto errors = runTask(api.listErrorLogs({.offset = 20}));
    QCOMPARE(errors.total, 30);
    QCOMPARE(int(errors.items.size()), 10);
    const auto errorTotal = [&](ErrorLogQuery query) { return runTask(api.listErrorLogs(query)).total; };
    // Codes of success and redirection are included, so the log has to hold more than 4xx and 5xx
    // replies.
    for (int status : {503, 404, 201, 302})
        QVERIFY(errorTotal({.statusCode = status}) > 0);
    QCOMPARE(errorTotal({.statusCode = 404}), 6);
    QCOMPARE(errorTotal({.method = "POST", .search = "subscription payments"}), 6);
    // With no upper bound the window runs from 11 hours ago onwards.
    QCOMPARE(errorTotal({.from = now.addSecs(-11 * 3600)}), 2);
}

void DemoServerTest::consoleLogsRefuseShopTokens()
{
    Started started;
    ShopClient shop(started.url());
    QVERIFY(runTask(shop.session.login("owner", "Owner@123")));
    // The token is valid for the shop, and its owner holds all the permissions of the shop list,
    // yet the console routes answer 401 and not 403: they do not recognise the session at all.
    for (const char* path : {"/api/v1/platform/audit-logs", "/api/v1/platform/error-logs"}) {
        const auto refused = apiErrorOf(shop.api.getAuthed(QString::fromLatin1(path)));
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), 401);
        QCOMPARE(refused->code(), "UNAUTHENTICATED");
    }
}

void DemoServerTest::failuresAreJsonEnvelopes_data()
{
    // The HTTP method travels as an int and is cast back when the request is built.
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    const int get = int(HttpMethod::Get), post = int(HttpMethod::Post), put = int(HttpMethod::Put);
    QTest::newRow("unknown path") << get << "/api/v1/nowhere" << QByteArray() << 404 << "NOT_FOUND";
    // The path exists, but a method it does not serve is answered as an unknown path, with 404 and
    // not 405.
    QTest::newRow("method not served") << put << "/api/v1/auth/login" << QByteArray("{}") << 404 << "NOT_FOUND";
    QTest::newRow("body not JSON") << post << "/api/v1/auth/login" << QByteArray("user=owner") << 400
                                   << "VALIDATION_ERROR";
    // An array is valid JSON, so this fails on the shape of the body and not on parsing it.
    QTest::newRow("body an array") << post << "/api/v1/platform/auth/login" << QByteArray("[]") << 400
                                   << "VALIDATION_ERROR";
    // A number where text is expected must be refused as bad input, before the credentials are
    // looked at.
    QTest::newRow("field of another type")
        << post << "/api/v1/auth/login" << QByteArray(R"({"device_uuid":"d","username":5,"password":"p"})") << 400
        << "VALIDATION_ERROR";
    QTest::newRow("no bearer token") << get << "/api/v1/devices" << QByteArray() << 401 << "UNAUTHENTICATED";
    // The tenant is a real one, so the refusal is about the token.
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
    // Goes below ApiClient on purpose of seeing the status, content type and body as sent; the
    // client would turn them into an ApiError.
    const auto http = makeCookielessNetworkAccessManager();
    HttpRequest request{HttpMethod(method), QUrl(started.url() + path), {{"Content-Type", "application/json"}}, body};

    const HttpReply reply = runTask(exchange(*http, std::move(request), std::chrono::seconds(10)));

    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, "application/json");
    // The envelope is an object under "error" holding a code, a message, a request id and the
    // retryable flag.
    const Json error = Json::parse(reply.body.cbegin(), reply.body.cend()).at("error");
    QCOMPARE(text(error, "code"), code);
    QVERIFY(!text(error, "message").isEmpty());
    QVERIFY(!text(error, "request_id").isEmpty());
    QVERIFY(error.at("retryable") == false);
}

void DemoServerTest::programPrintsCredentialsAndStopsOnSignal()
{
    // Runs the real executable and not the server class, since the printed text and the exit on a
    // signal exist only there.
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose a free port, so the address has to be read from the output.
    // Merged channels make it irrelevant which stream a line is written to.
    program.start(trovel::test::builtPath(TROVEL_DEMO_SERVER), {"--port", "0"});
    QVERIFY(program.waitForStarted());
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            output += program.readAll();
            return output.contains("Stop with Ctrl+C.");
        },
        20000));
    // The captured group is the base URL with the chosen port, which the client below uses
    // directly.
    const QRegularExpressionMatch listening =
        QRegularExpression("listening on (http://127\\.0\\.0\\.1:[0-9]+)\n").match(QString::fromUtf8(output));
    QVERIFY2(listening.hasMatch(), output.constData());
    for (const char* shown : {"owner", "Owner@123", "cashier", "Cashier@123", "storekeeper", "Store@123",
                              "superadmin", "Admin@123"})
        QVERIFY2(output.contains(shown), shown);

    ShopClient client(listening.captured(1));
    QVERIFY(runTask(client.session.login("owner", "Owner@123")));
    // On Unix terminate sends SIGTERM. A normal exit with code 0 means that the program handled
    // the signal and was not killed by it.
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    // Picks up what was printed while the client signed in and during shutdown, so that the token
    // checks cover the whole output.
    output += program.readAll();

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Printing the demo passwords is expected, printing issued tokens is not. An empty stored
    // token would fail here too, as any output contains the empty string.
    QVERIFY(!output.contains(client.stored("access_token").toUtf8()));
    QVERIFY(!output.contains(client.stored("refresh_token").toUtf8()));
}

namespace {

// Text that is not a number throws through value(), so a mistyped literal stops the test at once.
Decimal decimal(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

Product productOf(const QString& id)
{
    // Only the id is set. Prices, tax and units are left out, so amounts in the replies must come
    // from the server's catalogue.
    Product product;
    product.id = id;
    return product;
}

// A cart of (product id, quantity) lines.
CartLines cartOf(std::initializer_list<std::pair<const char*, const char*>> lines)
{
    // Goes through the real cart: each product is added first and then given its quantity. A
    // quantity of 0 ends in a sale without lines, which the "empty cart" row relies on.
    CartModel cart;
    for (const auto& [id, quantity] : lines) {
        cart.addProduct(productOf(QString::fromUtf8(id)));
        cart.updateQuantity(QString::fromUtf8(id), decimal(quantity));
    }
    return cart.lines();
}

// A sale at loc-shop with no customer and one cash tender. The amount has to equal the total for
// the sale to pass; callers that replace the tenders afterwards pass "1" as a filler.
SaleBody cashSale(const CartLines& lines, const char* amount)
{
    return SaleBody::charged("loc-shop", saleLinesOf(lines), std::nullopt, {{TenderInput::cash, decimal(amount)}},
                             false);
}

// Reads the server's own books and not an API, as text without trailing zeros, such as "118" or
// "848.5".
QString onHandOf(DemoServer& server, const char* id)
{
    return trovel::demo::onHandQty(server.data().shops.at(0), QString::fromLatin1(id));
}

}  // namespace

void DemoServerTest::productSearchRanksAndFilters()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("cashier", "Cashier@123")));
    // The repository asks the server and fills this cache from the answers; the last check of the
    // test reads the cache alone.
    InMemoryLocalDatabase cache(client.sessions);
    ProductRepository repository(client.api, cache);

    // Answered by the server, which ranks an exact SKU above other kinds of match and names the
    // kind in matchType.
    const ProductSearchResult exact = runTask(repository.search("cf-50"));
    QVERIFY(!exact.fromCache);
    QCOMPARE(exact.results.front().id, "prod-cattle-50");
    QCOMPARE(exact.results.front().matchType, "SKU_EXACT");
    QVERIFY(exact.results.front().sellingPrice == decimal("1580"));
    QCOMPARE(exact.results.front().taxProfileId, std::optional<QString>("tax-exempt"));

    // Sku prefixes first, then names; an inactive product is never offered.
    const ProductSearchResult feed = runTask(repository.search("f"));
    QCOMPARE(feed.results.front().id, "prod-fish-25");
    QCOMPARE(feed.results.front().matchType, "SKU_PREFIX");
    for (const Product& product : feed.results)
        QVERIFY(product.active);

    const ProductSearchResult tamil = runTask(repository.search("புண்ணாக்கு"));
    // Two products carry this word in their Tamil name, and matchType says that the local name
    // matched.
    QCOMPARE(tamil.results.size(), std::size_t(2));
    QCOMPARE(tamil.results.front().matchType, "LOCAL_NAME");

    // With no search text the category alone selects the products. Nothing was matched, so
    // matchType stays empty.
    const ProductSearchResult poultry = runTask(repository.search("", QStringLiteral("cat-poultry")));
    QStringList ids;
    for (const Product& product : poultry.results)
        ids.append(product.id);
    QCOMPARE(ids, (QStringList{"prod-broiler-50", "prod-layer-50"}));
    QCOMPARE(poultry.results.front().matchType, QString());

    // What the server returned is now searchable offline.
    QVERIFY(!runTask(cache.searchProductsLocal("layer", 50)).empty());
}

void DemoServerTest::productSearchFindsAScannedBarcode()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("cashier", "Cashier@123")));
    InMemoryLocalDatabase cache(client.sessions);
    ProductRepository repository(client.api, cache);

    // The whole code registered on the product finds it alone, saying a barcode matched.
    const ProductSearchResult scanned = runTask(repository.search("8901234500017"));
    QCOMPARE(scanned.results.size(), std::size_t(1));
    QCOMPARE(scanned.results.front().id, "prod-cattle-50");
    QCOMPARE(scanned.results.front().matchType, "BARCODE");

    // Part of a code is no barcode match.
    QVERIFY(runTask(repository.search("89012345000")).results.empty());
}

void DemoServerTest::quotePricesGstExactlyAndSaleRepeatsOnce()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("cashier", "Cashier@123")));
    PosApi pos(client.api);
    const CartLines lines =
        cartOf({{"prod-cattle-50", "2"}, {"prod-groundnut-cake", "1.5"}, {"prod-vitamin-premix", "1"}});

    // Selling prices include GST: 87.00 at 5 % is 82.86 taxable with 2.07 + 2.07; 240.00 at
    // 18 % is 203.39 taxable with 18.31 CGST and the last paisa's 18.30 SGST.
    const QuoteResult quote = runTask(pos.quote(lines));
    // The lines keep the order of the cart: 2 x 1580 = 3160.00 untaxed, 1.5 x 58 = 87.00 and 1 x
    // 240 = 240.00.
    QCOMPARE(quote.lines.size(), std::size_t(3));
    QCOMPARE(quote.lines[0].productId, "prod-cattle-50");
    QCOMPARE(quote.lines[0].lineTotal.toFixed(2), "3160.00");
    QCOMPARE(quote.lines[1].lineTotal.toFixed(2), "87.00");
    QCOMPARE(quote.lines[2].lineTotal.toFixed(2), "240.00");
    // 3160.00 + 82.86 + 203.39 = 3446.25 taxable, and 4.14 + 36.61 = 40.75 tax. Together they give
    // 3487.00, so rounding per line loses no paisa.
    QCOMPARE(quote.taxableTotal.toFixed(2), "3446.25");
    QCOMPARE(quote.taxTotal.toFixed(2), "40.75");
    QCOMPARE(quote.grandTotal.toFixed(2), "3487.00");
    // The same quote as raw JSON, to see how the tax of one line is split: 36.61 is odd in paise,
    // so CGST gets 18.31 and SGST 18.30.
    const Json raw = runTask(client.api.postAuthed("/api/v1/pos/quote", Json{{"lines", saleLinesJson(saleLinesOf(lines))}}));
    QCOMPARE(text(raw.at("lines").at(2), "cgst_amount"), "18.31");
    QCOMPARE(text(raw.at("lines").at(2), "sgst_amount"), "18.30");
    QCOMPARE(text(raw, "grand_total"), "3487.00");
    // Written by hand because the cart would not send a line with quantity 0; the server has to
    // refuse it itself.
    const Json zero{{"lines", {{{"product_id", "prod-maize"}, {"quantity", "0"}}}}};
    const auto refused = apiErrorOf(client.api.postAuthed("/api/v1/pos/quote", zero));
    QVERIFY(refused);
    QVERIFY2(refused->message().contains("above zero"), qPrintable(refused->message()));

    // The cash must equal the quoted grand total, and the transaction id is set before the first
    // post so that the second can repeat it.
    SaleBody sale = cashSale(lines, "3487");
    sale.clientTransactionId = newUuidV4();
    const FinalizeResult posted = runTask(pos.finalizeSale(sale));
    // The pattern leaves the year part open, as in SMF/2026-27/00004, because it changes with the
    // date of the run, but fixes the running number at 4.
    QVERIFY2(QRegularExpression("^SMF/[0-9]{4}-[0-9]{2}/00004$").match(posted.invoiceNumber).hasMatch(),
             qPrintable(posted.invoiceNumber));
    QCOMPARE(posted.grandTotal.toFixed(2), "3487.00");

    // The same client transaction id is a repeat: the same invoice, nothing booked twice.
    const Json repeat = runTask(client.api.postAuthed("/api/v1/pos/invoices", sale.requestJson()));
    QCOMPARE(text(repeat, "invoice_number"), posted.invoiceNumber);
    // The repeat is posted raw to read the duplicate flag from the reply itself.
    QVERIFY(repeat.at("duplicate") == true);
    // One invoice and one deduction of stock: 120 - 2 = 118 bags. A second booking would leave
    // 116.
    QCOMPARE(started.server.data().shops.at(0).invoices.size(), std::size_t(1));
    QCOMPARE(onHandOf(started.server, "prod-cattle-50"), "118");
    QCOMPARE(onHandOf(started.server, "prod-groundnut-cake"), "848.5");

    // Maize costs 30.00 a unit, so 2.25 units come to 67.50. A sale of its own gets the next
    // number, 5, and another id.
    const FinalizeResult next = runTask(pos.finalizeSale(cashSale(cartOf({{"prod-maize", "2.25"}}), "67.50")));
    QVERIFY(next.invoiceNumber.endsWith("/00005"));
    QVERIFY(next.invoiceId != posted.invoiceId);
    // The numbers come from this year's invoice series, whose next number moves on with them.
    const demo::DemoBooks& books = started.server.data().shops.at(0).books;
    // Looked up by id because the shop keeps series for several document types.
    const auto series = std::find_if(books.documentSeries.begin(), books.documentSeries.end(),
                                     [](const demo::DemoDocumentSeries& s) { return s.id == "ser-4"; });
    QVERIFY(series != books.documentSeries.end());
    QCOMPARE(series->documentType, "INVOICE");
    QVERIFY(next.invoiceNumber.startsWith(series->prefix));
    // Numbers 4 and 5 have been used, so 6 is next; the repeat did not use one up.
    QCOMPARE(series->nextNumber, 6);
}

void DemoServerTest::saleRulesRefuseWhatCannotBeSold_data()
{
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("tender");  // "CASH:amount" or "CREDIT:amount"
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("because");
    // The tender is the exact price, 1.5 x 1580 = 2370.00, so the only thing wrong with this sale
    // is the split bag.
    QTest::newRow("bag sold loose") << "prod-cattle-50" << "1.5" << "CASH:2370.00" << "" << "whole units only";
    // Quantity 0 leaves the cart without lines, and the refusal is about that and not about the
    // tender.
    QTest::newRow("empty cart") << "prod-maize" << "0" << "CASH:0.01" << "" << "at least one line";
    QTest::newRow("absurd quantity") << "prod-maize" << "999999999999" << "CASH:1.00" << "" << "too large";
    QTest::newRow("inactive product") << "prod-bran-40" << "1" << "CASH:1080.00" << "" << "inactive product";
    // One unit costs 30.00, so the tender is a single paisa short; no tolerance is allowed.
    QTest::newRow("tenders short of the total") << "prod-maize" << "1" << "CASH:29.99" << "" << "add up to 29.99";
    // The amount covers the price, but a debt has to be booked to somebody.
    QTest::newRow("credit without a customer") << "prod-maize" << "1" << "CREDIT:30.00" << "" << "needs a customer";
    QTest::newRow("inactive customer") << "prod-maize" << "1" << "CASH:30.00" << "cust-kannan" << "inactive";
}

void DemoServerTest::saleRulesRefuseWhatCannotBeSold()
{
    QFETCH(QString, productId);
    QFETCH(QString, quantity);
    QFETCH(QString, tender);
    QFETCH(QString, customer);
    QFETCH(QString, because);
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("cashier", "Cashier@123")));
    // The texts behind qPrintable live until the end of this statement, which is long enough
    // because cartOf parses them within it. The cash amount is a filler, replaced on the next
    // line.
    SaleBody sale = cashSale(cartOf({{qPrintable(productId), qPrintable(quantity)}}), "1");
    // Splits at the first colon: "CASH:2370.00" gives the method "CASH" and the amount 2370.00.
    sale.tenders = {{tender.section(':', 0, 0), decimal(qPrintable(tender.section(':', 1)))}};
    if (!customer.isEmpty())
        sale.customerId = customer;

    const auto refused = apiErrorOf(PosApi(client.api).finalizeSale(sale));

    QVERIFY(refused);
    QCOMPARE(refused->code(), "VALIDATION_ERROR");
    QCOMPARE(refused->statusCode(), 400);
    QVERIFY2(refused->message().contains(because), qPrintable(refused->message()));
    // A refused sale must leave no invoice behind, whatever rule stopped it.
    QVERIFY(started.server.data().shops.at(0).invoices.empty());
}

void DemoServerTest::creditSaleMeetsTheLimitAndItsOverride()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("cashier", "Cashier@123")));
    PosApi pos(client.api);
    CustomerApi customers(client.api);
    // Selvi owes 23800.00 of a 25000.00 limit.
    SaleBody sale = cashSale(cartOf({{"prod-cattle-50", "1"}}), "1");
    sale.customerId = "cust-selvi";
    // 300 + 1280 covers the price of 1580, but 23800 + 1280 = 25080 passes the limit by 80. Only
    // the credit part counts against it.
    sale.tenders = {{TenderInput::cash, decimal("300")}, {TenderInput::credit, decimal("1280")}};

    const auto refused = apiErrorOf(pos.finalizeSale(sale));
    QVERIFY(refused);
    QCOMPARE(refused->code(), "CREDIT_LIMIT_EXCEEDED");
    // The message names the credit still open: 25000 - 23800 = 1200.00.
    QVERIFY2(refused->message().contains("1200.00"), qPrintable(refused->message()));
    // The flag alone is not enough; without a reason the sale is refused as invalid input and no
    // longer for the limit.
    sale.overrideCreditLimit = true;
    const auto noReason = apiErrorOf(pos.finalizeSale(sale));
    QVERIFY(noReason);
    QCOMPARE(noReason->code(), "VALIDATION_ERROR");

    sale.overrideReason = "Pays after the milk bill";
    runTask(pos.finalizeSale(sale));

    const CustomerDetail after = runTask(customers.getDetail("cust-selvi"));
    // 23800 + 1280 = 25080.00, so neither of the two refused attempts was booked.
    QCOMPARE(after.outstandingBalance.toFixed(2), "25080.00");
    // Over the limit, the available credit reads zero and not -80.
    QVERIFY(after.availableCredit.isZero());
    const std::vector<LedgerEntry> ledger = runTask(customers.getLedger("cust-selvi"));
    QCOMPARE(ledger.front().documentType, "INVOICE");
    // One ledger entry carries both sides: the full invoice of 1580.00 as debit and the cash of
    // 300.00 as credit, a net debt of 1280.
    QCOMPARE(ledger.front().debit.toFixed(2), "1580.00");
    QCOMPARE(ledger.front().credit.toFixed(2), "300.00");
    QCOMPARE(ledger.front().documentId, started.server.data().shops.at(0).invoices.at(0).id);
    QCOMPARE(started.server.data().shops.at(0).invoices.at(0).paymentStatus, "PARTIAL");

    // Within the limit no override is needed.
    SaleBody withinLimit = cashSale(cartOf({{"prod-mineral-1", "2"}}), "1");
    withinLimit.customerId = "cust-murugesan";
    // Two packs at 165 make 330, all on credit: 12450 + 330 = 12780.00.
    withinLimit.tenders = {{TenderInput::credit, decimal("330")}};
    runTask(pos.finalizeSale(withinLimit));
    QCOMPARE(runTask(customers.getDetail("cust-murugesan")).outstandingBalance.toFixed(2), "12780.00");
}

void DemoServerTest::customerDirectoryRoundTrip()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));
    CustomerApi customers(owner.api);

    QCOMPARE(runTask(customers.search("")).size(), std::size_t(5));
    // The plus sign must be encoded on its way into the query, since a bare one would arrive as a
    // space and match no phone number.
    const std::vector<CustomerSummary> byPhone = runTask(customers.search("+91944"));
    QCOMPARE(byPhone.size(), std::size_t(1));
    QCOMPARE(byPhone.front().name, "Lakshmi Poultry");
    // Search also covers the customer code and ignores case: the codes are written in capitals, as
    // in CUST-0006.
    const std::vector<CustomerSummary> byCode = runTask(customers.search("cust-0001"));
    QCOMPARE(byCode.size(), std::size_t(1));
    QVERIFY(byCode.front().balance == decimal("12450"));
    QVERIFY(runTask(customers.search("Murugesan Dairy Farm ")).empty());  // untrimmed

    const std::vector<LedgerEntry> ledger = runTask(customers.getLedger("cust-murugesan"));
    QCOMPARE(ledger.size(), std::size_t(2));
    QCOMPARE(ledger[0].documentType, "RECEIPT");  // newest first
    QVERIFY(ledger[0].entryDate > ledger[1].entryDate);

    CustomerFields fields{"Arun Goat Farm", QStringLiteral("அருண் ஆட்டுப் பண்ணை"), QStringLiteral("+919876500011"),
                          std::nullopt, QString(), "FARMER"};
    // The opening limit goes in with the creation, and the new code follows on from the five
    // customers already there.
    const CustomerDetail made = runTask(customers.create(fields, decimal("2500.5"), "key-arun"));
    QCOMPARE(made.customerCode, "CUST-0006");
    QCOMPARE(made.creditLimit.toFixed(2), "2500.50");
    QVERIFY(made.outstandingBalance.isZero());
    QVERIFY(made.active);

    // update sends the whole record, so a field that is reset here is cleared on the server and
    // not left as it was.
    fields.phone.reset();
    fields.customerType = "OTHER";
    const CustomerDetail updated = runTask(customers.update(made.id, fields));
    QVERIFY(!updated.phone);  // left out of the body, so cleared
    QCOMPARE(updated.customerType, "OTHER");
    QVERIFY(!runTask(customers.setActive(made.id, false)).active);
    // The limit is not part of CustomerFields and has a call of its own; it can be set although
    // the customer is inactive by now.
    runTask(customers.setCreditLimit(made.id, decimal("10000")));
    QCOMPARE(runTask(customers.getDetail(made.id)).creditLimit.toFixed(2), "10000.00");

    const auto unknown = apiErrorOf(customers.getDetail("cust-99"));
    QVERIFY(unknown);
    QCOMPARE(unknown->statusCode(), 404);
    // "RETAIL" is not among the types accepted for a new customer.
    const auto badType = apiErrorOf(customers.create(CustomerFields{"X", {}, {}, {}, {}, "RETAIL"}, std::nullopt, "key-x"));
    QVERIFY(badType);
    QCOMPARE(badType->code(), "VALIDATION_ERROR");

    ShopClient cashier(started.url());
    QVERIFY(runTask(cashier.session.login("cashier", "Cashier@123")));
    // A cashier may read customers, as the last line does, but may not change a credit limit.
    const auto forbidden = apiErrorOf(CustomerApi(cashier.api).setCreditLimit("cust-ravi", decimal("1")));
    QVERIFY(forbidden);
    QCOMPARE(forbidden->code(), "FORBIDDEN");
    // The refusal came before any change: the limit is still 0.00.
    QCOMPARE(runTask(CustomerApi(cashier.api).getDetail("cust-ravi")).creditLimit.toFixed(2), "0.00");
}

void DemoServerTest::stockIsTakenEarliestExpiryFirst()
{
    using namespace trovel::demo;
    // An empty shop without a server. Quantities are whole numbers of thousandths, so 5000 means 5
    // units.
    DemoShop shop;
    // A fixed date keeps the expiry order independent of the day of the run.
    const QDate today(2026, 12, 14);
    receiveStock(shop, "p", "shop", "LATE", 5000, {}, today.addDays(90));
    receiveStock(shop, "p", "shop", "NEVER", 1000);
    receiveStock(shop, "p", "shop", "SOON", 2000, {}, today.addDays(10));
    // The same batch code at another location is a separate batch, which the takings at "shop"
    // must not touch.
    receiveStock(shop, "p", "godown", "SOON", 4000, {}, today.addDays(10));
    receiveStock(shop, "p", "shop", "SOON", 500);  // adds to the batch of that code

    // SOON holds 2000 + 500 = 2500 and expires first, so it is emptied; the other 500 come from
    // LATE, leaving 4500. NEVER has no expiry date and is last in line.
    takeStock(shop, "p", "shop", 3000);
    QStringList left;
    for (const DemoStockBatch* batch : batchesAt(shop, "p", "shop"))
        left << batch->batchCode + QLatin1Char('=') + formatPlain(batch->quantity, quantityScale);
    // An emptied batch stays in the list with 0, which matters for the return further down.
    QCOMPARE(left, QStringList({"SOON=0", "LATE=4.5", "NEVER=1"}));

    // More than the location holds: the last batch goes below zero, the godown is untouched.
    takeStock(shop, "p", "shop", 6000);
    // 4500 + 1000 = 5500 were left, so taking 6000 ends at -500. The shortfall is recorded and the
    // sale of missing stock is not refused at this level.
    QCOMPARE(onHandUnitsAt(shop, "p", "shop"), -500);
    // The figure for the whole shop adds the locations: -0.5 at the shop and 4 in the godown give
    // 3.5.
    QCOMPARE(onHandQty(shop, "p"), "3.5");
    QCOMPARE(batchesAt(shop, "p", "shop").back()->quantity, -500);

    // Returned goods go to the batch that expires first, here the emptied SOON, and do not make up
    // the shortfall on the last batch.
    returnToStock(shop, "p", "shop", 1500);
    QCOMPARE(batchesAt(shop, "p", "shop").front()->quantity, 1500);
    takeStock(shop, "q", "shop", 2000);  // nothing held: an unbatched shortfall
    QCOMPARE(onHandQty(shop, "q"), "-2");
}

void DemoServerTest::locationsAndStockFiguresRead()
{
    Started started;
    ShopClient client(started.url());
    QVERIFY(runTask(client.session.login("cashier", "Cashier@123")));

    const std::vector<LocationInfo> locations = runTask(PosApi(client.api).listLocations());
    QCOMPARE(locations.size(), std::size_t(2));  // the inactive transit location is not offered
    QCOMPARE(locations[0].id, "loc-shop");
    QCOMPARE(locations[1].name, "Godown, Chithode");

    const StockSummary summary = runTask(ReportsApi(client.api).stockSummary());
    QCOMPARE(summary.lowStockCount, 2);
    QCOMPARE(summary.outOfStockCount, 1);
    for (const StockSummaryLine& line : summary.products) {
        // Inactive products are left out of the summary.
        QVERIFY(line.productId != "prod-bran-40");
        if (line.productId == "prod-toxin-binder")
            QVERIFY(line.isOutOfStock());
        if (line.productId == "prod-cotton-cake") {
            // Sold by weight, so the stock may be a fraction: 640.5 KG.
            QVERIFY(line.onHandQty == decimal("640.5"));
            QCOMPARE(line.uomCode, "KG");
            QVERIFY(!line.isLowStock());
        }
    }
}

// A repeated Idempotency-Key is answered with the first reply and books nothing twice; what was
// refused, a 401 before a token refresh among it, is kept for no one.
void DemoServerTest::repeatedKeyBooksOnce()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));
    CustomerApi customers(owner.api);
    // An empty search returns the whole directory, five customers at the start, so its size shows
    // how many were really created.
    const auto directorySize = [&] { return runTask(customers.search("")).size(); };
    const CustomerFields arun{"Arun Goat Farm", {}, {}, {}, {}, "FARMER"};

    // postCustomer returns the id of the customer, so equal ids mean that the stored reply was
    // given again.
    const QString first = runTask(customers.postCustomer(arun, std::nullopt, "key-1"));
    QCOMPARE(runTask(customers.postCustomer(arun, std::nullopt, "key-1")), first);
    QCOMPARE(directorySize(), std::size_t(6));

    // The repeat after the token refresh carries the key the refused attempt did.
    started.server.expireAccessTokens();
    const QString second = runTask(customers.postCustomer(arun, std::nullopt, "key-2"));
    // The fields are the same as before, yet this is a new customer: the key decides what is a
    // repeat, not the content.
    QVERIFY(second != first);
    QCOMPARE(runTask(customers.postCustomer(arun, std::nullopt, "key-2")), second);
    QCOMPARE(directorySize(), std::size_t(7));

    // Uses up "key-3" on a request that fails validation.
    const auto refused = apiErrorOf(customers.postCustomer(CustomerFields{"X", {}, {}, {}, {}, "RETAIL"}, {}, "key-3"));
    QVERIFY(refused);
    // The same key with a valid body is carried out, since the refusal was not remembered for it.
    QVERIFY(runTask(customers.postCustomer(arun, std::nullopt, "key-3")) != second);
    QCOMPARE(directorySize(), std::size_t(8));
}

void DemoServerTest::productCatalogueRoundTrip()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));
    ProductAdminApi products(owner.api);

    // More active products than one page, and some inactive ones listed apart.
    const ProductPage active = runTask(products.list(true, QString()));
    // The page is full and the total is larger, so the total must count beyond what is returned.
    QCOMPARE(active.products.size(), std::size_t(ProductAdminApi::pageSize));
    QVERIFY(active.total > ProductAdminApi::pageSize);
    const ProductPage inactive = runTask(products.list(false, QString()));
    QVERIFY(inactive.total > 0);
    for (const ProductListItem& row : inactive.products)
        QVERIFY(!row.active);
    // A product need not have a selling price; the list has to show such a row with an empty
    // optional.
    QVERIFY(std::any_of(active.products.begin(), active.products.end(),
                        [](const ProductListItem& row) { return !row.sellingPrice; }));
    const ProductPage cattle = runTask(products.list(true, QStringLiteral("cattle feed")));
    QCOMPARE(cattle.total, 1);

    const ProductDetail seeded = runTask(products.getDetail("prod-cattle-50"));
    QCOMPARE(seeded.brandId, std::optional<QString>("brand-kaveri"));
    QCOMPARE(seeded.barcodes, QStringList{"8901234500017"});
    QVERIFY(seeded.packSize == decimal("50"));

    // Copied from a seeded product, so all required fields are filled; the SKU must change because
    // it has to be unique. The copied id is not used: the server gives a new one.
    ProductDetail draft = seeded;
    draft.sku = "TEST-1";
    draft.name = "Test Feed 10 kg";
    draft.mrp = decimal("12.345");
    const ProductDetail created = runTask(products.create(draft, "key-create-1"));
    QVERIFY(created.id != seeded.id);
    // Money is kept to two decimals, and 12.345 is rounded up to 12.35.
    QVERIFY(created.mrp == decimal("12.35"));
    QVERIFY(created.active);

    // A whole-record update clears what it leaves out and keeps the stock.
    ProductDetail edited = created;
    edited.hsnCode.reset();
    edited.aliases = {"kadalai"};
    const ProductDetail updated = runTask(products.update(created.id, edited));
    QVERIFY(!updated.hsnCode);
    QCOMPARE(updated.aliases, QStringList{"kadalai"});

    // A new key with an SKU already in use. With the first key the server would have answered as
    // for a repeat; this way it meets the conflict.
    const std::optional<ApiError> repeatedSku = apiErrorOf(products.postProduct(draft, "key-create-2"));
    QVERIFY(repeatedSku);
    QCOMPARE(repeatedSku->statusCode(), 409);

    // Switching the alert off changes the flag alone: the summary still lists the product with its
    // 120 bags.
    QVERIFY(!runTask(products.setStockAlertEnabled("prod-cattle-50", false)).stockAlertEnabled);
    const StockSummary summary = runTask(ReportsApi(owner.api).stockSummary());
    const auto line = std::find_if(summary.products.begin(), summary.products.end(),
                                   [](const StockSummaryLine& l) { return l.productId == "prod-cattle-50"; });
    QVERIFY(line != summary.products.end() && !line->stockAlertEnabled);
    QVERIFY(line->onHandQty == decimal("120"));

    // Deactivated products can still be read by id; they are not deleted.
    runTask(products.setActive(created.id, false));
    QVERIFY(!runTask(products.getDetail(created.id)).active);

    ShopClient cashier(started.url());
    QVERIFY(runTask(cashier.session.login("cashier", "Cashier@123")));
    // The administration list needs a permission that the cashier lacks, even though it only
    // reads.
    const std::optional<ApiError> refused = apiErrorOf(ProductAdminApi(cashier.api).list(true, QString()));
    QVERIFY(refused);
    QCOMPARE(refused->statusCode(), 403);
}

void DemoServerTest::masterDataAndTaxProfilesRoundTrip()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));
    ProductAdminApi products(owner.api);

    // The plain lists offer active entries; the administration lists hold every one.
    const std::vector<MasterDataOption> categories = runTask(products.listCategories());
    const std::vector<CategoryDetail> allCategories = runTask(products.listAllCategories());
    // The lists differ by one entry, the inactive cat-rabbit.
    QCOMPARE(allCategories.size(), categories.size() + 1);
    QVERIFY(std::none_of(categories.begin(), categories.end(),
                         [](const MasterDataOption& option) { return option.id == "cat-rabbit"; }));
    const std::vector<MasterDataOption> units = runTask(products.listUoms());
    // An option has a single name field, so a unit shows its name and code together.
    QVERIFY(std::any_of(units.begin(), units.end(),
                        [](const MasterDataOption& unit) { return unit.name == "Kilogram (KG)"; }));

    const MasterDataOption brand = runTask(products.createBrand("Murugan Mills", QStringLiteral("முருகன்"), "key-b"));
    // Passing nullopt clears the local name given at creation, which is checked below along with
    // the new name.
    runTask(products.updateBrand(brand.id, "Murugan Mills & Co", std::nullopt));
    runTask(products.setBrandActive(brand.id, false));
    const std::vector<BrandDetail> brands = runTask(products.listAllBrands());
    const auto made = std::find_if(brands.begin(), brands.end(), [&](const BrandDetail& b) { return b.id == brand.id; });
    QVERIFY(made != brands.end());
    QCOMPARE(made->name, "Murugan Mills & Co");
    QVERIFY(!made->localName && !made->active);
    // The deactivated brand is gone from the list offered for choosing, though the administration
    // list still holds it.
    const std::vector<MasterDataOption> offered = runTask(products.listBrands());
    QVERIFY(std::none_of(offered.begin(), offered.end(), [&](const MasterDataOption& b) { return b.id == brand.id; }));

    const std::vector<TaxProfileDetail> profiles = runTask(products.listAllTaxProfiles());
    QCOMPARE(profiles.size(), std::size_t(6));
    QCOMPARE(runTask(products.listTaxProfiles()).size(), std::size_t(5));
    // Starts from an existing profile to have all fields filled, then changes the ones that matter
    // here.
    TaxProfileDetail profile = profiles.front();
    profile.code = "GST40-LUX";
    profile.description = "Luxury slab";
    profile.cgstRate = decimal("20");
    profile.sgstRate = decimal("20");
    const TaxProfileDetail createdProfile = runTask(products.createTaxProfile(profile, "key-t"));
    // The total rate adds the two halves: 20 + 20 = 40.
    QVERIFY(createdProfile.totalRate() == decimal("40"));
    profile.description = "Luxury slab (edited)";
    runTask(products.updateTaxProfile(createdProfile.id, profile));
    runTask(products.setTaxProfileActive(createdProfile.id, false));
    const std::vector<TaxProfileDetail> after = runTask(products.listAllTaxProfiles());
    // New profiles are appended, so the last one is the profile created above.
    QCOMPARE(after.back().description, "Luxury slab (edited)");
    QVERIFY(!after.back().active);
}

void DemoServerTest::supplierDirectoryLedgerAndPayments()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));
    SupplierApi suppliers(owner.api);

    const std::vector<SupplierSummary> all = runTask(suppliers.search(""));
    QCOMPARE(all.size(), std::size_t(5));  // the inactive one too, so it can be reactivated
    QVERIFY(all[0].payable == decimal("77500"));
    QVERIFY(all[1].payable.isZero());
    // One search box covers several fields: these three queries find a supplier by something other
    // than its name.
    QCOMPARE(runTask(suppliers.search("33AAFFK")).front().name, "Kongu Agro Products");
    QCOMPARE(runTask(suppliers.search("+91960")).front().supplierCode, "SUP-0003");
    QCOMPARE(runTask(suppliers.search("sup-0005")).size(), std::size_t(1));

    const SupplierDetail salem = runTask(suppliers.getDetail("sup-salem-bran"));
    QVERIFY(!salem.active);
    QCOMPARE(salem.paymentTermsDays, 7);
    // One entry can carry both sides: 9800 bought less 2500 paid gives the 7300 still payable.
    const std::vector<SupplierLedgerEntry> netted = runTask(suppliers.getLedger("sup-tamil-minerals"));
    QCOMPARE(netted.size(), std::size_t(1));
    QVERIFY(netted[0].credit == decimal("9800") && netted[0].debit == decimal("2500"));
    QVERIFY(runTask(suppliers.getDetail("sup-tamil-minerals")).outstandingPayable == decimal("7300"));

    // A repeated idempotency key books the payment once.
    const RecordPaymentResult first =
        runTask(suppliers.recordPayment("sup-erode-mills", decimal("2500.5"), "BANK", "UTR 9", "key-1"));
    QVERIFY(!first.duplicate);
    QVERIFY(runTask(suppliers.recordPayment("sup-erode-mills", decimal("2500.5"), "BANK", "UTR 9", "key-1")).duplicate);
    // 77500 - 2500.5 = 74999.5; a second booking would have left 72499.
    QVERIFY(runTask(suppliers.getDetail("sup-erode-mills")).outstandingPayable == decimal("74999.5"));
    const std::vector<SupplierLedgerEntry> ledger = runTask(suppliers.getLedger("sup-erode-mills"));
    QCOMPARE(ledger.size(), std::size_t(4));
    QCOMPARE(ledger[0].documentType, "PAYMENT");  // newest first
    // The server builds this text from the method's label, "Bank Transfer" for BANK, and the
    // reference given.
    QCOMPARE(ledger[0].description, std::optional<QString>("Payment · Bank Transfer · UTR 9"));

    SupplierFields fields{"Namakkal Poultry Feeds", QStringLiteral("NPF"), std::nullopt, QStringLiteral("+919000000006"),
                          std::nullopt, 21};
    const SupplierDetail made = runTask(suppliers.create(fields));
    QCOMPARE(made.supplierCode, "SUP-0006");
    QCOMPARE(made.paymentTermsDays, 21);
    QVERIFY(made.outstandingPayable.isZero());
    // As with customers, update replaces the whole record, so the phone must be sent again to be
    // kept.
    fields.phone.reset();
    const SupplierDetail updated = runTask(suppliers.update(made.id, fields));
    QVERIFY(!updated.phone);  // left out of the body, so cleared
    QVERIFY(!runTask(suppliers.setActive(made.id, false)).active);

    // A payment of zero is refused, so nothing without an amount enters the ledger.
    const auto refused = apiErrorOf(suppliers.recordPayment(made.id, decimal("0"), "CASH", ""));
    QVERIFY(refused);
    QCOMPARE(refused->code(), "VALIDATION_ERROR");
    QCOMPARE(apiErrorOf(suppliers.getDetail("sup-99"))->statusCode(), 404);

    ShopClient cashier(started.url());
    QVERIFY(runTask(cashier.session.login("cashier", "Cashier@123")));
    // Paying suppliers is refused to a cashier, who may record receipts from customers.
    const auto forbidden = apiErrorOf(SupplierApi(cashier.api).recordPayment("sup-erode-mills", decimal("1"), "CASH", ""));
    QVERIFY(forbidden);
    QCOMPARE(forbidden->code(), "FORBIDDEN");
}

void DemoServerTest::locationAdministrationRoundTrip()
{
    Started started;
    ShopClient keeper(started.url());
    QVERIFY(runTask(keeper.session.login("storekeeper", "Store@123")));
    LocationAdminApi locations(keeper.api);

    // The administration list includes the two inactive locations; the list for selling leaves
    // them out.
    const std::vector<LocationDetail> all = runTask(locations.listAll());
    QCOMPARE(all.size(), std::size_t(4));
    QVERIFY(!all[2].active);
    QCOMPARE(all[3].type, "COLD_STORE");
    QVERIFY(!all[3].active);

    // The code is kept as typed, in lower case.
    const LocationDetail made = runTask(locations.create("qa", "Quarantine Bay", "QUARANTINE"));
    QCOMPARE(made.code, "qa");
    QVERIFY(made.active);
    // Codes that differ only in case count as the same, so "QA" clashes with "qa".
    QCOMPARE(apiErrorOf(locations.create("QA", "Again", "SHOP"))->code(), "CONFLICT");
    // COLD_STORE cannot be chosen for a new location, although the seeded one has that type and
    // may keep it, as the update below shows.
    QCOMPARE(apiErrorOf(locations.create("NEW", "New", "COLD_STORE"))->code(), "VALIDATION_ERROR");

    runTask(locations.update("loc-cold", "Cold Room", "COLD_STORE"));  // its own type kept
    runTask(locations.setActive("loc-cold", true));
    // update takes a name and a type but no code, so the code stays "qa".
    runTask(locations.update(made.id, "Quarantine Bay 2", "RETURN"));
    runTask(locations.setActive(made.id, false));
    const std::vector<LocationDetail> after = runTask(locations.listAll());
    // Changes do not move an entry: the cold store remains fourth and the new location fifth.
    QCOMPARE(after[3].name, "Cold Room");
    QCOMPARE(after[4].code, "qa");
    QCOMPARE(after[4].type, "RETURN");
    QVERIFY(!after[4].active);
    // The shop, the godown and the cold store just activated are on offer; the inactive transit
    // location and the quarantine bay are not.
    QCOMPARE(runTask(PosApi(keeper.api).listLocations()).size(), std::size_t(3));
}

void DemoServerTest::receiptRecordedTwiceWithOneKeyBooksOnce()
{
    Started started;
    ShopClient cashier(started.url());
    QVERIFY(runTask(cashier.session.login("cashier", "Cashier@123")));
    ReceiptApi receipts(cashier.api);
    CustomerApi customers(cashier.api);

    const ReceiptDraft draft{"cust-murugesan", decimal("450.5"), "CASH", {}};
    const RecordReceiptResult first = runTask(receipts.recordReceipt(draft, "key-1"));
    QVERIFY(!first.duplicate);
    const RecordReceiptResult again = runTask(receipts.recordReceipt(draft, "key-1"));
    // The repeat returns the same payment id and says that it is a duplicate.
    QVERIFY(again.duplicate);
    QCOMPARE(again.paymentId, first.paymentId);
    // 12450 - 450.5 = 11999.50, with the receipt taken off once.
    QCOMPARE(runTask(customers.getDetail("cust-murugesan")).outstandingBalance.toFixed(2), "11999.50");
    const std::vector<LedgerEntry> ledger = runTask(customers.getLedger("cust-murugesan"));
    // Two seeded entries and one new one; a second booking would make four.
    QCOMPARE(ledger.size(), std::size_t(3));
    QCOMPARE(ledger.front().documentType, "RECEIPT");
    QCOMPARE(ledger.front().documentId, first.paymentId);
    QCOMPARE(ledger.front().credit.toFixed(2), "450.50");

    const ManualPaymentDetail read = runTask(receipts.getPayment(first.paymentId));
    QCOMPARE(read.amount.toFixed(2), "450.50");
    // The name is that of the signed-in user; the draft does not carry one.
    QCOMPARE(read.createdByName, std::optional<QString>("Priya Ramesh"));
    // The draft's empty reference is read back as none.
    QVERIFY(!read.reference);
    // The server sets the time. A minute of difference in either direction allows for a slow run.
    QVERIFY(qAbs(read.receivedAt.secsTo(QDateTime::currentDateTime())) < 60);
    const ManualPaymentDetail seeded = runTask(receipts.getPayment("rcpt-seed-2"));
    QCOMPARE(seeded.method, "BANK");
    QCOMPARE(seeded.reference, std::optional<QString>("NEFT UTR 5521"));
    // A receipt may lack the name of its author, and the client has to read it all the same.
    QVERIFY(!seeded.createdByName);
    QVERIFY(runTask(receipts.getPayment("rcpt-seed-1")).createdByName);

    const auto unknown = apiErrorOf(receipts.getPayment("rcpt-99"));
    // The optional is tested first, so an unexpected success fails the check and does not
    // dereference an empty value.
    QVERIFY(unknown && unknown->statusCode() == 404);
    const auto zero = apiErrorOf(receipts.recordReceipt({"cust-ravi", decimal("0"), "CASH", {}}, "key-2"));
    QVERIFY(zero && zero->code() == "VALIDATION_ERROR");
}

void DemoServerTest::storeSettingsAndOlderCustomerTypes()
{
    Started started;
    ShopClient owner(started.url());
    QVERIFY(runTask(owner.session.login("owner", "Owner@123")));
    StoreSettingsApi settings(owner.api);

    StoreProfile profile = runTask(settings.getStoreProfile());
    QCOMPARE(profile.tradeName, std::optional<QString>("Sri Murugan Feeds"));
    QCOMPARE(profile.invoicePrefix, "SMF");
    QVERIFY(profile.logoDataUri && profile.logoDataUri->startsWith("data:image/png;base64,"));
    QVERIFY(!profile.receiptHeader);
    // One field is set and another cleared, so the round trip has to carry both kinds of change.
    profile.receiptFooter = "Pay by UPI to smf@bank";
    profile.tradeName.reset();
    const StoreProfile stored = runTask(settings.updateStoreProfile(profile));
    // Compares the whole profile, so fields that were not edited, such as the logo, must come back
    // unchanged too.
    QVERIFY(stored == profile);
    QVERIFY(runTask(settings.getStoreProfile()) == profile);

    // Before anything is saved, the server must give the same values as a default-constructed
    // NotificationPrefs, so the two sets of defaults have to be changed together.
    const NotificationPrefs defaults = runTask(settings.getNotificationPrefs());
    QVERIFY(defaults == NotificationPrefs());
    // Changes holds just the fields to alter; copyWith takes the others from the current
    // preferences.
    NotificationPrefs::Changes changes;
    changes.saleCompleted = true;
    changes.lowStock = false;
    const NotificationPrefs changed = defaults.copyWith(changes);
    QVERIFY(runTask(settings.updateNotificationPrefs(changed)) == changed);
    QVERIFY(runTask(settings.getNotificationPrefs()) == changed);

    ShopClient cashier(started.url());
    QVERIFY(runTask(cashier.session.login("cashier", "Cashier@123")));
    const auto forbidden = apiErrorOf(StoreSettingsApi(cashier.api).updateStoreProfile(profile));
    QVERIFY(forbidden && forbidden->code() == "FORBIDDEN");

    // Ravi owes with no limit; Kannan keeps a type from before the four codes when edited.
    CustomerApi customers(owner.api);
    const CustomerDetail ravi = runTask(customers.getDetail("cust-ravi"));
    // An existing debt above the limit is allowed; the limit is checked when a new credit sale is
    // made.
    QVERIFY(ravi.outstandingBalance > ravi.creditLimit);
    const CustomerDetail kannan = runTask(customers.getDetail("cust-kannan"));
    QCOMPARE(kannan.customerType, "RETAILER");
    // Sends the older type back unchanged, as an edit form would, and the server accepts it
    // because the customer already has it.
    runTask(customers.putCustomer("cust-kannan", {kannan.name, {}, kannan.phone, {}, {}, kannan.customerType}));
    QCOMPARE(runTask(customers.getDetail("cust-kannan")).customerType, "RETAILER");
    // The same type is refused for a customer who does not have it yet, so no new record can take
    // on an older type.
    const auto reclassified =
        apiErrorOf(customers.putCustomer("cust-ravi", {ravi.name, {}, ravi.phone, {}, {}, "RETAILER"}));
    QVERIFY(reclassified && reclassified->code() == "VALIDATION_ERROR");
}

// The guiless main is enough, since the tests need an event loop for the network and timers but no
// windows.
QTEST_GUILESS_MAIN(DemoServerTest)
#include "test_demo_server.moc"
