/*
 * Runs the assembled application root in a real widget and checks what the user ends up seeing:
 * login, shop shell, console shell, spinner or retry box, and the bars and dialogs for errors and
 * unsaved sales. Most tests put sessions in the key-value store and script the fake server's
 * replies, then start the app and let the event loop run until the session gate reaches the
 * expected state. Stored sessions and replies have to be in place before the start, because
 * restoring begins there. The local store's opening is tested without the app, on files in a
 * temporary folder.
 */
#include "core/async/detach.h"
#include "core/ui/dialog_answerer.h"
#include "core/errors/error_hooks.h"
#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/services/push_diagnostics.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/key_value_store_view.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "fake_api_server.h"
#include "features/auth/login_screen.h"
#include "features/platform/platform_shell.h"
#include "root/connectivity_sync_gate.h"
#include "root/default_api_base_url.h"
#include "root/local_store_opening.h"
#include "root/session_gate.h"
#include "root/shell/app_shell.h"
#include "root/trovel_app.h"
#include "run_task.h"
#include "shared/sales/sale_body.h"
#include "shared/sales/unsaved_sales.h"
#include "store_file_pages.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

using namespace trovel;
using namespace trovel::test;
using Shown = SessionGate::Shown;

namespace {

// Shop and console sessions refresh at separate paths, so a test can script and count each restore
// on its own.
const QString shopRefresh = QStringLiteral("/api/v1/auth/refresh");
const QString consoleRefresh = QStringLiteral("/api/v1/platform/auth/refresh");
const QString branding = QStringLiteral("/api/v1/branding");

// Connectivity notifications on demand.
class FakeConnectivity : public ConnectivityPlatform {
public:
    std::unique_ptr<ConnectivitySubscription> subscribe(Listener listener) override
    {
        // Only the latest listener is kept, and the returned subscription has no link to it.
        m_listener = std::move(listener);
        return std::make_unique<ConnectivitySubscription>();
    }
    // The listener runs inside this call, so a test can check direct effects as soon as it
    // returns. Before the app has subscribed, this does nothing.
    void notify(const QList<ConnectionKind>& kinds)
    {
        if (m_listener)
            m_listener(kinds);
    }

private:
    Listener m_listener;
};

// The tokens differ from those that storeShopSession puts in the store, while the tenant is the
// same.
Json shopGrant()
{
    return {{"tenant_id", "tenant-1"},
            {"access_token", "acc2"},
            {"refresh_token", "ref2"},
            {"display_name", "Meena"},
            {"permissions", Json::array({"pos.sell"})}};
}

Json consoleGrant() { return {{"access_token", "pa2"}, {"refresh_token", "pr2"}, {"display_name", "Asha"}}; }

// The whole root in a view, over in-memory stores, against the fake server (or another address).
struct Root {
    // Order matters: the secure storage and the local database refer to members above them, and
    // the app, declared last, refers to most of the others.
    FakeApiServer server;
    InMemoryKeyValueStore secureStore;
    SecureStorage secureStorage{secureStore};
    SessionHolder sessions;
    InMemoryLocalDatabase localDatabase{sessions};
    // To be set before start, which hands the app a reference to whatever this points to. The
    // replacement belongs to the test and has to outlive the app.
    LocalDatabase* store = &localDatabase;  // another store in its place, when a test sets one
    FakeConnectivity connectivity;
    QWidget view;
    std::unique_ptr<TrovelApp> app;

    Root()
    {
        server.listen();
        // Branding is requested even when no session is stored, so every test gets this reply
        // without asking for it.
        server.on("GET", branding, FakeReply::ok({{"app_name", nullptr}, {"app_tagline", nullptr}}));
        view.resize(1280, 800);
    }
    ~Root()
    {
        // The app goes first, while the stores, the server and the view it was given still exist.
        app.reset();
    }

    void storeShopSession()
    {
        secureStore.set("access_token", "acc");
        secureStore.set("refresh_token", "ref");
        secureStore.set("tenant_id", "tenant-1");
    }
    // The refresh token alone is enough for a console restore to be tried; the shop session is
    // stored with an access token and tenant as well.
    void storeConsoleSession() { secureStore.set("platform_refresh_token", "pr"); }

