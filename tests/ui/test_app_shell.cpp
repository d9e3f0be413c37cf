/*
 * Runs the application's shell in a window against a fake HTTP server and checks its tabs, the
 * navigation it picks for a width, the pending sale count, the user card, logout and the routes
 * opened over it. A Fixture starts the server, builds the services over a database whose count can
 * fail, and logs in, so the permissions in the login reply decide what the shell offers. Sales and
 * server replies meant for the first display are set up before open(), because opening the shell
 * starts its reads. Widgets are looked up by object name inside the shell, pushed routes through
 * the window, and results that come over the event loop are awaited with the QTRY macros.
 */
#include "core/local/in_memory_local_database.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/elided_label.h"
#include "fake_api_server.h"
#include "features/auth/login_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/dashboard/home_dashboard_screen.h"
#include "features/pos/product_search_screen.h"
#include "features/products/location_screen.h"
#include "features/reports/reports_screen.h"
#include "features/reports/stock_management_screen.h"
#include "features/stockcount/stock_count_history_screen.h"
#include "features/supplier/supplier_list_screen.h"
#include "features/sync/outbox_screen.h"
#include "root/root_services.h"
#include "root/shell/app_shell.h"
#include "run_task.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <stdexcept>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString loginPath = QStringLiteral("/api/v1/auth/login");

// Used for the screenshots, so that what depends on a permission is in the picture.
const QStringList everyPermission{"cash.eod_close", "contra.approve", "credit.configure", "device.manage",
                                  "grn.post",       "pos.sell",       "product.manage",   "report.view",
                                  "return.create",  "stock.count",    "supplier.manage",  "tenant.admin",
                                  "user.manage"};

// A store whose pending count read can be made to fail.
class FlakyCountDatabase : public InMemoryLocalDatabase {
public:
    using InMemoryLocalDatabase::InMemoryLocalDatabase;
    // Looked at on each call, so a test can switch it while the shell is open. Queueing sales and
    // marking them synced go on working while it is true.
    bool failCount = false;

    using InMemoryLocalDatabase::pendingInvoiceCount;
    // Declaring this override would hide the base's other functions of the same name, which is why
    // the using line above brings them back in.
    QCoro::Task<int> pendingInvoiceCount(StoreTenant tenant) override
    {
        // The co_return below makes this a coroutine, so the exception is kept in the task and
        // comes out where the task is awaited, as a failing read would, and not at the call
        // itself.
        if (failCount)
            throw std::runtime_error("the outbox cannot be read");
        // Qualified with the base's name, otherwise the function would call itself without end.
        co_return co_await InMemoryLocalDatabase::pendingInvoiceCount(std::move(tenant));
    }
};

// A logged-in shop session in a window, the shell not yet opened. The display name is left out
// of the login reply when none is given.
struct Fixture {
    // The order of these members matters. The database is built from sessions, so it stands after
    // it, and destruction runs in reverse: the window goes before the services, and the services
    // before the database, the sessions and the server they were given.
    FakeApiServer server;
    SessionHolder sessions;
    FlakyCountDatabase database{sessions};
    std::unique_ptr<TestServices> services;
    TestWindow window;
    // Null until open(), and not reset when another route replaces the shell, as a logout does.
    // find(), click() and chipText() go through it, so they may be used only between those two
    // moments.
    AppShell* shell = nullptr;

