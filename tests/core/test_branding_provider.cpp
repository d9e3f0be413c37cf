/*
 * Checks that branding texts from the server replace the built-in ones only when the whole reply
 * can be read, and that any failure leaves them as they were. Each row of refresh serves one raw
 * reply, runs a single refresh, and compares the two texts, the number of changed signals and the
 * request that was sent. A last test covers how PushDiagnostics words and announces an error.
 */
#include "core/api/api_client.h"
#include "core/services/branding_provider.h"
#include "core/services/push_diagnostics.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "fake_api_server.h"
#include "run_task.h"

#include <QSignalSpy>
#include <QtTest>

using namespace trovel;
using namespace trovel::test;

class BrandingProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refresh_data();
    void refresh();
    void unreachableServerChangesNothing();
    void pushDiagnosticsReport();
};

void BrandingProviderTest::refresh_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tagline");
    QTest::addColumn<bool>("notified");

    const QString defaultName = "Trovel";
    const QString defaultTagline = "Multi-Tenant Retail & Wholesale POS";
    QTest::newRow("both texts") << 200 << QByteArray(R"({"app_name":"Murugan POS","app_tagline":"Feeds & more","logo_url":null})")
                                << "Murugan POS" << "Feeds & more" << true;
    QTest::newRow("no app_name keeps the name") << 200 << QByteArray(R"({"app_tagline":"Only tagline"})")
                                                << defaultName << "Only tagline" << true;
    // A readable reply notifies even when both texts end up equal to the defaults, so the signal
    // means "reply applied", not "text differs".
    QTest::newRow("nulls keep both") << 200 << QByteArray(R"({"app_name":null,"app_tagline":null})")
                                     << defaultName << defaultTagline << true;
    // One field of the wrong type rejects the reply as a whole: the valid tagline "Ignored" is not
    // taken over either.
    QTest::newRow("app_name a number") << 200 << QByteArray(R"({"app_name":7,"app_tagline":"Ignored"})")
                                       << defaultName << defaultTagline << false;
    // logo_url is checked as well, though no text depends on it; the number 1 there keeps "X" from
    // becoming the name.
    QTest::newRow("logo_url a number") << 200 << QByteArray(R"({"app_name":"X","logo_url":1})")
                                       << defaultName << defaultTagline << false;
    QTest::newRow("server error") << 500 << QByteArray(R"({"error":{"code":"INTERNAL"}})")
                                  << defaultName << defaultTagline << false;
}

void BrandingProviderTest::refresh()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(QString, tagline);
    QFETCH(bool, notified);

    FakeApiServer server;
    server.listen();
    server.on("GET", "/api/v1/branding", FakeReply::raw(status, body, "application/json"));
    InMemoryKeyValueStore store;
    SecureStorage storage(store);
    SessionHolder sessions;
    // A session with an access token is held on purpose. Without one, the missing Authorization
    // header checked at the end would prove nothing.
    sessions.begin(SessionTokens{QStringLiteral("t"), QStringLiteral("a"), std::nullopt});
    ApiClient api(server.baseUrl(), sessions, storage);
    BrandingProvider branding(api, storage);
    QSignalSpy changes(&branding, &BrandingProvider::changed);

    runTask(branding.refresh());

    QCOMPARE(branding.appName(), name);
    QCOMPARE(branding.appTagline(), tagline);
    QCOMPARE(changes.count(), notified ? 1 : 0);
    const RecordedRequest sent = server.requests().at(0);
    // The store starts empty, so refresh has to create the device id, save it and send that same
    // id in the query.
    QCOMPARE(sent.query, "device_uuid=" + store.values().value("device_uuid"));
    QVERIFY(!sent.hasHeader("Authorization"));
}

void BrandingProviderTest::unreachableServerChangesNothing()
{
    InMemoryKeyValueStore store;
    SecureStorage storage(store);
    SessionHolder sessions;
    ApiClient api(FakeApiServer::refusingBaseUrl(), sessions, storage);
    BrandingProvider branding(api, storage);
    QSignalSpy changes(&branding, &BrandingProvider::changed);

    // Must return normally: unlike login, refresh does not pass a transport failure on to its
    // caller.
    runTask(branding.refresh());

    QCOMPARE(branding.appName(), "Trovel");
    QCOMPARE(changes.count(), 0);
    // The id is made before the request goes out, so it is kept even though the request fails.
    QVERIFY(store.contains("device_uuid"));
}

void BrandingProviderTest::pushDiagnosticsReport()
{
    PushDiagnostics diagnostics;
    QSignalSpy changes(&diagnostics, &PushDiagnostics::lastErrorChanged);
    QCOMPARE(diagnostics.lastError(), std::nullopt);
    // Source and detail are joined with a colon and a space, and one report gives one signal.
    diagnostics.report("FCM token", "no service");
    QCOMPARE(diagnostics.lastError(), std::optional<QString>("FCM token: no service"));
    QCOMPARE(changes.count(), 1);
}

QTEST_GUILESS_MAIN(BrandingProviderTest)
#include "test_branding_provider.moc"