    // An empty address means the fake server. Each key-value view made by the lambda sits on the
    // same secureStore, so what one writes the others can read.
    void start(const QString& baseUrl = {})
    {
        PlatformPlugins platform;
        platform.connectivity = &connectivity;
        app = std::make_unique<TrovelApp>(
            baseUrl.isEmpty() ? server.baseUrl() : baseUrl, sessions, secureStorage, *store,
            [this] { return std::make_unique<KeyValueStoreView>(secureStore); }, platform, &view);
        view.show();
    }

    // Null when the current page is not the gate, for instance after a test has replaced the
    // route; settlesOn checks for that before asking what is shown.
    SessionGate* gate() const { return qobject_cast<SessionGate*>(app->navigator().current()); }

    // Lets replies arrive and scheduled rebuilds run.
    bool settlesOn(Shown shown, int timeoutMs = 5000)
    {
        // Events are processed while waiting, and the wait ends as soon as the state matches.
        // False means it was not reached within the timeout.
        return QTest::qWaitFor([&] { return gate() && gate()->shown() == shown; }, timeoutMs);
    }
};

}  // namespace

// Each private slot runs as a test of its own. A slot ending in _data fills the table for its
// namesake, which then runs once per row.
class TestRoot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The build that scripts/test makes is a default one: it must speak to production over TLS.
    void baseUrlIsFixedAtBuildTime() { QCOMPARE(defaultApiBaseUrl(), QStringLiteral("https://api.trovel.in")); }

    void withoutStoredSessionsTheLoginShowsAndOnlyBrandingIsAsked()
    {
        Root root;
        root.start();
        QVERIFY(root.settlesOn(Shown::login));
        QVERIFY(qobject_cast<LoginScreen*>(root.gate()->child()));
        QVERIFY(root.server.waitForRequests(1));
        // The first request has arrived by now; the extra time lets a stray refresh request show
        // up before the paths are checked.
        QTest::qWait(50);
        for (const RecordedRequest& request : root.server.requests())
            QCOMPARE(request.path, branding);
        // The login is a child inside the gate, not a second page on the navigator.
        QCOMPARE(root.app->navigator().depth(), 1);
    }

    void gateTable_data()
    {
        QTest::addColumn<int>("shopRefreshStatus");     // 0: no stored shop session
        QTest::addColumn<int>("consoleRefreshStatus");  // 0: no stored console session
        QTest::addColumn<int>("shown");
        QTest::newRow("shop accepted, no console") << 200 << 0 << int(Shown::appShell);
        QTest::newRow("shop refused, no console") << 401 << 0 << int(Shown::login);
        QTest::newRow("console accepted, no shop") << 0 << 200 << int(Shown::platformShell);
        // Both restores succeed here, so this row fixes the priority: the console shell is shown,
        // not the shop's.
        QTest::newRow("console accepted wins over shop accepted") << 200 << 200 << int(Shown::platformShell);
        QTest::newRow("console refused, shop accepted") << 200 << 401 << int(Shown::appShell);
    }
    void gateTable()
    {
        QFETCH(int, shopRefreshStatus);
        QFETCH(int, consoleRefreshStatus);
        QFETCH(int, shown);
        Root root;
        // A status of 0 leaves out both the session and the reply. The row 200, 401 stores both
        // sessions, grants the shop's refresh and refuses the console's, and expects the app
        // shell.
        if (shopRefreshStatus) {
            root.storeShopSession();
            root.server.on("POST", shopRefresh,
                           shopRefreshStatus == 200 ? FakeReply::ok(shopGrant())
                                                    : FakeReply::error(401, "REFRESH_REVOKED", "Expired"));
        }
        if (consoleRefreshStatus) {
            root.storeConsoleSession();
            root.server.on("POST", consoleRefresh,
                           consoleRefreshStatus == 200 ? FakeReply::ok(consoleGrant())
                                                       : FakeReply::error(401, "REFRESH_REVOKED", "Expired"));
        }
        root.start();
        QVERIFY(root.settlesOn(Shown(shown)));
        // The gate's state and the widget it really holds are checked separately, so a state that
        // changes without its page is caught.
        QWidget* child = root.gate()->child();
        switch (Shown(shown)) {
        case Shown::appShell: QVERIFY(qobject_cast<AppShell*>(child)); break;
        case Shown::platformShell: QVERIFY(qobject_cast<PlatformShell*>(child)); break;
        case Shown::login: QVERIFY(qobject_cast<LoginScreen*>(child)); break;
        // Spinner and failed restore are not outcomes of this table.
        default: QFAIL("unexpected");
        }
    }

    // The console shell waits for the shop restore, whatever its outcome.
    void spinnerWhileEitherRestoreRuns()
    {
        Root root;
        root.storeShopSession();
        root.storeConsoleSession();
        FakeReply held = FakeReply::error(401, "REFRESH_REVOKED", "Expired");
        // The server keeps this reply back until releaseHeld, which leaves the shop restore
        // running for as long as the test needs.
        held.hold = true;
        root.server.on("POST", shopRefresh, held);
        root.server.on("POST", consoleRefresh, FakeReply::ok(consoleGrant()));
        root.start();
        // Having counted the console's request, the test gives its reply 100 ms to be handled; the
        // spinner must still be there, since the shop's answer is outstanding.
        QVERIFY(QTest::qWaitFor([&] { return root.server.countOf("POST", consoleRefresh) == 1; }));
        QTest::qWait(100);
        QCOMPARE(root.gate()->shown(), Shown::spinner);
        root.server.releaseHeld();
        // The released reply refuses the shop, yet the console shell appears: the shop restore has
        // to finish, not succeed.
        QVERIFY(root.settlesOn(Shown::platformShell));
    }

    // A restore that cannot reach the server offers a retry instead of an endless spinner, and
    // is tried again when the connection returns.
    void unreachableRestoreOffersRetryAndRetriesOnConnection()
    {
        Root root;
        root.storeShopSession();
        // A dropped connection is not a refusal: a 401 leads to the login, while this keeps the
        // question open and leads to the retry box.
        root.server.on("POST", shopRefresh, FakeReply::closeConnection());
        root.start();
        QVERIFY(root.settlesOn(Shown::restoreFailed));
        // The server accepts from here on, before any notification. A wrong retry on "none" would
        // therefore succeed and change the page, which the check after the 100 ms wait would
        // catch.
        root.server.on("POST", shopRefresh, FakeReply::ok(shopGrant()));
        QVERIFY(root.gate()->child()->findChild<QWidget*>("restore_failed_box"));

        root.connectivity.notify({ConnectionKind::none});
        QTest::qWait(100);
        QCOMPARE(root.gate()->shown(), Shown::restoreFailed);

        root.connectivity.notify({ConnectionKind::mobile, ConnectionKind::wifi});
        QVERIFY(root.settlesOn(Shown::appShell));
    }

    void retryButtonRestoresAgain()
    {
        Root root;
        root.storeConsoleSession();
        root.server.on("POST", consoleRefresh, FakeReply::closeConnection());
        root.start();
        QVERIFY(root.settlesOn(Shown::restoreFailed));
        root.server.on("POST", consoleRefresh, FakeReply::ok(consoleGrant()));
        // Looked up by type alone, so the test relies on the retry button being the first push
        // button found in the box.
        auto* retry = root.gate()->child()->findChild<QPushButton*>();
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(root.settlesOn(Shown::platformShell));
    }

    void connectionKinds_data()
    {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<bool>("connected");
        QTest::newRow("nothing") << QList<ConnectionKind>{ConnectionKind::none} << false;
        QTest::newRow("empty list") << QList<ConnectionKind>{} << false;
        QTest::newRow("wifi alone") << QList<ConnectionKind>{ConnectionKind::wifi} << true;
        // One usable kind is enough, whatever stands beside it; an empty list counts as no
        // connection, just like "none" alone.
        QTest::newRow("wifi beside none") << QList<ConnectionKind>{ConnectionKind::none, ConnectionKind::wifi} << true;
        QTest::newRow("wired") << QList<ConnectionKind>{ConnectionKind::ethernet} << true;
    }
    void connectionKinds()
    {
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(bool, connected);
        QCOMPARE(ConnectivitySyncGate::anyConnection(kinds), connected);
    }

    // Connectivity keeps sending queued sales after the first route has been replaced.
    void syncRunsAfterTheGatesRouteIsReplaced()
    {
        Root root;
        root.storeShopSession();
        root.server.on("POST", shopRefresh, FakeReply::ok(shopGrant()));
        // With the quote answered by 503 the sale cannot go through. The test needs only the
        // request itself, as proof that sending was tried.
        root.server.on("POST", "/api/v1/pos/quote", FakeReply::error(503, "UNAVAILABLE", "Down", true));
        root.start();
        QVERIFY(root.settlesOn(Shown::appShell));
        // The sale is put straight into the store, without going through a sales screen.
        runTask(root.localDatabase.enqueueInvoice(
            "ctx-1", R"({"lines":[{"product_id":"p1","quantity":"1"}],"location_id":null,"tender_method":"CASH","customer_id":null})"));
        // From here gate() gives null. The connectivity gate is reached through the app instead,
        // and has to keep listening without the page.
        root.app->navigator().replace(new QWidget);
        QTest::qWait(10);
        // A spy records only what is emitted after it is made, so it comes before the
        // notification. The count is checked without a wait because the signal follows within the
        // same call.
        QSignalSpy connected(&root.app->connectivityGate(), &ConnectivitySyncGate::connectionAvailable);
        root.connectivity.notify({ConnectionKind::wifi});
        QCOMPARE(connected.count(), 1);
        QVERIFY(QTest::qWaitFor([&] { return root.server.countOf("POST", "/api/v1/pos/quote") == 1; }));
    }

    // A sale waiting unsaved is not left without a word: closing the window and signing out each
    // warn first and may be stepped back from. It is kept on this computer, so the next start of
    // the same shop offers it again, and no other shop's.
    void aSaleWaitingUnsavedWarnsAndWaitsForTheNextStart()
    {
        // The store is a file because the sale has to survive the destruction of the whole root;
        // the in-memory store would lose it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("trovel.sqlite"));
        // Held by pointer so that the test can end this run of the app and start another.
        auto root = std::make_unique<Root>();
        std::unique_ptr<SqliteLocalDatabase> sqlite = SqliteLocalDatabase::open(path, root->sessions);
        root->store = sqlite.get();
        root->storeShopSession();
        root->server.on("POST", shopRefresh, FakeReply::ok(shopGrant()));
        root->start();
        QVERIFY(root->settlesOn(Shown::appShell));
        AppServices& services = root->app->services();
        // The shop comes from the restored session, and the sale is held under it; the same value
        // is used to look the sale up after the restart.
        const StoreTenant shop = services.localDatabase().currentTenant();
        QCOMPARE(shop.id, QStringLiteral("tenant-1"));
        SaleBody body = SaleBody::charged(QStringLiteral("loc-1"), {{QStringLiteral("p1"), Decimal(2)}}, std::nullopt,
                                          {{QStringLiteral("CASH"), Decimal(236)}}, false);
        // A fixed id, so that the sale can be settled by it at the end.
        body.clientTransactionId = QStringLiteral("sale-waiting");
        const UnsavedSale waiting{body, QStringLiteral("1 item(s), CASH ₹236.00"), Decimal(200)};
        QVERIFY(runTask(services.unsavedSales().hold(shop, waiting)));

        QString warning;
        // Has to be called before the step that opens the dialog. The inner function runs later,
        // after this one has returned, so it keeps its own copy of the button's name, while the
        // warning text goes out by reference to be checked once the dialog is gone.
        const auto answer = [&warning](const QString& button) {
            DialogAnswerer::answerNext([&warning, button](QDialog& dialog) {
                QCOMPARE(dialog.objectName(), QStringLiteral("confirm_dialog"));
                warning = dialog.findChild<QLabel*>(QStringLiteral("confirm_message"))->text();
                // Every warning, on closing as on signing out, must also offer to leave the sale.
                QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("unsaved_sale_leave")));
                QVERIFY(clickButton(dialog, button));
            });
        };
        // Closing: warned, stepped back from, the window stays open.
        answer(QStringLiteral("Cancel"));
        root->view.close();
        // The warning may come up only after close has returned, so it is waited for; the window
        // must then still be visible.
        QTRY_VERIFY(!warning.isEmpty());
        QVERIFY2(warning.contains(QStringLiteral("1 item(s), CASH ₹236.00")), qPrintable(warning));
        QVERIFY2(warning.contains(QStringLiteral("offered again when this shop next signs in")), qPrintable(warning));
        QVERIFY(root->view.isVisible());

        // Signing out: warned, stepped back from, still signed in; then signed out on purpose.
        warning.clear();
        answer(QStringLiteral("Cancel"));
        runTask(services.routes().signOutToLogin(root->app->navigator().current()));
        QVERIFY(!warning.isEmpty());
        QVERIFY(!qobject_cast<LoginScreen*>(root->app->navigator().current()));
        // The same call again with the other answer: this time the login has to become the current
        // page.
        answer(QStringLiteral("Sign Out"));
        runTask(services.routes().signOutToLogin(root->app->navigator().current()));
        QTRY_VERIFY(qobject_cast<LoginScreen*>(root->app->navigator().current()));

        // Closing now, on purpose.
        answer(QStringLiteral("Close Anyway"));
        root->view.close();
        QTRY_VERIFY(!root->view.isVisible());

        // The next start of the same shop offers it again, as it was; another shop's does not.
        root.reset();
        sqlite.reset();
        root = std::make_unique<Root>();
        sqlite = SqliteLocalDatabase::open(path, root->sessions);
        root->store = sqlite.get();
        root->storeShopSession();
        root->server.on("POST", shopRefresh, FakeReply::ok(shopGrant()));
        root->start();
        QVERIFY(root->settlesOn(Shown::appShell));
        UnsavedSales& unsaved = root->app->services().unsavedSales();
        // Body and summary are compared with what was held, so a sale that comes back altered
        // fails as well as one that is missing.
        const std::optional<UnsavedSale> offered = runTask(unsaved.of(shop));
        QVERIFY(offered);
        QCOMPARE(offered->body, body);
        QCOMPARE(offered->summary, waiting.summary);
        // Held sales are looked up by shop: the file contains one, but not for this tenant.
        QVERIFY(!runTask(unsaved.of(StoreTenant{QStringLiteral("tenant-2")})));
        // Once settled, the sale no longer holds up closing. No dialog answer is prepared, and the
        // window has to be gone as soon as close returns.
        runTask(unsaved.settle(shop, body.clientTransactionId));
        root->view.close();
        QVERIFY(!root->view.isVisible());
    }

    void pushErrorIsShownAndCleared()
    {
        Root root;
        root.start();
        QVERIFY(!root.app->messages().current());
        // The gate is already up: a report shows at once.
        PushDiagnostics& push = root.app->services().pushDiagnostics();
        // The context and the error are joined as "FCM token: no service", and the bar is read
        // straight after the call, without waiting.
        push.report("FCM token", "no service");
        const MessageBar* bar = root.app->messages().current();
        QVERIFY(bar);
        QCOMPARE(bar->text, QStringLiteral("FCM token: no service"));
        QCOMPARE(bar->background, AppColors::pushError);
        QCOMPARE(bar->actionLabel, QStringLiteral("Dismiss"));
        QCOMPARE(bar->duration, std::chrono::milliseconds(20000));
        // Showing the report uses it up, so it is not left to be shown a second time.
        QVERIFY(!push.lastError());
    }

    void uncaughtErrorIsPrintedAndShown()
    {
        Root root;
        root.start();
        // Besides keeping the log quiet, this makes the test fail if the expected message never
        // comes; it has to be set before the error is raised.
        QTest::ignoreMessage(QtWarningMsg, "Uncaught error: boom\nstd::runtime_error");
        // The co_return is never reached, but it makes the lambda a coroutine, so the exception
        // ends up in the task instead of leaving the lambda directly. The bar is checked at once,
        // which needs the task to run up to the throw inside detach.
        detach([]() -> QCoro::Task<> {
            throw std::runtime_error("boom");
            co_return;
        }());
        const MessageBar* bar = root.app->messages().current();
        QVERIFY(bar);
        QCOMPARE(bar->text, QStringLiteral("Unexpected error: boom"));
        QCOMPARE(bar->background, AppColors::globalError);
        QCOMPARE(bar->duration, std::chrono::milliseconds(8000));
    }

    void toolkitCriticalIsShown()
    {
        Root root;
        root.start();
        // Messages logged by the toolkit reach the bar only through this hook, so it is installed
        // before the critical message is sent.
        installToolkitErrorHook();
        QTest::ignoreMessage(QtCriticalMsg, "painter broke");
        qCritical("painter broke");
        // Unlike after the detached task, the bar is waited for here, so it may also be put up
        // later from the event loop.
        QVERIFY(QTest::qWaitFor([&] { return root.app->messages().current() != nullptr; }));
        QCOMPARE(root.app->messages().current()->text, QStringLiteral("Unexpected error: painter broke"));
    }

    // The store of a newer build is refused, in the view in place of the shop and on the
    // console, naming the file, its version and the newer build needed, and it stays as it was;
    // a damaged store gives way to a fresh one, with a notice of the sales carried over and of
    // where the damaged file was kept.
    void openingTheLocalStoreTellsTheUser()
    {
        QTemporaryDir folder;
        SessionHolder sessions;
        // A session with a tenant and no tokens is enough, since this test talks to no server.
        sessions.begin(SessionTokens{QStringLiteral("tenant-1"), std::nullopt, std::nullopt});

        const QString newer = folder.filePath(QStringLiteral("newer.sqlite"));
        {
            // The inner block ends the life of the handle before the connection is removed by
            // name; Qt warns when a connection is removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer_build"));
            db.setDatabaseName(newer);
            QVERIFY(db.open());
            QSqlQuery(QStringLiteral("CREATE TABLE outbox (x)"), db);
            // The version is what marks the file as newer: 7 against the 1 that this build reads,
            // both of which the refusal names.
            QSqlQuery(QStringLiteral("PRAGMA user_version = 7"), db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer_build"));
        // Taken before the opening is tried and compared afterwards byte for byte. The folder
        // listing then shows that no copy or side file was left either.
        const QByteArray newerBytes = readFile(newer);
        LocalStoreOpening refused = openLocalStore(newer, sessions);
        QVERIFY(!refused.store);
        const QString refusal = QStringLiteral("The local store %1 was written by a newer build of Trovel (store "
                                               "version 7; this build reads version 1). A newer build of Trovel is "
                                               "needed to open it; the file was left as it is.")
                                    .arg(newer);
        QCOMPARE(refused.refusal, refusal);
        QWidget view;
        // The refusal has to reach the console in the same words as the label in the view.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(refusal));
        showLocalStoreRefusal(&view, refusal);
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("local_store_refusal"))->text(), refusal);
        QCOMPARE(readFile(newer), newerBytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"newer.sqlite"}));

        const QString damaged = folder.filePath(QStringLiteral("damaged.sqlite"));
        {
            // The store closes at the end of this block, so its contents are in the file before a
            // page is damaged.
            auto store = SqliteLocalDatabase::open(damaged, sessions);
            runTask(store->enqueueInvoice(QStringLiteral("sale-1"), QStringLiteral("{}")));
            runTask(store->enqueueInvoice(QStringLiteral("sale-2"), QStringLiteral("{}")));
            runTask(store->upsertProducts({{{"id", "p1"}, {"sku", "FEED-1"}, {"name", "Feed"}, {"active", 1}}}));
        }
        // Only the root page of the products table is hit. The two queued sales stay readable,
        // which is why the notice must say 2 carried over and 0 that could not be read.
        damagePage(damaged, rootPageOf(damaged, QStringLiteral("products")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be used")));
        LocalStoreOpening recovered = openLocalStore(damaged, sessions);
        QVERIFY(recovered.store);
        QVERIFY(recovered.refusal.isEmpty());
        // The path is escaped because its dots and separators mean something else in a pattern.
        // The capture takes the whole name of the kept file, ending in eight digits, a dash and
        // six digits, so that its existence can be checked.
        const QRegularExpression notice(
            QStringLiteral("^The local store was damaged and was kept as (%1\\.damaged-\\d{8}-\\d{6})\\. A new store "
                           "was started: 2 queued sale\\(s\\) carried over, 0 could not be read\\.$")
                .arg(QRegularExpression::escape(damaged)));
        const QRegularExpressionMatch match = notice.match(recovered.notice);
        QVERIFY2(match.hasMatch(), qPrintable(recovered.notice));
        QVERIFY(QFileInfo::exists(match.captured(1)));
        // Counted in the new store, so the sales were really moved and not just mentioned in the
        // notice.
        QCOMPARE(runTask(recovered.store->pendingInvoiceCount()), 2);
    }

    void errorBeforeTheAppIsBuiltShowsNoBar()
    {
        // No root is built in this test, and none may be left over from an earlier one. The error
        // must still be printed, and reporting it must not create a host for bars.
        QVERIFY(!MessageBarHost::root());
        QTest::ignoreMessage(QtWarningMsg, "Uncaught error: early\nstd::logic_error");
        reportUncaughtError(std::make_exception_ptr(std::logic_error("early")));
        QVERIFY(!MessageBarHost::root());
    }
};

// Supplies main with the application object that widgets need. The generated file is included
// below because the test class is declared in a source file, not a header.
QTEST_MAIN(TestRoot)
#include "test_root.moc"
