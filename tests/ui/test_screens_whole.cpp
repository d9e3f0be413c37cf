// Every screen of the shop and the console laid out in the window a small shop PC gives the program
// (about 1024x700 inside the desktop's bars, and 1280x650 and 1366x700), against the demo server's
// seeded shop: no horizontal scroll bar, no amount cut off, the window never grown by its content,
// and each screen's actions and amounts whole in sight.

#include "core/async/detach.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_view.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "core/widgets/spinner.h"
#include "demo_server.h"
#include "features/customers/customer_ledger_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/platform_shell.h"
#include "features/platform/tenant_detail_screen.h"
#include "features/pos/cart_container.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/product_search_screen.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/procurement/grn_detail_screen.h"
#include "features/products/product_detail_screen.h"
#include "features/staff/staff_detail_screen.h"
#include "features/supplier/supplier_detail_screen.h"
#include "root/shell/app_shell.h"
#include "shared/catalogue/product_card.h"
#include "shared/eod/eod_api.h"
#include "shared/sales/cart_model.h"
#include "run_task.h"
#include "test_app.h"
#include "whole_on_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QUuid>
#include <QProgressBar>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace trovel;
using namespace trovel::test;

namespace {

// The windows a shop PC's desktop leaves the program on its three common screens.
const QList<std::pair<const char*, QSize>> smallWindows{
    {"1024x768 screen", {1024, 700}}, {"1280x720 screen", {1280, 650}}, {"1366x768 screen", {1366, 700}}};

// The shop on the demo server, signed in as its owner, in a window of the given size.
struct Shop {
    // Members are destroyed in reverse order of declaration, so the window goes first, then the
    // services, and the server last. Moving the server below the others would take it down while
    // the services built on its address still exist.
    demo::DemoServer server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<TestWindow> window;
    QSize size;

    // The size is set in the initialiser list because the body already needs it for the window.
    // The body's order is fixed too: the server must listen before its base URL is handed to the
    // services.
    explicit Shop(QSize windowSize) : size(windowSize)
    {
        // A port of 0 means listening failed. qFatal ends the whole run here, since a constructor
        // has no test result to return and every later step needs the server.
        if (server.listen() == 0)
            qFatal("the demo server cannot listen on loopback");
        services = std::make_unique<TestServices>(server.baseUrl());
        window = std::make_unique<TestWindow>(size);
    }

    // The first star reaches the TestServices held by the pointer, the second uses its own
    // operator to give the AppServices that screens are built with.
    AppServices& app() { return **services; }
    QWidget* root() { return &window->window(); }

    // Runs the login task to its end and hands back its outcome, so the caller can check it before
    // a shell is opened.
    bool signIn() { return runTask(app().authSession().login(QStringLiteral("owner"), QStringLiteral("Owner@123"))); }

    AppShell* openShell()
    {
        // The cast gives null if the route's widget is not an AppShell. The returned pointer is
        // for driving the tabs and does not own the shell.
        auto* shell = qobject_cast<AppShell*>(app().routes().shopShell());
        window->navigator().pushAndRemoveAll(shell);
        return shell;
    }

    // Pushes screen over what stands and waits until it has read what it shows.
    void open(QWidget* screen)
    {
        // The push is started and not awaited, so the next line waits for the navigator to report
        // the screen as current. Only then does settle look at the right screen, because busyPart
        // searches whatever is current.
        detachPush(screen);
        QTRY_COMPARE(window->current(), screen);
        settle();
    }

    // The push answers when the route closes; nothing here waits for that.
    void detachPush(QWidget* screen) { detach(window->navigator().push(screen)); }

    // Waits until nothing shown is loading; a screen starts its loads as it is first shown.
    void settle()
    {
        // Lets the show events and the work they queue run first. Asked straight away, busyPart
        // could find nothing loading merely because the loads had not begun. Three passes let
        // events posted during one pass be handled in the next.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Polls until busyPart returns an empty string. On a timeout the message carries the path
        // of the part that is still loading, which tells a stuck list from a stuck spinner.
        QTRY_VERIFY2(busyPart().isEmpty(), qPrintable(QStringLiteral("still loading: ") + busyPart()));
    }

