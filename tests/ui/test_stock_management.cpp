/*
 * Drives the stock management screen in a test window and answers its requests from a fake API
 * server, so that both what is shown and what is sent can be checked. Stock sets up the server, a
 * held session, the window and the screen, and is ready once the first load has ended. The tests
 * then set further replies, act by click or key, and read the outcome from the line model, the
 * named widgets, the message bar and the recorded requests. A reply has to be set before the
 * action that asks for it.
 */
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/reports/stock_line_list.h"
#include "features/reports/stock_management_screen.h"
#include "quiet_wait.h"
#include "test_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString summaryPath = QStringLiteral("/api/v1/reports/stock-summary");
const QString productPath = QStringLiteral("/api/v1/products/p1");

// A line as the server sends it, with quantities as text. The stock on hand stays at 40.000 KG
// whatever the status, and a null reorder stands for a product without a reorder level.
Json stockLine(const char* id, const char* name, const char* sku, const char* status, Json reorder = nullptr,
               bool alerts = true)
{
    return {{"product_id", id}, {"sku", sku},       {"name", name},     {"uom_code", "KG"},
            {"on_hand_qty", "40.000"}, {"reorder_level", std::move(reorder)}, {"status", status},
            {"stock_alert_enabled", alerts}};
}

// The counts 7 and 3 disagree with the lines on purpose of the checks: one line is LOW_STOCK and
// one OUT_OF_STOCK, so a chip that counted lines itself would show 1. The lower-case status of p3
// and the pattern characters in p1 and p3 serve the filter and search rows. firstAlerts sets the
// flag of p1 alone.
Json summary(bool firstAlerts = true)
{
    return {{"products", Json::array({stockLine("p1", "Cattle Feed (50%) [x]", "CF-50", "LOW_STOCK", "12.5", firstAlerts),
                                      stockLine("p2", "Mineral mix", "MM-1", "OUT_OF_STOCK", "12.4"),
                                      stockLine("p3", "Oil cake", "OC.*", "low_stock"),
                                      stockLine("p4", "Salt lick", "SL-9", "OK")})},
            {"low_stock_count", 7},
            {"out_of_stock_count", 3}};
}

Json product(bool alerts)
{
    return {{"id", "p1"},
            {"sku", "CF-50"},
            {"name", "Cattle Feed (50%) [x]"},
            {"default_sale_uom_id", "uom-kg"},
            {"default_purchase_uom_id", "uom-kg"},
            {"base_inventory_uom_id", "uom-kg"},
            {"stock_alert_enabled", alerts}};
}

// Members are destroyed in reverse order, so the window goes first and the server last, after
// everything that talks to it. The services are optional because they can be built only once the
// server listens and has a base URL.
struct Stock {
    FakeApiServer server;
    std::optional<TestServices> services;
    TestWindow window;
    StockManagementScreen* screen = nullptr;

    // first, when given, answers the first load in place of the summary.
    explicit Stock(std::optional<FakeReply> first = std::nullopt)
    {
        server.listen();
        services.emplace(server.baseUrl());
        services->holdSession(QStringLiteral("acc"));
        // A once reply is used up by one request, after which the standing reply below answers.
        // That is how a failed first load can be followed by a good retry.
        if (first)
            server.once("GET", summaryPath, *first);
        server.on("GET", summaryPath, FakeReply::ok(summary()));
        window.navigator().push(new QWidget);
        screen = new StockManagementScreen(**services);
        (void)window.navigator().push(screen);
        // A failed wait must abort here: a QVERIFY would merely return from the constructor and
        // let the test run on with a screen that is not loaded.
        if (!QTest::qWaitFor([this] { return !screen->isLoading(); }, 10000))
            qFatal("the stock summary did not load");
    }