    // The login is a real one against the fake server's reply, so the session gets its permissions
    // and display name on the same path as in use. The shell is left to open(), which gives a test
    // room to queue sales or change replies first.
    explicit Fixture(const QStringList& permissions, std::optional<QString> displayName = QStringLiteral("Meena"),
                     QSize size = {1300, 800})
        : window(size)
    {
        server.listen();
        services = std::make_unique<TestServices>(server.baseUrl());
        // The same services, over a store whose count read the tests can break.
        services->services = std::make_unique<RootServices>(
            server.baseUrl(), sessions, services->secureStorage, database,
            [] { return std::make_unique<InMemoryKeyValueStore>(); });
        Json reply{{"tenant_id", "tenant-9"}, {"access_token", "acc"}, {"refresh_token", "ref"}};
        // Made an array at once, so that an empty permission list is still sent as a list.
        Json codes = Json::array();
        for (const QString& code : permissions)
            codes.push_back(code.toStdString());
        reply["permissions"] = codes;
        // No value leaves the key out, while an empty string is sent as it is. The user card tells
        // the two apart: "Staff" for the first, an empty name for the second.
        if (displayName)
            reply["display_name"] = displayName->toStdString();
        server.on("POST", loginPath, FakeReply::ok(reply));
        // A QVERIFY would only return from the constructor and let the test run on without a
        // session, so a failed login ends the whole program.
        if (!runTask(session().login("ravi", "secret")))
            qFatal("the test login failed");
    }

    AuthSession& session() { return services->services->authSession(); }

    // Makes the shell the window's only route, at depth 1. The single round of events lets the
    // first layout happen, but the count and the branding may take more rounds, so tests wait for
    // those themselves.
    AppShell& open(int initialIndex = 0)
    {
        shell = new AppShell(**services, initialIndex);
        window.navigator().pushAndRemoveAll(shell);
        QCoreApplication::processEvents();
        return *shell;
    }

    // The ids start at sale-0 in each call, so a later call with a greater count adds only the
    // difference: queueSales(2) and then queueSales(4) leave 4 sales pending, not 6.
    void queueSales(int count)
    {
        for (int i = 0; i < count; ++i)
            runTask(database.enqueueInvoice(QStringLiteral("sale-%1").arg(i), QStringLiteral("{}")));
    }

    // Searches the whole tree under the shell, hidden widgets included. A null name, written {},
    // matches any object of type T. Routes pushed over the shell are not found here; ask the
    // window or its navigator for them.
    template <class T = QWidget>
    T* find(const QString& name) const
    {
        return shell->findChild<T*>(name);
    }

    // Sends a real mouse click, so a disabled button does not react. When the button is missing,
    // QVERIFY2 records the failure but returns only from this helper, and the calling test goes
    // on.
    void click(const QString& name)
    {
        auto* target = find<QAbstractButton>(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(target, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // An empty string stands for a missing chip, so a test can poll this with QTRY_COMPARE before
    // the chip has been built.
    QString chipText() const
    {
        auto* chip = find<QLabel>("outbox_pending_chip");
        return chip ? chip->text() : QString();
    }
};

QStringList labelsOf(const AppShell& shell)
{
    QStringList labels;
    for (const ShellTab& tab : shell.tabs())
        labels << tab.label;
    return labels;
}

}  // namespace

// Each test builds its own Fixture, so no login, queued sale or server reply carries over from one
// to the next.
class AppShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Applied once before the first test, so the sizes and text widths measured below are those of
    // the themed widgets.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // reportsAt is the index of the Reports tab, or -1 where there is none. Suppliers stands
    // before Reports, so with both permissions the order is Home 0, Counter 1, Customers 2,
    // Suppliers 3, Reports 4, while without Suppliers the Reports tab moves up to 3.
    void tabsFollowThePermissions_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("reportsAt");
        const QStringList base{"Home", "Counter", "Customers"};
        QTest::newRow("neither") << QStringList{"pos.sell"} << base << -1;
        QTest::newRow("suppliers only") << QStringList{"supplier.manage"} << base + QStringList{"Suppliers"} << -1;
        QTest::newRow("reports only") << QStringList{"report.view"} << base + QStringList{"Reports"} << 3;
        QTest::newRow("both") << QStringList{"report.view", "supplier.manage"}
                              << base + QStringList{"Suppliers", "Reports"} << 4;
    }