    // The first part of what is shown that is loading, by its path; empty when none is.
    QString busyPart() const
    {
        // With no current screen the answer is a non-empty text, so settle keeps waiting instead
        // of taking an empty window for a loaded one.
        QWidget* shown = window->current();
        if (!shown)
            return QStringLiteral("no screen");
        for (const LoadView* view : shown->findChildren<LoadView*>()) {
            // Hidden views are passed over: a page behind another tab may still be loading without
            // holding up the one in sight.
            if (view->isVisible() && view->isLoading())
                return widgetPath(view);
        }
        for (const QWidget* spinner : shown->findChildren<Spinner*>()) {
            if (spinner->isVisible())
                return widgetPath(spinner);
        }
        // A visible progress bar counts as loading whatever its value, so a screen that keeps one
        // in sight for good would make settle time out.
        for (const QProgressBar* bar : shown->findChildren<QProgressBar*>()) {
            if (bar->isVisible())
                return widgetPath(bar);
        }
        return {};
    }

    // Fails the test with every part of the window that is not whole.
    void checkWhole(const QString& what)
    {
        // Pending layout work has to be done before anything is measured, or the positions would
        // be those of the previous state.
        QCoreApplication::processEvents();
        // The helper is given the size the window was asked to have, not the one it has now, so
        // growth caused by the content can be told apart. All findings are joined into one
        // message.
        const QStringList found = cutOffParts(root(), size);
        QVERIFY2(found.isEmpty(), qPrintable(what + QStringLiteral(": ") + found.join(QStringLiteral("; "))));
    }

    // Shows a message bar over what stands and fails with every fixed action or amount it covers.
    void checkBarCoversNothing(const QString& what)
    {
        // The bar has to be up and laid out while the covered parts are collected, hence the event
        // pass between showing it and measuring.
        showMessageBar(QStringLiteral("Supplier updated"));
        QCoreApplication::processEvents();
        const QStringList covered = coveredByMessageBar(root());
        // Dismissed before the verdict, because a failing QVERIFY2 returns at once and would leave
        // the bar standing.
        window->messages().dismiss();
        QVERIFY2(covered.isEmpty(), qPrintable(what + QStringLiteral(": the message bar covers ") +
                                                covered.join(QStringLiteral(", "))));
    }

    // Looks each key up as an object name under the window's root. The first one that is absent or
    // not whole ends the check, so later keys go unreported in that run.
    void checkInSight(const QStringList& keys)
    {
        for (const QString& key : keys) {
            QWidget* part = root()->findChild<QWidget*>(key);
            QVERIFY2(part, qPrintable(QStringLiteral("no ") + key));
            const QString problem = notWholeInSight(part);
            QVERIFY2(problem.isEmpty(), qPrintable(key + QStringLiteral(" is ") + problem));
        }
    }
};

// Used in screenshot names: QSize(1024, 700) becomes "1024x700", which keeps pictures of different
// sizes apart.
QString sizeName(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

}  // namespace

// Each test has a _data function that calls sizes, so it runs once per window size, with a new
// Shop for each row. The helpers' QVERIFY macros return only from the helper itself, which is why
// the loops ask currentTestFailed before they go on.
class ScreensWholeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The theme is applied once to the application, before any test builds a widget, so all sizes
    // are measured with the same fonts and spacing.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Qt Test calls this after every data row, also after a failed one. Dropping the shop takes
    // its server along, so a cash day opened or a cart filled in one row is not carried into the
    // next.
    void cleanup()
    {
        m_shell = nullptr;
        m_shop.reset();
    }