    // Reads the model behind the list and not the painted cards, so the keys come in row order,
    // after filter and search have been applied.
    QStringList shownKeys() const
    {
        QStringList keys;
        const StockLineModel& model = screen->lines();
        for (int row = 0; row < model.rowCount(); ++row)
            keys << model.data(model.index(row), StockLineModel::keyRole).toString();
        return keys;
    }
    // Gives an empty string while no message is up, so a test can poll it until the report
    // appears.
    QString bar() const
    {
        const MessageBar* shown = const_cast<TestWindow&>(window).messages().current();
        return shown ? shown->text : QString();
    }
    // Asks whether the widget would show if the screen did, so the state of the window itself does
    // not matter. The key must name an existing child, as the result of findChild is used
    // unchecked.
    bool shown(const char* key) const { return screen->findChild<QWidget*>(QLatin1String(key))->isVisibleTo(screen); }
    QString chip(const char* key) const { return screen->findChild<QPushButton*>(QLatin1String(key))->text(); }
    // The switch is a part of the card worked out by the delegate, not a widget, so it is clicked
    // by position. The row has to be scrolled into view first: visualRect gives viewport
    // coordinates, and a card outside the viewport could not be hit.
    void clickSwitchOf(const QString& productId)
    {
        StockLineList* list = screen->list();
        const QModelIndex index = list->model()->index(screen->lines().rowOf(productId), 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, StockLineDelegate::switchRect(list->visualRect(index)).center());
    }
};

}  // namespace

class StockManagementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // The expected keys follow from the four lines of summary(), and the last row is the one that
    // leaves nothing and so expects the empty state.
    void filtersAndSearchNarrowOnTheClient_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"stock_line_p1", "stock_line_p2", "stock_line_p3", "stock_line_p4"};
        QTest::newRow("all, no query") << "stock_filter_all" << "" << all;
        // Status is matched by exact case: p3 carries "low_stock" and is left out, while p1 with
        // "LOW_STOCK" stays.
        QTest::newRow("low leaves out and lower-case low") << "stock_filter_low" << "" << QStringList{"stock_line_p1"};
        QTest::newRow("out") << "stock_filter_out" << "" << QStringList{"stock_line_p2"};
        QTest::newRow("name, any case, blanks ignored") << "stock_filter_all" << "  mineral MIX " << QStringList{"stock_line_p2"};
        QTest::newRow("sku substring") << "stock_filter_all" << "cf-5" << QStringList{"stock_line_p1"};
        QTest::newRow("brackets and percent are plain") << "stock_filter_all" << "(50%) [x]" << QStringList{"stock_line_p1"};
        // Taken as a pattern, ".*" would match all four lines. Taken as plain text it is found
        // just in the SKU "OC.*" of p3.
        QTest::newRow("dot star is plain") << "stock_filter_all" << ".*" << QStringList{"stock_line_p3"};
        QTest::newRow("query and filter together") << "stock_filter_out" << "cattle" << QStringList{};
    }

    void filtersAndSearchNarrowOnTheClient()
    {
        QFETCH(QString, filter);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        Stock s;
        // Drops the first load from the record, so that the count of 0 at the end covers the
        // filter click and the typing alone.
        s.server.clearRequests();
        s.screen->findChild<QPushButton*>(filter)->click();
        QTest::keyClicks(s.screen->findChild<QLineEdit*>("stock_search_field"), query);
        QCOMPARE(s.shownKeys(), shown);
        QCOMPARE(s.screen->findChild<QWidget*>("stock_management_empty")->isVisibleTo(s.screen), shown.isEmpty());
        // The chips keep the server's counts whatever is typed.
        QCOMPARE(s.chip("stock_filter_all"), "All (4)");
        // The filter rows show at most one low line, yet the chip says 7, the low_stock_count of
        // the reply.
        QCOMPARE(s.chip("stock_filter_low"), "Low Stock (7)");
        QCOMPARE(s.chip("stock_filter_out"), "Out of Stock (3)");
        QCOMPARE(countAfterDelays(s.server), 0);  // searching asks the server nothing
    }

    void aFailedFirstLoadShowsTheErrorWithRetryAndNoEmptyState_data()
    {
        // Two ways to fail: a 200 whose body is HTML and not JSON, and a proper error reply. Both
        // must end in the same error box.
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("unreadable") << true;
        QTest::newRow("503") << false;
    }
    void aFailedFirstLoadShowsTheErrorWithRetryAndNoEmptyState()
    {
        QFETCH(bool, unreadable);
        Stock s(unreadable ? FakeReply::raw(200, "<html>Bad gateway</html>", "text/html")
                           : FakeReply::error(503, "UNAVAILABLE", "Try again shortly"));
        auto* error = s.screen->findChild<FailureBox*>("stock_management_error");
        QVERIFY(error->isVisibleTo(s.screen) && !error->message().isEmpty());
        QVERIFY(!s.shown("stock_management_empty"));
        QVERIFY(error->retryButton() && error->retryButton()->isVisibleTo(s.screen));

        // The failing reply was used up by the first load, so the retry meets the standing summary
        // with its four lines.
        error->retryButton()->click();
        QTRY_COMPARE(s.shownKeys().size(), 4);
        QVERIFY(!error->isVisibleTo(s.screen));
        QVERIFY(!s.shown("stock_management_empty"));
        QVERIFY(s.shown("stock_management_list"));
    }

    // A reload keeps the current card on its product, wherever its line now stands; when the
    // line has gone, the card now in its place, or the last one, becomes current. The focus
    // stays in the list throughout.
    void aReloadKeepsTheCurrentCardOrItsNeighbour_data()
    {
        QTest::addColumn<bool>("byKey");  // F5, else the Refresh action
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("reloaded");
        QTest::addColumn<QString>("expected");
        // The current card starts on its row in p1 to p4. In the second case p3 leaves row 2 and
        // p4 moves into it; in the third p4 leaves row 3, which no longer exists, so the last row,
        // 2, with p3 is taken.
        QTest::newRow("kept, moved") << false << "p3" << QStringList{"p3", "p1", "p2", "p4"} << "p3";
        QTest::newRow("gone, its place taken") << true << "p3" << QStringList{"p1", "p2", "p4"} << "p4";
        QTest::newRow("gone from the end") << false << "p4" << QStringList{"p1", "p2", "p3"} << "p3";
    }
    void aReloadKeepsTheCurrentCardOrItsNeighbour()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, current);
        QFETCH(QStringList, reloaded);
        QFETCH(QString, expected);
        Stock s;
        StockLineList* list = s.screen->list();
        // A widget has the focus only in an active window, and activation may arrive later, hence
        // the wait for hasFocus() below.
        s.window.window().activateWindow();
        list->setFocus();
        list->setCurrentIndex(list->model()->index(s.screen->lines().rowOf(current), 0));
        QTRY_VERIFY(list->hasFocus());

        Json lines = Json::array();
        for (const QString& id : reloaded)
            lines.push_back(stockLine(qPrintable(id), qPrintable("Feed " + id), qPrintable("SKU-" + id), "OK"));
        const Json later{{"products", lines}, {"low_stock_count", 0}, {"out_of_stock_count", 0}};
        s.server.once("GET", summaryPath, FakeReply::ok(later));
        if (byKey)
            QTest::keyClick(list, Qt::Key_F5);
        else
            s.screen->findChild<QToolButton*>("stock_management_refresh_button")->click();
        QTRY_VERIFY(!s.screen->isLoading());
        // One request from the setup and one from the reload, so the key or button asked the
        // server exactly once.
        QCOMPARE(s.server.countOf("GET", summaryPath), 2);
        QCOMPARE(s.shownKeys().size(), reloaded.size());
        QCOMPARE(list->currentIndex().data(StockLineModel::keyRole).toString(), "stock_line_" + expected);
        QCOMPARE(QApplication::focusWidget(), list);
    }

    // Reorder levels are shown as whole numbers: 12.5 becomes 13 and 12.4 becomes 12. A null level
    // drops its part of the spoken text, as on row 2, where the lower-case status also reads as In
    // Stock.
    void cardTexts()
    {
        Stock s;
        const StockLineModel& model = s.screen->lines();
        const auto spoken = [&](int row) { return model.data(model.index(row), Qt::AccessibleTextRole).toString(); };
        QCOMPARE(spoken(0), "Cattle Feed (50%) [x], CF-50, Reorder at 13 KG, 40 KG, Low Stock, Low/out-of-stock alerts on");
        QCOMPARE(reorderText(model.lineAt(1)), "Reorder at 12 KG");
        QCOMPARE(stockPill(model.lineAt(1)).text, "Out of Stock");
        QCOMPARE(spoken(2), "Oil cake, OC.*, 40 KG, In Stock, Low/out-of-stock alerts on");
    }

    void anAlertChangeDisablesEverySwitchThenReportsAndReloads()
    {
        Stock s;
        // Holding the first reply keeps the change under way for as long as the test needs to look
        // at the disabled switches.
        FakeReply held = FakeReply::ok(product(true));
        held.hold = true;
        // The held reply serves the first read, and the standing one set next serves the read
        // after the write, so one path gives two different answers.
        s.server.once("GET", productPath, held);
        s.server.on("GET", productPath, FakeReply::ok(product(false)));
        s.server.on("PUT", productPath, FakeReply::ok(product(false)));
        s.server.on("GET", summaryPath, FakeReply::ok(summary(false)));
        s.server.clearRequests();
        s.clickSwitchOf("p1");
        QTRY_COMPARE(s.server.heldCount(), 1);
        QVERIFY(s.screen->isToggling() && !s.screen->lines().switchesEnabled());
        s.clickSwitchOf("p2");  // refused while the first runs
        s.server.releaseHeld();
        QTRY_COMPARE(s.bar(), "Cattle Feed (50%) [x]: alerts turned off");
        QTRY_VERIFY(!s.screen->isToggling());  // the report shows as the reload starts
        QStringList order;
        for (const RecordedRequest& request : s.server.requests())
            order << request.method + " " + request.path;
        // The flag is read, written and read back, then the list is loaded again. A click on p2
        // that got through would add an entry here.
        QCOMPARE(order, (QStringList{"GET " + productPath, "PUT " + productPath, "GET " + productPath, "GET " + summaryPath}));
        QVERIFY(!s.server.requests()[1].json()["stock_alert_enabled"].get<bool>());
        QVERIFY(s.screen->lines().switchesEnabled());
        QCOMPARE(alertText(s.screen->lines().lineAt(0).stockAlertEnabled), "Alerts off — excluded from dashboard banner");
    }

    // The first read and the write succeed and the read-back gets a 503. The change is still
    // reported as made, since the server accepted the write.
    void aTakenChangeCountsWhenOnlyTheReadBackFails()
    {
        Stock s;
        s.server.once("GET", productPath, FakeReply::ok(product(true)));
        s.server.on("PUT", productPath, FakeReply::ok(product(false)));
        s.server.on("GET", productPath, FakeReply::error(503, "UNAVAILABLE", "Try again"));
        s.server.on("GET", summaryPath, FakeReply::ok(summary(false)));
        s.screen->list()->setFocus();
        s.screen->list()->setCurrentIndex(s.screen->list()->model()->index(0, 0));
        QTest::keyClick(s.screen->list(), Qt::Key_Space);
        QTRY_COMPARE(s.bar(), "Cattle Feed (50%) [x]: alerts turned off");
        // The report shows as the reload starts; the reload then brings the stored flag.
        QTRY_COMPARE(s.server.countOf("GET", summaryPath), 2);
        QTRY_VERIFY(!s.screen->isToggling());
        // The false comes from the reloaded summary, as the read-back brought no product.
        QVERIFY(!s.screen->lines().lineAt(0).stockAlertEnabled);
        QCOMPARE(s.screen->list()->currentIndex().row(), 0);  // the reload keeps the card chosen
    }

    void aRefusedChangeShowsWhyAndReloadsNothing()
    {
        Stock s;
        s.server.on("GET", productPath, FakeReply::ok(product(true)));
        s.server.on("PUT", productPath, FakeReply::error(403, "FORBIDDEN", "Only managers change alerts"));
        s.clickSwitchOf("p1");
        QTRY_COMPARE(s.bar(), "Only managers change alerts");
        QTRY_VERIFY(!s.screen->isToggling());
        // The count of 1 is the load done by the setup, so a refused write leads to no reload and
        // the line keeps its flag.
        QCOMPARE(countAfterDelays(s.server, "GET", summaryPath), 1);
        QVERIFY(s.screen->lines().lineAt(0).stockAlertEnabled);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file; without it
// the test would not link.
QTEST_MAIN(StockManagementTest)
#include "test_stock_management.moc"
