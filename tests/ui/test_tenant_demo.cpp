/*
 * Runs the platform console and a shop client against one in-process demo server, so what the
 * console writes is checked through what the server then answers. A ConsoleOnDemo built at the
 * start of each test starts the server, signs the console in and provides a window for screens.
 * Tests call PlatformApi through runTask, which hands back the finished result, or drive real
 * widgets and wait with QTRY macros. Where a shop takes part it gets its own session and storage,
 * so the two sides share nothing but the server.
 */
#include "core/services/branding_provider.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/api/api_client.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "demo_server.h"
#include "demo_shop_client.h"
#include "features/auth/pair_device_screen.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/tenant_devices_tab.h"
#include "features/platform/tenant_users_tab.h"
#include "run_task.h"
#include "test_app.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace trovel;
using namespace trovel::test;

namespace {

// The tests lean on the state the demo server starts with: delta has 45 payments and over 2000
// users, kaveri is past due and nilgiri has no subscription. Changing that data means changing the
// numbers below.
const QString deltaId = QStringLiteral("tenant-delta-wholesale");
const QString muruganId = QStringLiteral("tenant-sri-murugan");
const QString nilgiriId = QStringLiteral("tenant-nilgiri-dairy");
const QString kaveriId = QStringLiteral("tenant-kaveri-agro");

// The demo server with the console signed in and a window for the screens.
struct ConsoleOnDemo {
    // Members are destroyed in reverse order, so the window and its screens go first, then the
    // services they use, then the server. Keep this order.
    demo::DemoServer server;
    std::unique_ptr<TestServices> services;
    TestWindow window;

    ConsoleOnDemo()
    {
        // A zero from listen() means failure. qFatal ends the whole run, because no test here can
        // work without the server.
        if (server.listen() == 0)
            qFatal("the demo server cannot listen on loopback");
        // Created here and not in an initializer, because the base URL is read after the server
        // has started listening.
        services = std::make_unique<TestServices>(server.baseUrl());
        runTask(console().login("superadmin", "Admin@123"));
        // An empty root page gives the pushed screens something to stand on and to return to.
        window.navigator().pushAndRemoveAll(new QWidget);
    }
    // This body runs before the members are destroyed, so widgets waiting on deleteLater go while
    // the services and server still exist.
    ~ConsoleOnDemo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    PlatformApiClient& console() { return (*services)->platformApiClient(); }
};

// The owner's username is the one part that varies. The password is repeated literally in the
// sign-in below, so the two must change together.
NewTenant newTenant(const QString& owner)
{
    NewTenant tenant;
    tenant.legalName = QStringLiteral("Arasu Feeds");
    tenant.addressLine1 = QStringLiteral("3 Market Road");
    tenant.city = QStringLiteral("Salem");
    tenant.stateCode = QStringLiteral("TN");
    tenant.planCode = QStringLiteral("BASIC");
    tenant.ownerUsername = owner;
    tenant.ownerPassword = QStringLiteral("Arasu@123");
    tenant.ownerName = QStringLiteral("Arasu");
    return tenant;
}

}  // namespace

class TenantDemoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // An answer left queued by a failed test would otherwise be given to the next test's dialog.
    void cleanup() { clearDialogAnswers(); }

    void billingPagesPaymentsOnceAndChangesPlans()
    {
        ConsoleOnDemo demo;
        PlatformApi api(demo.console());
        // A tenant without a subscription gives an empty optional, not an error.
        QVERIFY(!runTask(api.getTenantSubscription(nilgiriId)));
        const std::optional<TenantSubscription> pastDue = runTask(api.getTenantSubscription(kaveriId));
        QCOMPARE(pastDue->status, "PAST_DUE");
        QVERIFY(pastDue->pastDueSince);

        // The total counts the whole history whatever the offset: starting at 40 of 45 leaves 5
        // items on the page.
        QCOMPARE(runTask(api.listBillingHistory(deltaId, 0)).total, 45);
        QCOMPARE(runTask(api.listBillingHistory(deltaId, 40)).items.size(), 5u);

        const SubscriptionPaymentDraft payment{*Decimal::parse(QStringLiteral("1200.5")), "UPI", QString("UTR-1"), std::nullopt};
        // The key decides what counts as a repeat, not the content. The second key-1 call is
        // reported as a duplicate and adds nothing, while the same payment under key-2 is new, so
        // 45 becomes 47.
        QVERIFY(!runTask(api.recordSubscriptionPayment(deltaId, payment, "key-1")).duplicate);
        QVERIFY(runTask(api.recordSubscriptionPayment(deltaId, payment, "key-1")).duplicate);
        QVERIFY(!runTask(api.recordSubscriptionPayment(deltaId, payment, "key-2")).duplicate);
        const ListWithTotal<SubscriptionPayment> history = runTask(api.listBillingHistory(deltaId, 0));
        QCOMPARE(history.total, 47);
        QCOMPARE(history.items.front().amount.toPlainString(), "1200.5");

        // The current inactive plan may stay; another tenant cannot take it.
        runTask(api.setTenantSubscriptionPlan(muruganId, "plan-legacy", QDate(2025, 6, 5)));
        const std::optional<TenantSubscription> kept = runTask(api.getTenantSubscription(muruganId));
        // The period runs one calendar month from the given start, 5 June to 5 July, not a fixed
        // number of days.
        QCOMPARE(kept->currentPeriodStart.date(), QDate(2025, 6, 5));
        QCOMPARE(kept->currentPeriodEnd.date(), QDate(2025, 7, 5));
        QCOMPARE(apiErrorOf(api.setTenantSubscriptionPlan(nilgiriId, "plan-legacy", std::nullopt))->statusCode(), 400);
        // Setting a plan also gives a subscription to a tenant that had none, and it records no
        // payment, so the history stays at 0.
        runTask(api.setTenantSubscriptionPlan(nilgiriId, "plan-basic", std::nullopt));
        QCOMPARE(runTask(api.getTenantSubscription(nilgiriId))->planCode, "BASIC");
        QCOMPARE(runTask(api.listBillingHistory(nilgiriId, 0)).total, 0);
    }

    void aRepeatedCreateMakesOneTenantWhoseOwnerSignsIn()
    {
        ConsoleOnDemo demo;
        PlatformApi api(demo.console());
        // Counted beforehand so the check does not depend on how many tenants the demo data holds.
        const std::size_t before = runTask(api.listTenants()).size();
        const QString first = runTask(api.createTenant(newTenant("arasu"), "key-arasu"));
        const QString again = runTask(api.createTenant(newTenant("arasu"), "key-arasu"));
        QCOMPARE(again, first);
        QCOMPARE(runTask(api.listTenants()).size(), before + 1);
        const TenantDetail made = runTask(api.getTenant(first));
        QCOMPARE(made.userCount, 1);
        QCOMPARE(made.planCode, "BASIC");

        InMemoryKeyValueStore store;
        // The shop signs in through its own storage and session holder, apart from the console's.
        // These are declared before the client and session that refer to them, so they outlive
        // both.
        SecureStorage storage(store);
        SessionHolder sessions;
        ApiClient shop(demo.server.baseUrl(), sessions, storage);
        AuthSession session(shop, storage);
        QVERIFY(runTask(session.login("arasu", "Arasu@123")));
        QVERIFY(session.hasPermission("tenant.admin"));
        QVERIFY(session.hasPermission("user.manage"));
    }

    void aSuspendedTenantsUsersAreRefusedAtSignIn()
    {
        ConsoleOnDemo demo;
        runTask(PlatformApi(demo.console()).setTenantStatus(muruganId, "SUSPENDED", "key-suspend"));
        InMemoryKeyValueStore store;
        SecureStorage storage(store);
        SessionHolder sessions;
        ApiClient shop(demo.server.baseUrl(), sessions, storage);
        AuthSession session(shop, storage);
        // A refused sign-in gives false instead of throwing, and the server's reason is left in
        // lastError().
        QVERIFY(!runTask(session.login("owner", "Owner@123")));
        QCOMPARE(session.lastError(), std::optional<QString>("This shop's account is suspended"));
    }

    void aBigTenantListsItsFirstFiftyUsers()
    {
        ConsoleOnDemo demo;
        auto* tab = new TenantUsersTab(**demo.services, deltaId);
        demo.window.navigator().push(tab);
        QTRY_VERIFY(!tab->isLoading());
        QCOMPARE(tab->users().size(), std::size_t(50));
        const ListWithTotal<PlatformTenantUser> page =
            runTask(PlatformApi(demo.console()).listTenantUsers(deltaId, QString()));
        // The tab held 50 users while the server counts more than 2000, so the 50 is a page limit
        // and not the size of the tenant.
        QVERIFY(page.total > 2000);
    }

    void aCodeFromTheConsoleRegistersAShopDeviceThatShowsTheWhitelabel()
    {
        ConsoleOnDemo demo;
        PlatformApi api(demo.console());
        TenantBranding branding{QStringLiteral("Delta POS"), QString(), QStringLiteral("#1D4ED8")};
        runTask(api.setTenantBranding(deltaId, branding));

        auto* devices = new TenantDevicesTab(**demo.services, deltaId);
        demo.window.navigator().push(devices);
        QTRY_VERIFY(!devices->isLoading() && !devices->devices().empty());
        QString code;
        // The answer is queued before the click that opens the dialog. It writes to the local
        // variable code, so the test must not leave this scope before the answer has run; the wait
        // after the click sees to that.
        DialogAnswerer::answerNext([&code](QDialog& dialog) {
            QTRY_VERIFY(!dialog.findChild<QLabel*>("platform_pairing_code_text")->text().isEmpty());
            code = dialog.findChild<QLabel*>("platform_pairing_code_text")->text();
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_pairing_code_close"), Qt::LeftButton);
        });
        QTest::mouseClick(devices->findChild<QPushButton*>("platform_generate_pairing_code_fab"), Qt::LeftButton);
        QTRY_VERIFY(!code.isEmpty());

        // The new counter: its own installation, registering through the shop's pairing screen.
        TestServices counter(demo.server.baseUrl());
        auto* pair = new PairDeviceScreen(*counter);
        demo.window.navigator().push(pair);
        QTest::keyClicks(pair->findChild<QLineEdit*>("pairing_code_field"), code);
        pair->findChild<QLineEdit*>("device_name_field")->setText("Delta Counter 2");
        QTest::mouseClick(pair->findChild<QPushButton*>("register_device_button"), Qt::LeftButton);
        // The screen can be deleted once registration closes it, so it is watched through a
        // QPointer, which turns null instead of dangling.
        const QPointer<PairDeviceScreen> registering(pair);
        QTRY_VERIFY(!Navigator::stillOpen(registering));

        const ListWithTotal<PlatformDevice> listed = runTask(api.listTenantDevices(deltaId, "Counter 2"));
        QCOMPARE(listed.items.size(), std::size_t(1));
        QCOMPARE(listed.items.front().status, "ACTIVE");
        // The counter reads the name from the server here, so the check shows the console's
        // branding reaching a separate installation.
        runTask(counter->brandingProvider().refresh());
        QCOMPARE(counter->brandingProvider().appName(), "Delta POS");
    }
};

QTEST_MAIN(TenantDemoTest)
#include "test_tenant_demo.moc"