    void shellTabs_data() { sizes(); }
    void shellTabs()
    {
        QFETCH(QSize, size);
        start(size);
        const QStringList tabs{QStringLiteral("Home"), QStringLiteral("Counter"), QStringLiteral("Customers"),
                               QStringLiteral("Suppliers"), QStringLiteral("Reports")};
        // The index doubles as the shell's tab number, so the names above must stay in the shell's
        // order. The loop ends on index 4, which leaves Reports shown for the part below.
        for (int i = 0; i < tabs.size(); ++i) {
            m_shell->onTabSelected(i);
            m_shop->settle();
            m_shop->checkWhole(tabs[i]);
            m_shop->checkBarCoversNothing(tabs[i]);
            if (QTest::currentTestFailed())
                return;
        }
        // The reports' four tabs.
        auto* reportTabs = m_shell->shownScreen()->findChild<QTabWidget*>();
        // Without this check a missing tab widget would be a null pointer in the loop below
        // instead of a readable failure.
        QVERIFY(reportTabs);
        for (int i = 0; i < reportTabs->count(); ++i) {
            reportTabs->setCurrentIndex(i);
            m_shop->settle();
            m_shop->checkWhole(QStringLiteral("Reports / ") + reportTabs->tabText(i));
            if (QTest::currentTestFailed())
                return;
            // The stock report is recognised by its list's object name, not by its tab text or
            // position. At 1024x700 the picture is named whole_stock_report_1024x700.
            if (reportTabs->currentWidget()->findChild<QWidget*>(QStringLiteral("stock_list")) &&
                m_shop->size == QSize(1024, 700))
                m_shop->window->saveScreenshot(QStringLiteral("whole_stock_report_") + sizeName(m_shop->size));
        }
    }