    void tabsFollowThePermissions()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, labels);
        QFETCH(int, reportsAt);
        Fixture f(permissions);
        AppShell& shell = f.open();

        QCOMPARE(labelsOf(shell), labels);
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(f.find<QAbstractButton>(QStringLiteral("shell_tab_%1").arg(i))->text(), labels[i]);
        // One index past the last label, for example shell_tab_3 when three labels are expected:
        // no button may exist there.
        QVERIFY(!f.find(QStringLiteral("shell_tab_%1").arg(labels.size())));

        // The tile on the dashboard hangs on the same permission as the tab, and has to find the
        // tab at 3 or at 4, depending on whether Suppliers is there.
        auto* reportsTile = f.find<QAbstractButton>("open_reports_tile");
        QCOMPARE(reportsTile != nullptr, reportsAt >= 0);
        if (reportsTile) {
            QTest::mouseClick(reportsTile, Qt::LeftButton);
            QCOMPARE(shell.currentIndex(), reportsAt);
            QVERIFY(qobject_cast<ReportsScreen*>(shell.shownScreen()));
            QVERIFY(f.find<QAbstractButton>(QStringLiteral("shell_tab_%1").arg(reportsAt))->isChecked());
        }
        // The dashboard kept across that rebuild still opens the counter.
        f.click("shell_tab_0");
        f.click("open_counter_tile");
        QCOMPARE(shell.currentIndex(), 1);
        QVERIFY(qobject_cast<ProductSearchScreen*>(shell.shownScreen()));
        // In both rows that have this permission, Suppliers comes directly after the three basic
        // tabs, at index 3.
        if (permissions.contains("supplier.manage")) {
            f.click("shell_tab_3");
            QVERIFY(qobject_cast<SupplierListScreen*>(shell.shownScreen()));
        }
    }

    // The home's "Locations" tile is there for product.manage alone and opens the location screen.
    void locationsTileFollowsProductManage()
    {
        // Both values are run, so a tile shown to everybody fails just as a missing one does.
        for (const bool manage : {false, true}) {
            Fixture f(manage ? QStringList{"pos.sell", "product.manage"} : QStringList{"pos.sell"});
            f.open();
            auto* tile = f.find<QAbstractButton>("open_locations_tile");
            QCOMPARE(tile != nullptr, manage);
            if (tile) {
                // The screen is pushed as a route over the shell and is no tab of it, so it is
                // looked for in the navigator.
                QTest::mouseClick(tile, Qt::LeftButton);
                QTRY_VERIFY(qobject_cast<LocationScreen*>(f.window.navigator().current()));
            }
        }
    }

    // "Stock Counts" is there for stock.count; "Stock Management" for every user.
    void stockTilesFollowTheirPermissions()
    {
        for (const bool counts : {false, true}) {
            Fixture f(counts ? QStringList{"pos.sell", "stock.count"} : QStringList{"pos.sell"});
            f.open();
            auto* tile = f.find<QAbstractButton>("open_stock_counts_tile");
            QCOMPARE(tile != nullptr, counts);
            if (tile) {
                QTest::mouseClick(tile, Qt::LeftButton);
                QTRY_VERIFY(qobject_cast<StockCountHistoryScreen*>(f.window.navigator().current()));
                // Back to the shell, so that the next tile can be clicked there.
                f.window.navigator().pop();
            }
            // Outside the condition on purpose: this tile has to work with and without
            // stock.count.
            QTest::mouseClick(f.find<QAbstractButton>("open_stock_management_tile"), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<StockManagementScreen*>(f.window.navigator().current()));
        }
    }

    // This user has three tabs, so index 3 points past the last. currentIndex() keeps the 3 that
    // was asked for, while shownIndex() falls back to 0, and the screen and the checked button
    // follow the shown index.
    void selectionPastTheEndShowsTheFirstTab()
    {
        Fixture f({"pos.sell"});
        AppShell& shell = f.open(3);
        QCOMPARE(shell.currentIndex(), 3);
        QCOMPARE(shell.shownIndex(), 0);
        QVERIFY(qobject_cast<HomeDashboardScreen*>(shell.shownScreen()));
        QVERIFY(f.find<QAbstractButton>("shell_tab_0")->isChecked());
    }

    // Each limit is tried from both sides: 1100 is the first width with the sidebar and 1099 the
    // last with the rail, 768 is the last step down that keeps the rail and 767 the first with the
    // bottom bar.
    void layoutFollowsTheShellsOwnWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("navigation");
        QTest::newRow("1100 desktop") << 1100 << "shell_sidebar";
        QTest::newRow("1099 tablet") << 1099 << "shell_rail";
        QTest::newRow("768 tablet") << 768 << "shell_rail";
        QTest::newRow("767 mobile") << 767 << "shell_bottom_bar";
    }

    void layoutFollowsTheShellsOwnWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, navigation);
        // Opened wide, then resized: the layout is chosen again.
        Fixture f({"report.view"}, QStringLiteral("Meena"), {1300, 800});
        AppShell& shell = f.open();
        QVERIFY(f.find("shell_sidebar"));
        f.window.resize({width, 800});
        // The shell fills the window, so the width it decides by is really the one in the row.
        QCOMPARE(shell.width(), width);

        // find() would return a hidden widget too, so this demands that the two other kinds of
        // navigation do not exist at all.
        for (const QString name : {"shell_sidebar", "shell_rail", "shell_bottom_bar"})
            QCOMPARE(f.find(name) != nullptr, name == navigation);
        QWidget* nav = f.find(navigation);
        QWidget* tabArea = f.find("shell_tab_area");
        QCOMPARE(f.find<QAbstractButton>("shell_tab_3")->text(), QStringLiteral("Reports"));
        if (navigation == "shell_bottom_bar") {
            QCOMPARE(nav->height(), 64);
            // For an integer rectangle, bottom() is y + height - 1. In a shell 800 high the 64
            // pixel bar starts at 736 and ends at 799, and the tab area has to end above 736.
            QCOMPARE(nav->geometry().bottom(), shell.height() - 1);
            QVERIFY(tabArea->geometry().bottom() < nav->y());
            QVERIFY(!f.find("shell_divider"));
        } else {
            if (navigation == "shell_sidebar")
                QCOMPARE(nav->width(), 260);
            QWidget* divider = f.find("shell_divider");
            // One pixel wide and directly after the navigation: beside the 260 wide sidebar it
            // stands at x 260, and the tab area starts at 261.
            QCOMPARE(divider->geometry(), QRect(nav->width(), 0, 1, shell.height()));
            // Read from the drawn picture, so this checks the colour that is painted and not just
            // one that was set.
            QCOMPARE(divider->grab().toImage().pixelColor(0, 10), QColor::fromRgba(0xFFE2E8F0));
            QCOMPARE(tabArea->x(), nav->width() + 1);
        }
        // The outbox and logout entries exist in the sidebar layout alone. Tests that click them
        // therefore keep the default width of 1300.
        QCOMPARE(f.find("outbox_entry") != nullptr, navigation == "shell_sidebar");
        QCOMPARE(f.find("logout_entry") != nullptr, navigation == "shell_sidebar");
    }

    void visitedTabsKeepTheirScreens()
    {
        Fixture f({"pos.sell"});
        AppShell& shell = f.open();
        // Only the home screen exists after opening; the others are made when their tab is first
        // selected.
        QVERIFY(f.find<HomeDashboardScreen>({}));
        QVERIFY(!f.find<ProductSearchScreen>({}));
        QVERIFY(!f.find<CustomerListScreen>({}));

        f.click("shell_tab_1");
        // Kept to prove later that the very same object comes back, and not a new screen of the
        // same type.
        auto* counter = qobject_cast<ProductSearchScreen*>(shell.shownScreen());
        QVERIFY(counter);
        f.click("shell_tab_2");
        QVERIFY(qobject_cast<CustomerListScreen*>(shell.shownScreen()));
        f.window.resize({700, 800});  // another layout around the same screens
        f.click("shell_tab_1");
        QCOMPARE(shell.shownScreen(), counter);
        QCoreApplication::processEvents();
        // Exactly one of each after the resize, so the new layout took over the existing screens
        // and made no second set.
        QCOMPARE(shell.findChildren<ProductSearchScreen*>().size(), 1);
        QCOMPARE(shell.findChildren<HomeDashboardScreen*>().size(), 1);
    }

    void pendingCountShowsInTheSidebar()
    {
        Fixture f({"pos.sell"});
        f.queueSales(3);
        AppShell& shell = f.open();
        QTRY_COMPARE(shell.pendingCount(), 3);
        // The badge and the chip show a count above zero, the synced icon stands for zero, and
        // they exclude each other.
        QCOMPARE(f.find<QLabel>("outbox_badge")->text(), QStringLiteral("3"));
        QCOMPARE(f.chipText(), QStringLiteral("3 pending"));
        QVERIFY(!f.find("outbox_synced_icon"));
        auto* label = f.find<ElidedLabel>("outbox_label");
        // shownText() is the text after cutting, so being equal to text() means that nothing was
        // cut.
        QCOMPARE(label->shownText(), label->text());  // the chip leaves the label its room

        // Every tab selection reads the count again, also of the tab already shown.
        for (int i = 0; i < 3; ++i)
            runTask(f.database.markInvoiceSynced(QStringLiteral("sale-%1").arg(i), QStringLiteral("INV-%1").arg(i)));
        f.click("shell_tab_0");
        // Zero is shown by the icon alone. The badge and the chip are gone and do not stay behind
        // with a "0".
        QTRY_COMPARE(shell.pendingCount(), 0);
        QVERIFY(f.find("outbox_synced_icon"));
        QVERIFY(!f.find("outbox_badge"));
        QVERIFY(!f.find("outbox_pending_chip"));
    }

    void failedCountReadKeepsTheLastCount()
    {
        Fixture f({"pos.sell"});
        f.queueSales(2);
        AppShell& shell = f.open();
        QTRY_COMPARE(f.chipText(), QStringLiteral("2 pending"));

        // From here the store can hold four sales while each read of the count fails, so a 2 seen
        // below can only be the count kept from before.
        f.database.failCount = true;
        f.queueSales(4);
        f.click("shell_tab_1");
        QCoreApplication::processEvents();
        // The tab changes although the count read that goes with it fails.
        QCOMPARE(shell.currentIndex(), 1);
        QCOMPARE(shell.pendingCount(), 2);
        QCOMPARE(f.chipText(), QStringLiteral("2 pending"));
        // Run to its end this time, so the kept count cannot be explained by a read that has
        // simply not answered yet.
        runTask(shell.refreshSyncCount());
        QCOMPARE(f.chipText(), QStringLiteral("2 pending"));

        f.database.failCount = false;
        // Selecting the same tab again is enough to recover: the next good read brings the 4.
        f.click("shell_tab_1");
        QTRY_COMPARE(f.chipText(), QStringLiteral("4 pending"));
    }

    // The role follows the permissions: tenant.admin gives ADMIN even next to pos.sell, pos.sell
    // alone gives CASHIER, and neither gives ACTIVE. The avatar takes the first letter in upper
    // case, so "meena" gives "M", and an empty name gives "U".
    void userCard_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<std::optional<QString>>("displayName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("role");
        QTest::newRow("admin") << QStringList{"pos.sell", "tenant.admin"} << std::optional<QString>("meena")
                               << "meena" << "M" << "ADMIN";
        QTest::newRow("no display name") << QStringList{"pos.sell"} << std::optional<QString>() << "Staff" << "S"
                                         << "CASHIER";
        QTest::newRow("empty display name") << QStringList{"report.view"} << std::optional<QString>("") << ""
                                            << "U" << "ACTIVE";
    }

    void userCard()
    {
        QFETCH(QStringList, permissions);
        QFETCH(std::optional<QString>, displayName);
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QFETCH(QString, role);
        Fixture f(permissions, displayName);
        f.open();
        QCOMPARE(f.find<ElidedLabel>("user_name")->text(), name);
        QCOMPARE(f.find<QLabel>("user_avatar")->text(), letter);
        QCOMPARE(f.find<QLabel>("user_role")->text(), role);
    }

    void longTextsAreCutWithAnEllipsis()
    {
        Fixture f({"pos.sell"}, QStringLiteral("Meenakshi Sundaram Ramalingam of the Night Counter"));
        // Set after the fixture's login but before the shell opens, in time for its branding read.
        f.server.on("GET", "/api/v1/branding",
                    FakeReply::ok({{"app_name", "Murugan Feeds"},
                                   {"app_tagline", "Cattle, poultry and aqua feeds since 1987, wholesale, retail"}}));
        f.open();
        // Waited for first: once this name is shown the reply has arrived, and the tagline checked
        // next comes from the same reply.
        QTRY_COMPARE(f.find<ElidedLabel>("app_name")->text(), QStringLiteral("Murugan Feeds"));
        for (const QString name : {"app_tagline", "user_name"}) {
            auto* label = f.find<ElidedLabel>(name);
            // The branding reply is laid out on a later turn of the loop than the text is set.
            QTRY_VERIFY2(label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
            // The label has less room than its whole text needs, so the ellipsis is the result of
            // cutting.
            QVERIFY(label->width() < label->sizeHint().width());
            // Read out whole, as the tooltip shows it.
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
        }
    }

    void logoutReplacesTheRouteEvenWhenTheServerFails()
    {
        Fixture f({"pos.sell", "report.view", "supplier.manage"});
        // Logging out calls this path once. The 500 it gets must not keep the user logged in.
        f.server.on("PUT", "/api/v1/devices/fcm-token", FakeReply::error(500, "INTERNAL", "Server down"));
        // Index 4 is the last tab for these permissions, so the logout starts away from the home
        // screen.
        f.open(4);
        f.click("logout_entry");
        QTRY_VERIFY(qobject_cast<LoginScreen*>(f.window.current()));
        // Depth 1 means that the login screen has replaced the shell and does not lie over it, so
        // there is no way back into the old session.
        QCOMPARE(f.window.navigator().depth(), 1);
        QCOMPARE(toString(f.session().status()), toString(AuthStatus::loggedOut));
        QCOMPARE(f.server.countOf("PUT", "/api/v1/devices/fcm-token"), 1);
        // value() gives an empty string for a key that is not there, so this holds when the token
        // has been removed.
        QCOMPARE(f.services->secureStore.values().value("access_token"), QString());
    }

    void outboxOpensOverTheShellAndCountIsReadWhenItCloses()
    {
        Fixture f({"pos.sell"});
        AppShell& shell = f.open();
        // Waits for the count read at opening, which finds zero. Otherwise that read could still
        // be running and pick up the sales queued later.
        QTRY_VERIFY(f.find("outbox_synced_icon"));
        f.click("outbox_entry");
        QVERIFY(qobject_cast<OutboxScreen*>(f.window.current()));
        QCOMPARE(f.window.navigator().depth(), 2);

        f.queueSales(2);
        // The two sales are in the store already, but the shell does not read the count while the
        // outbox lies over it.
        QCOMPARE(shell.pendingCount(), 0);
        f.window.navigator().pop();
        // The same shell object is current again and was not built anew.
        QCOMPARE(f.window.current(), &shell);
        QTRY_COMPARE(f.chipText(), QStringLiteral("2 pending"));
        QCOMPARE(f.find<QLabel>("outbox_badge")->text(), QStringLiteral("2"));
    }

    void screenshots()
    {
        // One width for each navigation: 700 gives the bottom bar, 900 the rail and 1300 the
        // sidebar.
        for (const int width : {700, 900, 1300}) {
            Fixture f(everyPermission, QStringLiteral("Meena Krishnan"), {width, 800});
            f.queueSales(2);
            AppShell& shell = f.open();
            // Asked of the shell itself, which also works in the two layouts that have no outbox
            // entry.
            QTRY_COMPARE(shell.pendingCount(), 2);
            f.click("shell_tab_1");
            QTRY_COMPARE(shell.pendingCount(), 2);
            QTest::qWait(50);  // scroll areas settle their bars a few event turns after a layout
            f.window.saveScreenshot(QStringLiteral("app_shell_%1").arg(width));
        }
    }
};

// The test class with its Q_OBJECT stands in a source file, so the moc file has to be included
// after it, or its slots would have no meta-object code.
QTEST_MAIN(AppShellTest)
#include "test_app_shell.moc"