    // The counter with three products and a split of five tenders: the cards' prices and Add,
    // the total and the Charge button stay whole, and the window keeps its size once the rows go.
    void counterWithFiveSplitRows_data() { sizes(); }
    void counterWithFiveSplitRows()
    {
        QFETCH(QSize, size);
        start(size);
        // Index 1 is the counter, as in the tab list of shellTabs.
        m_shell->onTabSelected(1);
        auto* counter = qobject_cast<ProductSearchScreen*>(m_shell->shownScreen());
        QVERIFY(counter);
        CatalogPanel* catalog = counter->catalogPanel();
        // The cards and the stock figures are awaited separately, since the catalogue can show
        // cards before it knows their stock. The products are added only once both are there.
        QTRY_VERIFY(!catalog->isLoading() && !catalog->shownCards().empty());
        QTRY_VERIFY(!catalog->stockByProduct().isEmpty());
        auto* panel = counter->cartContainer()->findChild<CartPanel*>();
        QTRY_VERIFY(!panel->locations().empty());

        for (ProductCard* card : catalog->shownCards()) {
            // Both parts are looked up inside their own card, because every card uses the same two
            // object names and a search from the window would keep finding the first card's.
            for (const char* part : {"product_card_price", "product_card_action"}) {
                const QString problem = notWholeAcross(card->findChild<QWidget*>(QLatin1String(part)));
                QVERIFY2(problem.isEmpty(), qPrintable(card->objectName() + QStringLiteral(" ") + part + QStringLiteral(" is ") + problem));
            }
        }
        for (std::size_t i = 0; i < 3; ++i)
            QVERIFY(catalog->addToCart(catalog->shownCards()[i]->product()));
        // Waits until the panel prices the cart by quote and no quote is under way, so the total
        // measured later is not about to change.
        QTRY_VERIFY(panel->quotePricesCart() && !panel->quoting());
        // The location box is optional: when it is absent or hidden there is nothing to choose,
        // otherwise the first entry is taken.
        auto* locations = panel->findChild<QComboBox*>(QStringLiteral("fulfillment_location_dropdown"));
        if (locations && locations->isVisible())
            locations->setCurrentIndex(0);

        QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("split_payment_switch")), Qt::LeftButton);
        // The split starts with one row, numbered 0, so four clicks add rows 1 to 4 and make five.
        // Each new row is awaited before the next click, and the button is looked up afresh each
        // time.
        for (int row = 1; row < 5; ++row) {
            QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("add_tender_button")), Qt::LeftButton);
            QTRY_VERIFY(panel->findChild<QWidget*>(QStringLiteral("split_tender_row_%1").arg(row)));
        }
        QCOMPARE(panel->tenderRows().size(), std::size_t(5));
        m_shop->checkWhole(QStringLiteral("counter with five split rows"));
        m_shop->checkBarCoversNothing(QStringLiteral("counter"));
        m_shop->checkInSight({QStringLiteral("cart_total"), QStringLiteral("checkout_button"),
                              QStringLiteral("cart_item_count"), QStringLiteral("search_field")});
        if (size == QSize(1024, 700)) {
            // The picture is taken without the "Added" bar over the catalogue.
            m_shop->window->messages().dismiss();
            m_shop->window->saveScreenshot(QStringLiteral("whole_counter_five_split_rows_") + sizeName(size));
        }

        // A second click on the same switch turns the split off. The wait makes sure the panel has
        // left that mode before the window is measured again.
        QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("split_payment_switch")), Qt::LeftButton);
        QTRY_VERIFY(!panel->splitPayment());
        m_shop->checkWhole(QStringLiteral("counter after the split"));
    }

    void backOfficeScreens_data() { sizes(); }
    void backOfficeScreens()
    {
        QFETCH(QSize, size);
        start(size);
        Routes& routes = m_shop->app().routes();
        // A day under way, so the cash-day screen shows its figures and movements.
        EodApi eod(m_shop->app().apiClient());
        // The session is opened before the movements are recorded, and all of it before the
        // cash-day screen is built. Each call gets a fresh UUID of its own.
        runTask(eod.openSession(Decimal(2000), QUuid::createUuid().toString(QUuid::WithoutBraces)));
        runTask(eod.recordCashMovement(Decimal(1250), QStringLiteral("OUT"), QStringLiteral("EXPENSE"),
                                       QStringLiteral("Tea and snacks for the loading crew"),
                                       QUuid::createUuid().toString(QUuid::WithoutBraces)));
        runTask(eod.recordCashMovement(Decimal(15000), QStringLiteral("IN"), QStringLiteral("DEPOSIT"), QString(),
                                       QUuid::createUuid().toString(QUuid::WithoutBraces)));
        // The entries are functions, not widgets, so each screen is built only when its turn comes
        // and reads the server's state at that moment.
        const QList<std::pair<const char*, std::function<QWidget*()>>> screens{
            {"products", [&] { return routes.productList(); }},
            {"categories and brands", [&] { return routes.masterData(); }},
            {"locations", [&] { return routes.locations(); }},
            {"tax profiles", [&] { return routes.taxProfiles(); }},
            {"stock management", [&] { return routes.stockManagement(); }},
            {"goods in", [&] { return routes.goodsIn(); }},
            {"goods-in history", [&] { return routes.grnHistory(); }},
            {"stock counts", [&] { return routes.stockCountHistory(); }},
            {"sales return", [&] { return routes.salesReturn(); }},
            {"contra", [&] { return routes.contra(); }},
            {"cash day", [&] { return routes.endOfDay(); }},
            {"pairing code", [&] { return routes.pairingCode(); }},
            {"devices", [&] { return routes.deviceManagement(); }},
            {"staff", [&] { return routes.staffList(); }},
            {"document series", [&] { return routes.docSeries(); }},
            {"audit log", [&] { return routes.auditLog(); }},
            {"store settings", [&] { return routes.storeSettings(); }},
            {"invoice history", [&] { return routes.invoiceHistory(); }},
            {"outbox", [&] { return routes.outbox(); }},
        };
        for (const auto& [name, make] : screens) {
            QWidget* screen = make();
            m_shop->open(screen);
            m_shop->checkWhole(QString::fromLatin1(name));
            m_shop->checkBarCoversNothing(QString::fromLatin1(name));
            if (QTest::currentTestFailed())
                return;
            // Only two screens are pictured, at one size. Spaces become underscores, so "cash day"
            // gives whole_cash_day_1024x700.
            if (m_shop->size == QSize(1024, 700) &&
                (QLatin1String(name) == "stock management" || QLatin1String(name) == "cash day"))
                m_shop->window->saveScreenshot(QStringLiteral("whole_") + QString::fromLatin1(name).replace(' ', '_') +
                                               QStringLiteral("_") + sizeName(m_shop->size));
            // Back to the shell before the next screen, so each one is pushed over the same base
            // and the stack does not deepen. The wait is needed because the next open would
            // otherwise begin while this screen is still current.
            m_shop->window->navigator().pop();
            QTRY_COMPARE(m_shop->window->current(), m_shell.data());
        }
    }

    void recordScreens_data() { sizes(); }
    void recordScreens()
    {
        QFETCH(QSize, size);
        start(size);
        AppServices& app = m_shop->app();
        // The ids name records the demo server is seeded with, so renaming one in the seed means
        // changing it here as well.
        const QList<std::pair<const char*, std::function<QWidget*()>>> screens{
            {"customer ledger", [&] { return new CustomerLedgerScreen(app, QStringLiteral("cust-murugesan")); }},
            {"supplier detail", [&] { return new SupplierDetailScreen(app, QStringLiteral("sup-erode-mills")); }},
            {"product detail", [&] { return new ProductDetailScreen(app, QStringLiteral("prod-cattle-50")); }},
            {"invoice detail", [&] { return new InvoiceDetailScreen(app, QStringLiteral("inv-seed-412")); }},
            {"staff detail", [&] { return new StaffDetailScreen(app, QStringLiteral("user-owner")); }},
            {"goods-in detail", [&] { return new GrnDetailScreen(app, QStringLiteral("grn-seed-4")); }},
        };
        for (const auto& [name, make] : screens) {
            QWidget* screen = make();
            m_shop->open(screen);
            m_shop->checkWhole(QString::fromLatin1(name));
            m_shop->checkBarCoversNothing(QString::fromLatin1(name));
            if (QTest::currentTestFailed())
                return;
            m_shop->window->navigator().pop();
            QTRY_COMPARE(m_shop->window->current(), m_shell.data());
        }
    }

    // The console's sections and a tenant's detail, with its tabs.
    void consoleScreens_data() { sizes(); }
    void consoleScreens()
    {
        QFETCH(QSize, size);
        // start is not used here, since it signs in as the shop's owner and opens the shop's
        // shell. The console has its own login through the platform client, and m_shell stays null
        // in this test.
        m_shop = std::make_unique<Shop>(size);
        AppServices& app = m_shop->app();
        runTask(app.platformApiClient().login(QStringLiteral("superadmin"), QStringLiteral("Admin@123")));
        auto* shell = new PlatformShell(app);
        m_shop->window->navigator().pushAndRemoveAll(shell);
        // The sections are chosen by number, 0 to 5, so a section added to the console is checked
        // only when this bound is raised.
        for (int i = 0; i < 6; ++i) {
            shell->selectSection(i);
            m_shop->settle();
            const QString name = QStringLiteral("console section %1").arg(i);
            m_shop->checkWhole(name);
            m_shop->checkBarCoversNothing(name);
            if (QTest::currentTestFailed())
                return;
        }
        auto* detail = new TenantDetailScreen(app, QStringLiteral("tenant-kaveri-agro"));
        // The detail is pushed over the console's shell and left there, as nothing follows it;
        // cleanup removes both with the shop.
        m_shop->open(detail);
        auto* tabs = detail->findChild<QTabWidget*>();
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            // Choosing a tab can start its own load, so each one is settled before it is measured.
            tabs->setCurrentIndex(i);
            m_shop->settle();
            const QString name = QStringLiteral("tenant detail / ") + tabs->tabText(i);
            m_shop->checkWhole(name);
            m_shop->checkBarCoversNothing(name);
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    // Common opening of the shop tests. The sign-in comes before the shell is built, and the last
    // step waits for the first tab, so the caller starts from a loaded screen.
    void start(QSize size)
    {
        m_shop = std::make_unique<Shop>(size);
        QVERIFY(m_shop->signIn());
        m_shell = m_shop->openShell();
        m_shop->settle();
    }

    static void sizes()
    {
        // The column's name and type must match QFETCH(QSize, size) in the tests. The row names
        // appear in the output and can be used to run a single size.
        QTest::addColumn<QSize>("size");
        for (const auto& [name, size] : smallWindows)
            QTest::newRow(name) << size;
    }

    std::unique_ptr<Shop> m_shop;
    // A guarded pointer that does not own the shell and turns null by itself when the shell is
    // destroyed.
    QPointer<AppShell> m_shell;
};

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ScreensWholeTest)
#include "test_screens_whole.moc"
