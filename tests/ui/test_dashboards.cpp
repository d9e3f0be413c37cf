/*
 * Checks the home dashboard and the analytics dashboard, both as whole screens over a fake server
 * and as separate parts: tile grids, figure rows and chart arithmetic. A DashboardFixture signs in
 * with chosen permissions, since these decide which requests the home screen makes and which tiles
 * it offers. Screen tests set replies, show the screen, wait for its requests and read widgets by
 * object name. A second load is then often run with other replies, to see which figures survive a
 * failure. Tests of the parts need no server and build the widgets or call the functions directly.
 */
#include "../core/dashboard_overview_sample.h"
#include "core/format/calendar_date_text.h"
#include "core/local/in_memory_local_database.h"
#include "core/local/outbox_events.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/ui/navigator.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/dashboard/action_grid.h"
#include "features/dashboard/action_tile.h"
#include "features/dashboard/analytics_dashboard_screen.h"
#include "features/dashboard/chart_math.h"
#include "features/dashboard/home_dashboard_screen.h"
#include "features/dashboard/key_figure_row.h"
#include "features/dashboard/overview_cards.h"
#include "features/dashboard/ring_chart.h"
#include "features/dashboard/trend_chart.h"
#include "features/reports/reports_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "shared/reports/reports_api.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

using namespace trovel;
using namespace trovel::test;

namespace {

// The same constants set the fake replies and form the expected request lists, so the two cannot
// drift apart.
const QString balancesPath = QStringLiteral("/api/v1/reports/customer-balances");
const QString onHandPath = QStringLiteral("/api/v1/reports/stock-on-hand");
const QString stockPath = QStringLiteral("/api/v1/reports/stock-summary");
const QString salesPath = QStringLiteral("/api/v1/reports/sales-summary");
const QString eodPath = QStringLiteral("/api/v1/eod");
const QString overviewPath = QStringLiteral("/api/v1/reports/dashboard");

// Grants everything the tile tests need to see both grids in full. A tile guarded by a new
// permission needs that permission added here.
const QStringList everyPermission{"cash.eod_close", "contra.approve", "credit.configure", "device.manage",
                                  "grn.post",       "pos.sell",       "product.manage",   "report.view",
                                  "return.create",  "stock.count",    "supplier.manage",  "tenant.admin",
                                  "user.manage"};

// The product list stays empty on purpose: the home screen's stock texts are checked against the
// two counts alone.
Json stockSummary(int low, int out)
{
    return {{"products", Json::array()}, {"low_stock_count", low}, {"out_of_stock_count", out}};
}

// With no discount and no tax the net equals the gross, so one amount fills both fields.
Json salesSummary(int invoices, const char* gross)
{
    return {{"invoice_count", invoices}, {"gross_sales", gross}, {"discount_total", "0.00"}, {"tax_total", "0.00"},
            {"net_sales", gross},        {"by_tender", Json::array()}};
}

// An open cash day without any sales or refunds, so the expected cash is still the opening amount.
Json cashSession(const char* opening)
{
    return {{"session_id", "eod-1"},   {"business_date", "2026-12-16"}, {"opening_cash", opening},
            {"cash_sales", "0.00"},    {"cash_refunds", "0.00"},        {"expected_cash", opening},
            {"status", "OPEN"}};
}

Json customer(const char* name, const char* balance, const char* limit)
{
    return {{"customer_id", name}, {"name", name}, {"balance", balance}, {"credit_limit", limit}};
}

// One product on hand. Its batch count adds to the expiry alert only if the flag is set; see the
// sum of 5 in homeShowsTheDaysFigures.
Json onHand(int batches, bool expiring)
{
    return {{"product_id", "p"},           {"sku", "S"},
            {"name", "Feed"},              {"total_available", "4"},
            {"batch_count", batches},      {"expiring_within_30_days", expiring}};
}

// A signed-in session over the fake server, in a window.
struct DashboardFixture {
    // Declared first and so destroyed last: the window and its screens go first, then the services
    // they use, then the server.
    FakeApiServer server;
    // Created in the constructor body, because it needs the base URL of a server that is already
    // listening.
    std::unique_ptr<TestServices> services;
    TestWindow window;

    // Signs in through the real login call, because the permissions under test come from the login
    // reply. The fake server gives that reply to any name and password.
    explicit DashboardFixture(const QStringList& permissions, QSize size = {1300, 900}) : window(size)
    {
        server.listen();
        services = std::make_unique<TestServices>(server.baseUrl());
        Json codes = Json::array();
        for (const QString& code : permissions)
            codes.push_back(code.toStdString());
        server.on("POST", QStringLiteral("/api/v1/auth/login"),
                  FakeReply::ok({{"tenant_id", "tenant-9"}, {"access_token", "acc"}, {"refresh_token", "ref"},
                                 {"permissions", codes}, {"display_name", "Meena"}}));
        // A constructor cannot report a test failure in the way a test function can, so a failed
        // login ends the whole run.
        if (!runTask((*services)->authSession().login("ravi", "secret")))
            qFatal("the test login failed");
        // Forgets the login request. A branding read may still come in after this, which is why
        // targets() filters it out.
        server.clearRequests();
    }

    // Makes the home screen the only route. Left empty, `onOpenReports` makes the reports tile
    // open a page of its own, which tilesFollowThePermissions checks.
    HomeDashboardScreen* openHome(HomeDashboardScreen::Action onOpenReports = {})
    {
        auto* home = new HomeDashboardScreen(**services, [] {}, std::move(onOpenReports));
        window.navigator().pushAndRemoveAll(home);
        return home;
    }

    // Waits for the load the first show started.
    void settle(int requests)
    {
        // The number is the total since sign-in, not the number of new requests: a test that has
        // settled at 5 waits for 6 after one more. The server sees a request before the screen
        // sees its reply, hence the short wait that follows.
        QTRY_COMPARE(targets().size(), requests);
        QTest::qWait(50);
    }

    // The dashboard's requests; the branding read that follows a sign-in is not one.
    QStringList targets() const
    {
        QStringList seen;
        for (const RecordedRequest& request : server.requests()) {
            if (request.path != QLatin1String("/api/v1/branding"))
                seen << request.target();
        }
        return seen;
    }
};

// Finds a descendant by object name, hidden ones included, or gives null. Nest two calls to look
// inside one card when several cards use the same key.
template <class T = QWidget>
T* in(QWidget* root, const QString& key)
{
    return root->findChild<T*>(key);
}

// Puts the key into the answer for a missing label, so that a failed comparison names the widget
// that was not found.
QString labelText(QWidget* root, const QString& key)
{
    auto* label = in<QLabel>(root, key);
    return label ? label->text() : QStringLiteral("<no %1>").arg(key);
}

QStringList tileKeys(ActionGrid* grid)
{
    QStringList keys;
    for (QWidget* cell : grid->cells())
        keys << cell->objectName();
    return keys;
}

// One day of the trend. The defaults let the axis tests vary nothing but the net amount; it must
// be a readable decimal.
DailySalesPoint trendPoint(const char* net, int invoices = 1, QDate day = QDate(2026, 12, 1))
{
    return {day, invoices, Decimal::parse(std::string_view(net)).value()};
}

}  // namespace

class DashboardsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and data row. With the animation off, chart
    // tests need not wait for one to end.
    void init() { TrendChart::setAnimated(false); }

    // --- home: loading ---

    void homeLoadRunsInOrderByPermission_data()
    {
        const QString today = calendarDateText(QDate::currentDate());
        // Sales are asked for a single day, so both ends of the range are today.
        const QString sales = salesPath + QStringLiteral("?date_from=") + today + QStringLiteral("&date_to=") + today;
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("targets");
        // The stock summary is read whatever the permissions are. `report.view` puts three reads
        // before it and `cash.eod_close` adds one after it, which makes five with both.
        QTest::newRow("none") << QStringList{} << QStringList{stockPath};
        QTest::newRow("report.view") << QStringList{"report.view"}
                                     << QStringList{sales, balancesPath, onHandPath, stockPath};
        QTest::newRow("cash.eod_close") << QStringList{"cash.eod_close"} << QStringList{stockPath, eodPath};
        QTest::newRow("both") << QStringList{"report.view", "cash.eod_close"}
                              << QStringList{sales, balancesPath, onHandPath, stockPath, eodPath};
    }

    void homeLoadRunsInOrderByPermission()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, targets);
        DashboardFixture f(permissions);
        // Every step fails (the fake answers NOT_FOUND) and the next still runs.
        f.openHome();
        f.settle(int(targets.size()));
        // Compares the whole list, so both the order of the steps and the absence of requests
        // without permission are checked.
        QCOMPARE(f.targets(), targets);
    }

    // Fills the home screen from five good replies, then loads it again with failing ones to see
    // that each figure keeps its last known value.
    void homeShowsTheDaysFigures()
    {
        DashboardFixture f({"report.view", "cash.eod_close"});
        f.server.on("GET", salesPath, FakeReply::ok(salesSummary(4, "2360.50")));
        // The balances add up to 5,100.00. Murugan owes 5,000 with a limit of 0 and counts as over
        // it, so a zero limit is not read as unlimited; Lakshmi owes 100 of 500 and does not
        // count.
        f.server.on("GET", balancesPath,
                    FakeReply::ok({{"customers", Json::array({customer("Murugan", "5000.00", "0.00"),
                                                              customer("Lakshmi", "100.00", "500.00")})}}));
        // Only flagged products count: 2 + 3 = 5 batches expiring, while the 4 batches of the
        // third product are left out.
        f.server.on("GET", onHandPath,
                    FakeReply::ok({{"products", Json::array({onHand(2, true), onHand(3, true), onHand(4, false)})}}));
        f.server.on("GET", stockPath, FakeReply::ok(stockSummary(3, 2)));
        // A 404 here is an answer, not a failure: no cash day exists yet, which the card shows as
        // "Not Opened".
        f.server.on("GET", eodPath, FakeReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No session")));
        HomeDashboardScreen* home = f.openHome();
        f.settle(5);
        QCOMPARE(in<ChipLabel>(home, "home_store_active_pill")->iconColor(), AppColors::success);

        QCOMPARE(labelText(home, "home_sales_card_value"), "₹2,360.50");
        QCOMPARE(labelText(home, "home_sales_card_caption"), "4 invoices finalized");
        QCOMPARE(labelText(home, "home_receivables_card_value"), "₹5,100.00");
        QCOMPARE(labelText(home, "home_receivables_card_caption"), "1 over credit limit");
        QCOMPARE(in<CardFrame>(home, "home_receivables_card")->decoration().border.width, 1.5);
        QTRY_COMPARE(labelText(home, "home_cash_card_value"), "Not Opened");  // the last step
        QCOMPARE(labelText(home, "home_cash_card_caption"), "Open morning till");

        auto* expiry = in<AlertBanner>(home, "expiring_batches_alert_banner");
        QVERIFY(expiry && expiry->critical());
        QCOMPARE(expiry->message(), "5 inventory batch(es) expiring within 30 days.");
        auto* stock = in<AlertBanner>(home, "low_stock_alert_banner");
        QVERIFY(stock && stock->critical());
        QCOMPARE(stock->message(), "2 product(s) out of stock · 3 running low");
        // Out of stock and running low are added up for the tile: 2 + 3 = 5.
        QCOMPARE(in<ActionTile>(home, "open_stock_management_tile")->subtitle(), "5 need attention");

        // A reload whose sales step fails keeps the day's figure; a session now open replaces
        // "Not Opened", and a network failure after it leaves it.
        f.server.on("GET", salesPath, FakeReply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("boom")));
        f.server.on("GET", eodPath, FakeReply::ok(cashSession("1500.00")));
        // runTask returns when the load has finished, so the checks after it can compare at once
        // without retrying.
        runTask(home->loadDashboardData());
        QCOMPARE(labelText(home, "home_sales_card_value"), "₹2,360.50");
        QCOMPARE(labelText(home, "home_cash_card_value"), "₹1,500.00 Float");
        QCOMPARE(labelText(home, "home_cash_card_caption"), "Status: OPEN");
        // Closing the connection gives no answer at all. Unlike a 404 it says nothing about the
        // cash day, so the card must keep the opening float.
        f.server.on("GET", eodPath, FakeReply::closeConnection());
        runTask(home->loadDashboardData());
        QCOMPARE(labelText(home, "home_cash_card_value"), "₹1,500.00 Float");

        // An unreadable stock summary leaves the stock row as it was.
        f.server.on("GET", stockPath, FakeReply::ok({{"products", Json::array()}}));
        // The reply above has status 200 but lacks both counts. It must be treated as a failed
        // step, not as zero products in need of attention.
        runTask(home->loadDashboardData());
        QCOMPARE(in<AlertBanner>(home, "low_stock_alert_banner")->message(), "2 product(s) out of stock · 3 running low");
        f.window.saveScreenshot(QStringLiteral("home_dashboard"));
    }

    void theGreetingDrawsEveryGlyph()
    {
        DashboardFixture f({});
        HomeDashboardScreen* home = f.openHome();
        auto* greeting = in<QLabel>(home, "home_greeting");
        QCOMPARE(greeting->text(), "Good day, Meena 👋");
        // Every character, the wave included, comes from a font that has it: glyph 0 is the
        // missing-glyph box.
        QTextLayout layout(greeting->text(), greeting->font());
        // Glyph runs exist only after the text has been laid out, so the greeting is laid out here
        // by hand, in the label's own font and on a single line.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        // A run has one font throughout, so text that needs a fallback font is split into several
        // runs, and each must be checked against its own font.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            families << run.rawFont().familyName();
            const QList<quint32> glyphs = run.glyphIndexes();
            QVERIFY2(!glyphs.contains(0), qPrintable(run.rawFont().familyName()));
        }
        QVERIFY2(families.size() >= 2, qPrintable(families.join(", ")));  // the emoji falls back
        saveScreenshotOf(in(home, "home_welcome_banner"), QStringLiteral("home_banner"));
    }

    void cashDayNotOpenedThenNetworkFailureKeepsIt()
    {
        DashboardFixture f({"cash.eod_close"});
        f.server.on("GET", eodPath, FakeReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No session")));
        HomeDashboardScreen* home = f.openHome();
        // Two requests: the stock summary, which needs no permission, and the cash day.
        f.settle(2);
        QCOMPARE(labelText(home, "home_cash_card_value"), "Not Opened");
        f.server.on("GET", eodPath, FakeReply::closeConnection());
        runTask(home->loadDashboardData());
        // "Not Opened" was learned from an earlier answer, so a lost connection must not put the
        // placeholder back.
        QCOMPARE(labelText(home, "home_cash_card_value"), "Not Opened");
    }

    void alertsAndPlaceholders_data()
    {
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("critical");
        // Products that are out make the alert critical, with or without others running low;
        // running low alone is only a warning. Both facts share one message, joined by a dot.
        QTest::newRow("out only") << 2 << 0 << "2 product(s) out of stock" << true;
        QTest::newRow("low only") << 0 << 3 << "3 running low" << false;
        QTest::newRow("both") << 2 << 3 << "2 product(s) out of stock · 3 running low" << true;
    }

    void alertsAndPlaceholders()
    {
        QFETCH(int, out);
        QFETCH(int, low);
        QFETCH(QString, message);
        QFETCH(bool, critical);
        HomeFigures figures;
        figures.outOfStockProducts = out;
        figures.lowStockProducts = low;
        const std::vector<HomeAlert> alerts = homeAlerts(figures);
        // One alert even when both counts are set, not one for each.
        QCOMPARE(alerts.size(), std::size_t(1));
        QCOMPARE(alerts[0].message, message);
        QCOMPARE(alerts[0].critical, critical);
        QCOMPARE(alerts[0].button, "Manage Stock");

        // Before anything has loaded, each value is a dash and not a zero, so that missing figures
        // cannot be mistaken for real ones.
        const std::array<KeyFigure, 3> none = keyFigures(HomeFigures{});
        QCOMPARE(QStringList({none[0].value, none[0].caption, none[1].value, none[1].caption, none[2].value,
                              none[2].caption}),
                 QStringList({"—", "No sales yet", "—", "All accounts healthy", "—", "Open morning till"}));
        QVERIFY(homeAlerts(HomeFigures{}).empty());
    }

    // Follows a sale from the local queue to the badge, the alert and the outbox tile. Storing the
    // sale is one step and notifying is another; the screen reads the count again after the
    // notice.
    void queuedSaleUpdatesTheCount()
    {
        DashboardFixture f({});
        HomeDashboardScreen* home = f.openHome();
        f.settle(1);
        auto* badge = in<QLabel>(home, "home_pending_badge");
        QVERIFY(!badge->isVisible());
        QVERIFY(!in<QWidget>(home, "home_alerts")->isVisible());
        QCOMPARE(in<ActionTile>(home, "open_outbox_tile")->subtitle(), "0 pending sync");

        runTask((*f.services)->localDatabase().enqueueInvoice(QStringLiteral("sale-1"), QStringLiteral("{}")));
        (*f.services)->outboxEvents().notifyChanged();
        QTRY_VERIFY(badge->isVisible());
        QCOMPARE(badge->text(), "1");
        QCOMPARE(badge->accessibleName(), "1");
        QCOMPARE(in<AlertBanner>(home, "pending_sales_alert_banner")->message(),
                 "1 offline sale(s) waiting for server sync.");
        QCOMPARE(in<ActionTile>(home, "open_outbox_tile")->subtitle(), "1 pending sync");
        // Only the count was read again.
        waitPastDelays();
        // Still the single stock request of the first load: a change in the outbox must not reload
        // the dashboard from the server.
        QCOMPARE(f.targets().size(), 1);

        // The alerts are built again: the focus stays on the action of the same alert.
        const auto action = [home] {
            // Looks the button up afresh on each call. The alerts are rebuilt when the count
            // changes, so a pointer kept from before could refer to a deleted widget.
            return in<QWidget>(in<QWidget>(home, "pending_sales_alert_banner"), "alert_banner_action");
        };
        action()->setFocus();
        QVERIFY(action()->hasFocus());
        runTask((*f.services)->localDatabase().enqueueInvoice(QStringLiteral("sale-2"), QStringLiteral("{}")));
        (*f.services)->outboxEvents().notifyChanged();
        QTRY_COMPARE(in<AlertBanner>(home, "pending_sales_alert_banner")->message(),
                     "2 offline sale(s) waiting for server sync.");
        // Focus must be on the new button, not merely on some widget. It is retried because the
        // rebuild runs after the notice.
        QTRY_COMPARE(QApplication::focusWidget(), action());
    }

    // Tests both sides of the 600 pixel limit. At 599 the cards keep a fixed width of 270, and
    // three of them (810) do not fit, so the row scrolls; at 600 they divide the width between
    // them.
    void keyFiguresShareTheRowFrom600()
    {
        KeyFigureRow row;
        row.setFigures(keyFigures(HomeFigures{}));
        row.resize(599, 200);
        row.show();
        QVERIFY(row.scrollsSideways());
        QCOMPARE(row.findChild<CardFrame*>("home_sales_card")->width(), 270);
        row.resize(600, 200);
        QVERIFY(!row.scrollsSideways());
        // Lets the pending layout run, since the card's width is read right after the row was
        // resized.
        QCoreApplication::processEvents();
        QVERIFY(row.findChild<CardFrame*>("home_sales_card")->width() > 150);
    }

    // --- home: tiles ---

    void tilesFollowThePermissions()
    {
        {
            // The inner block tears the first session, window and server down before the second
            // fixture is built.
            DashboardFixture f({});
            HomeDashboardScreen* home = f.openHome();
            f.settle(1);
            // These four tiles need no permission, and the manage grid is empty without any.
            QCOMPARE(tileKeys(in<ActionGrid>(home, "home_quick_grid")),
                     QStringList({"open_counter_tile", "open_customer_ledger_tile", "open_stock_management_tile",
                                  "open_outbox_tile"}));
            QVERIFY(in<ActionGrid>(home, "home_manage_grid")->cells().empty());
        }
        DashboardFixture f(everyPermission);
        HomeDashboardScreen* home = f.openHome();
        // All permissions give the full load of five requests: three report reads, the stock
        // summary and the cash day.
        f.settle(5);
        QCOMPARE(tileKeys(in<ActionGrid>(home, "home_quick_grid")),
                 QStringList({"open_counter_tile", "open_customer_ledger_tile", "open_stock_management_tile",
                              "open_receive_stock_tile", "open_suppliers_tile", "open_cash_drawer_tile",
                              "open_reports_tile", "open_business_insights_tile", "open_outbox_tile",
                              "open_pairing_code_tile"}));
        QCOMPARE(tileKeys(in<ActionGrid>(home, "home_manage_grid")),
                 QStringList({"open_products_tile", "open_categories_brands_tile", "open_locations_tile",
                              "open_tax_profiles_tile", "open_stock_counts_tile", "open_invoice_history_tile",
                              "open_grn_history_tile", "open_sales_return_tile", "open_contra_tile", "open_staff_tile",
                              "open_device_management_tile", "open_financial_years_tile", "open_audit_log_tile",
                              "open_store_settings_tile"}));
        // No stock reply was set, so that step failed and the tile keeps its standing text instead
        // of a number needing attention.
        QCOMPARE(in<ActionTile>(home, "open_stock_management_tile")->subtitle(), "Real-time stock & reorder");

        // Without the shell's reports action the tile opens the reports screen as a page.
        QTest::mouseClick(in<QAbstractButton>(home, "open_reports_tile"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ReportsScreen*>(f.window.navigator().current()));
        // The sixth request comes after the reports page opens; the wait also lets it finish
        // before the fixture goes.
        f.settle(6);
    }

    // Qt takes a single ampersand in a button's text as a shortcut mark and does not draw it. The
    // shown texts and the names for screen readers must both still carry it.
    void tilesShowTheirAmpersands()
    {
        DashboardFixture f(everyPermission);
        HomeDashboardScreen* home = f.openHome();
        f.settle(5);
        auto* brands = in<ActionTile>(home, "open_categories_brands_tile");
        QCOMPARE(brands->accessibleName(), "Categories & Brands");
        QCOMPARE(brands->shownTitle(), "Categories & Brands");
        auto* counter = in<ActionTile>(home, "open_counter_tile");
        QCOMPARE(counter->shownSubtitle(), "Search, scan & checkout");
        QCOMPARE(counter->accessibleDescription(), "Search, scan & checkout");
        QCOMPARE(in<ActionTile>(home, "open_reports_tile")->accessibleName(), "Analytics & Reports");
        QCOMPARE(in<QWidget>(home, "home_store_active_pill")->accessibleName(), "STORE ACTIVE");
    }

    void gridColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("compact");
        // Each pair of widths stands on either side of a breakpoint: 768 brings the third column
        // and ends the compact form, 1100 brings the fourth column.
        QTest::newRow("767") << 767 << 2 << true;
        QTest::newRow("768") << 768 << 3 << false;
        QTest::newRow("1099") << 1099 << 3 << false;
        QTest::newRow("1100") << 1100 << 4 << false;
    }

    void gridColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(bool, compact);
        ActionGrid grid;
        // Five tiles are one more than the largest column count, so there is a second row at every
        // width tested.
        for (int i = 0; i < 5; ++i)
            grid.addTile(new ActionTile(QStringLiteral("Tile"), QStringLiteral("Subtitle"), QStringLiteral("star"),
                                        Qt::red, Qt::blue));
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QCOMPARE(grid.columns(), columns);
        auto* tile = static_cast<ActionTile*>(grid.cells().front());
        QCOMPARE(tile->compact(), compact);
        // Compact tiles drop the subtitle, and only they do.
        QCOMPARE(tile->shownSubtitle().isEmpty(), compact);
        const double ratio = compact ? 1.02 : 1.18;
        // Tiles keep a ratio of width to height, a little wider when not compact. The tolerance
        // absorbs rounding to whole pixels.
        QVERIFY(qAbs(double(tile->width()) / tile->height() - ratio) < 0.02);
        // The cell at index `columns` is the first of the second row, so its top lies one tile
        // height plus the 12 pixel gap down.
        QCOMPARE(grid.cells()[std::size_t(columns)]->y(), tile->height() + 12);
    }

    // --- analytics: chart arithmetic ---

    void trendAxisAndLabels()
    {
        std::vector<DailySalesPoint> points;
        for (int i = 0; i < 14; ++i)
            points.push_back(trendPoint(i == 5 ? "1000.00" : "250.00"));
        // The axis ends at 1.2 times the highest day plus 1: 1000 × 1.2 + 1 = 1201. The added 1
        // keeps the axis from having no height when all days are zero.
        QCOMPARE(trendAxisMaximum(points), 1201.0);
        // Four equal steps from zero to the maximum: 1201 / 4 = 300.25.
        QCOMPARE(trendGridValues(1201), (std::vector<double>{0, 300.25, 600.5, 900.75, 1201}));
        // Fourteen days are too many to label, so every third gets a label; with three days or
        // fewer each has its own.
        QCOMPARE(bottomLabelPositions(14), (std::vector<int>{0, 3, 6, 9, 12}));
        QCOMPARE(bottomLabelPositions(1), std::vector<int>{0});
        QCOMPARE(bottomLabelPositions(3), (std::vector<int>{0, 1, 2}));
        // From thousands on the label is shortened to one decimal and a "k"; smaller values are
        // written as whole numbers.
        QCOMPARE(trendValueLabel(1500), "1.5k");
        QCOMPARE(trendValueLabel(250), "250");
        // Every day below zero or all days alike still give a sane axis.
        QCOMPARE(trendAxisMaximum({trendPoint("-300.00"), trendPoint("-5.00")}), 1.0);
        // The same rule with other numbers: 50 × 1.2 + 1 = 61. Days all below zero count as a
        // highest value of 0, which leaves the 1 expected above.
        QCOMPARE(trendAxisMaximum({trendPoint("50.00"), trendPoint("50.00")}), 61.0);
        QCOMPARE(trendTooltipLines(trendPoint("1234.50", 1, QDate(2026, 12, 14))),
                 QStringList({"14 Dec", "₹1,234.50", "1 bill"}));
        QCOMPARE(trendTooltipLines(trendPoint("0.00", 3)).last(), "3 bills");
        // A day sent as a date-time is its own date, in whatever zone it was written.
        for (const char* sent : {"2026-12-14", "2026-12-14T23:30:00-05:00", "2026-12-14T00:30:00+05:30"}) {
            // In UTC the second text would fall on 15 December and the third on 13 December. All
            // must read as the 14th, so the date is taken as written and never converted.
            const Json day = {{"date", sent}, {"invoice_count", 1}, {"net_sales", "1"}};
            QCOMPARE(chartDayLabel(DailySalesPoint::fromJson(day).date), "14 Dec");
        }
    }

    void trendPointsStayInThePlot()
    {
        TrendChart chart;
        // The plot lies inside margins of 44 on the left, 8 on the right, 8 at the top and 28 at
        // the bottom. At width 400 that leaves 348, so a single day stands at 44 + 174 = 218.
        chart.resize(400, 220);
        chart.setPoints({trendPoint("500.00")});
        // A single day stands in the middle.
        QCOMPARE(chart.pointAt(0).x(), 44 + (400 - 44 - 8) / 2.0);
        chart.setPoints({trendPoint("-200.00"), trendPoint("100.00")});
        // A negative day is held at the bottom edge of the plot, 220 - 28 = 192, instead of being
        // drawn over the date labels.
        QCOMPARE(chart.pointAt(0).y(), 220.0 - 28);
        chart.setPoints({trendPoint("123456789012.34"), trendPoint("1.00")});
        QVERIFY(chart.pointAt(0).y() >= 8);
        // 123456789012.34 × 1.2 + 1 is about 148148146815.8, which in thousands is 148148146.8.
        // There is no larger unit than "k", and the digits must not turn into an exponent.
        QCOMPARE(trendValueLabel(trendAxisMaximum({trendPoint("123456789012.34")})), "148148146.8k");
    }

    void ringSections()
    {
        const std::vector<TenderTotal> tenders{{"CASH", *Decimal::parse(std::string_view("300.00"))},
                                               {"CARD", Decimal(0)},
                                               {"UPI", *Decimal::parse(std::string_view("100.00"))}};
        const std::vector<RingSection> payment = paymentSections(tenders);
        // CARD took nothing and gets no section. The shares are of the 400.00 total: 300 gives 75%
        // and 100 gives 25%.
        QCOMPARE(payment.size(), std::size_t(2));
        QCOMPARE(payment[0].label, "75%");
        QCOMPARE(payment[1].label, "25%");
        // Colours follow the position among the sections kept: UPI is the third tender but the
        // second section, so it gets colour 1.
        QCOMPARE(payment[1].colour, paymentColour(1));
        // The colours repeat from the start at index 6, so any number of tenders can be drawn.
        QCOMPARE(paymentColour(6), paymentColour(0));

        const auto labels = [](const std::vector<RingSection>& sections) {
            QStringList texts;
            for (const RingSection& section : sections)
                texts << section.label;
            return texts;
        };
        // Stock sections are labelled with counts, not percentages. The first number is the
        // product total and is no section itself; counts of zero are left out, as the next line
        // shows.
        QCOMPARE(labels(stockSections({6, 3, 2, 1, Decimal(0)})), QStringList({"3", "2", "1"}));
        QCOMPARE(labels(stockSections({4, 4, 0, 0, Decimal(0)})), QStringList({"4"}));
        // Nothing to share, whether no product is counted or none falls in a section.
        for (const DashboardStockHealth& empty : {DashboardStockHealth{0, 0, 0, 0, Decimal(0)},
                                                  DashboardStockHealth{5, 0, 0, 0, Decimal(0)}}) {
            // With nothing to share the ring still gets one unlabelled section in its own colour,
            // so that a ring is drawn at all. The second case has 5 products but none in any
            // section.
            const std::vector<RingSection> ring = stockSections(empty);
            QCOMPARE(ring.size(), std::size_t(1));
            QCOMPARE(ring[0].colour, emptyRingColour);
            QVERIFY(ring[0].label.isEmpty());
        }
    }

    // The arrow carries the sign, so the number has none. Halves round away from zero in both
    // directions, 12.5 to 13 and -12.5 to 13 with a down arrow, and zero counts as a rise.
    void growthPill_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("rise") << 25.0 << "↑25%";
        QTest::newRow("fall") << -12.6 << "↓13%";
        QTest::newRow("zero") << 0.0 << "↑0%";
        QTest::newRow("half up") << 12.5 << "↑13%";
        QTest::newRow("half down") << -12.5 << "↓13%";
    }

    void growthPill()
    {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(growthPillText(percent), text);
    }

    // --- analytics: the screen ---

    void analyticsShowsTheOverview()
    {
        DashboardFixture f({"report.view"}, {1000, 900});
        Json reply = overviewSample();
        // Adds six debtors to the one in the sample, which makes seven. The card lists only the
        // first five, so it ends with Debtor 5.
        for (int i = 2; i <= 7; ++i)
            reply["receivables"].push_back(
                {{"customer_id", "c"}, {"name", "Debtor " + std::to_string(i)}, {"balance", "10.00"}, {"credit_limit", "0"}});
        f.server.on("GET", overviewPath, FakeReply::ok(reply));
        auto* screen = new AnalyticsDashboardScreen(**f.services);
        f.window.navigator().pushAndRemoveAll(screen);
        QTRY_VERIFY(screen->overview().has_value());
        QTest::qWait(20);

        QCOMPARE(in<ElidedLabel>(screen, "kpi_today_net_sales_value")->accessibleName(), "₹1,500.00");
        // The pill's key is the same in whichever card has one, so the card is found first and the
        // pill inside it. The invoices card must have none.
        QCOMPARE(in<QWidget>(in<QWidget>(screen, "kpi_today_net_sales"), "kpi_growth_pill")->accessibleName(), "↑25%");
        QVERIFY(!in<QWidget>(in<QWidget>(screen, "kpi_today_invoices"), "kpi_growth_pill"));
        QCOMPARE(in<ElidedLabel>(screen, "kpi_today_invoices_value")->text(), "3");
        // Amounts are grouped the Indian way: three digits, then pairs, so 125000 reads 1,25,000.
        QCOMPARE(in<ElidedLabel>(screen, "kpi_stock_value_value")->text(), "₹1,25,000.00");

        auto* debtors = in<QWidget>(screen, "dashboard_receivables_card");
        const QList<ElidedLabel*> rows = debtors->findChildren<ElidedLabel*>("dashboard_receivables_card_row");
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.first()->text(), "Murugan Dairy");
        QCOMPARE(rows.last()->text(), "Debtor 5");

        const QList<ElidedLabel*> customers = screen->findChildren<ElidedLabel*>("recent_customer_name");
        QCOMPARE(customers.size(), 2);
        QCOMPARE(customers[1]->text(), "Walk-in Customer");
        QVERIFY(in<QWidget>(screen, "recent_paid_badge"));
        QVERIFY(in<QWidget>(screen, "recent_pending_badge"));
        QCOMPARE(screen->findChildren<QLabel*>("recent_invoice_line")[1]->text(), "INV-0043");

        // The charts speak their titles and the texts they paint.
        auto* ring = in<RingChart>(screen, "dashboard_payment_ring");
        QCOMPARE(ring->accessibleName(), "Payment Mix (Last 30 Days)");
        // A ring's texts are painted, not held in labels, so the accessible description is what
        // makes them readable to assistive tools and to this test.
        QCOMPARE(ring->accessibleDescription(), "75%\n25%");
        QCOMPARE(in<QWidget>(screen, "dashboard_payment_mix_card")->findChildren<QWidget*>("legend_row").size(), 2);
        auto* trend = in<TrendChart>(screen, "dashboard_trend_chart");
        QCOMPARE(trend->accessibleName(), "14-Day Sales Trend");
        // The axis values come first, then the dates. A maximum of 1201 gives steps of 300.25,
        // rounded to 300, 601 and 901, and the top is shortened to 1.2k.
        QCOMPARE(trend->accessibleDescription(), "0\n300\n601\n901\n1.2k\n13 Dec\n14 Dec");
        trend->hover(1);
        // Hovering adds the tooltip's lines to the end of the description, so what the tooltip
        // says is spoken as well.
        QVERIFY(trend->accessibleDescription().endsWith("14 Dec\n₹250.00\n2 bills"));
        // The first call set the hovered day directly; this one goes through a real mouse move,
        // which must pick the day nearest to that point.
        QTest::mouseMove(trend, trend->pointAt(0).toPoint());
        QCOMPARE(trend->hovered(), std::optional<int>(0));
        f.window.saveScreenshot(QStringLiteral("analytics_dashboard"));
    }

    void analyticsLayoutBreaksAt700()
    {
        const DashboardOverview overview = DashboardOverview::fromJson(overviewSample());
        // Width 700 is still the narrow layout, with two columns and the balance cards stacked;
        // one pixel more gives three columns and cards side by side.
        for (const auto& [width, columns, side] : {std::tuple{700, 2, false}, std::tuple{701, 3, true}}) {
            KpiGrid grid(overview);
            grid.resize(width, grid.heightForWidth(width));
            grid.show();
            QCOMPARE(grid.columns(), columns);
            const QWidget* card = grid.cells().front();
            // Cards are twice as wide as high in three columns and one and a half times in two.
            // The tolerance is for whole pixels.
            QVERIFY(qAbs(double(card->width()) / card->height() - (columns == 3 ? 2.0 : 1.5)) < 0.02);
            BalanceCards cards(overview);
            cards.resize(width, 600);
            cards.show();
            QCOMPARE(cards.sideBySide(), side);
        }
    }

    // A shop with no activity: each section must say so in its own words, while the key figures at
    // the top remain.
    void analyticsEmptyOverview()
    {
        DashboardFixture f({"report.view"});
        Json reply = overviewSample();
        for (const char* key : {"sales_trend", "top_products", "receivables", "payables", "recent_invoices"})
            reply[key] = Json::array();
        // The tender list is not empty, but its only total is zero. That must read as "No payments
        // yet" just like an empty list.
        reply["last_30_days"]["by_tender"] = Json::array({{{"method", "CASH"}, {"total", "0.00"}}});
        reply["stock_health"] = {{"total_products", 0}, {"in_stock", 0}, {"low_stock", 0}, {"out_of_stock", 0},
                                 {"total_stock_value", "0.00"}};
        f.server.on("GET", overviewPath, FakeReply::ok(reply));
        auto* screen = new AnalyticsDashboardScreen(**f.services);
        f.window.navigator().pushAndRemoveAll(screen);
        QTRY_VERIFY(screen->overview().has_value());
        QStringList empties;
        for (QLabel* label : screen->findChildren<QLabel*>("overview_empty_text"))
            empties << label->text();
        // The texts are compared in the order the widgets are found, so moving a section in the
        // screen can change this list.
        QCOMPARE(empties, QStringList({"No sales yet", "No payments yet", "No sales yet", "No outstanding receivables",
                                       "No outstanding payables", "No invoices yet"}));
        QCOMPARE(in<RingChart>(screen, "dashboard_stock_ring")->sections().front().colour, emptyRingColour);
        QCOMPARE(in<QLabel>(screen, "dashboard_stock_total")->text(), "0 products total");
        QVERIFY(in<QWidget>(screen, "kpi_today_net_sales"));
    }

    // Goes through one screen's states in turn: unreadable reply, refusal, slow reply, success,
    // failed reload and recovery. Each step starts from the state the one before it left, so their
    // order matters.
    void analyticsFailures()
    {
        DashboardFixture f({"report.view"});
        Json broken = overviewSample();
        // A count sent as 3.0 is a floating-point number in JSON, not an integer. The reader must
        // reject the whole reply, which shows as a failure to load.
        broken["today"]["invoice_count"] = 3.0;
        f.server.on("GET", overviewPath, FakeReply::ok(broken));
        auto* screen = new AnalyticsDashboardScreen(**f.services);
        f.window.navigator().pushAndRemoveAll(screen);
        QTRY_VERIFY(!screen->loading());
        auto* error = in<FailureBox>(screen, "dashboard_error");
        QVERIFY(error->isVisible());
        QVERIFY(error->message().startsWith("Could not load the dashboard: "));

        // A refusal shows no Retry: asking again cannot help.
        f.server.on("GET", overviewPath,
                    FakeReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Reports are not allowed")));
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(error->message(), "Reports are not allowed");
        QVERIFY(!error->retryButton()->isVisible());

        // A held reply: the refresh button waits with it; then the overview shows.
        FakeReply held = FakeReply::ok(overviewSample());
        // Set with `on`, the hold applies to every overview request until another reply is set, so
        // a second request sent too early would be held and counted as well.
        held.hold = true;
        f.server.on("GET", overviewPath, held);
        auto* refresh = in<QToolButton>(screen, "dashboard_refresh_button");
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(!refresh->isEnabled());
        QVERIFY(f.server.waitForRequests(3));
        // F5 waits like the button, and then reloads as it does.
        QTest::keyClick(screen, Qt::Key_F5);
        // The three are the unreadable reply, the refusal and the one now held. F5 during a load
        // must add no fourth.
        QCOMPARE(countAfterDelays(f.server, "GET", overviewPath), 3);
        f.server.releaseHeld();
        QTRY_VERIFY(screen->overview().has_value());
        QVERIFY(refresh->isEnabled());
        // Replaces the held reply before F5 is pressed; otherwise this reload would hang as the
        // last one did.
        f.server.on("GET", overviewPath, FakeReply::ok(overviewSample()));
        QTest::keyClick(screen, Qt::Key_F5);
        QTRY_COMPARE(f.server.countOf("GET", overviewPath), 4);
        QTRY_VERIFY(refresh->isEnabled());

        // A failed reload keeps the figures, with its failure and Retry above them; Retry asks the
        // server again and shows what it answers.
        f.server.on("GET", overviewPath, FakeReply::closeConnection());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_VERIFY(refresh->isEnabled());
        // Unlike the failure of a first load, a failed reload leaves the old figures on screen
        // beneath the error.
        QVERIFY(in<QWidget>(screen, "kpi_today_net_sales")->isVisible());
        auto* reloadError = in<FailureBox>(screen, "dashboard_error");
        QVERIFY(reloadError->isVisible());
        QVERIFY(!reloadError->message().isEmpty());
        QVERIFY(reloadError->retryButton()->isVisible());
        Json later = overviewSample();
        // An amount different from the 1,500.00 shown before, so that the check below can tell the
        // new answer from the figures that were kept.
        later["today"]["net_sales"] = "2750.00";
        f.server.on("GET", overviewPath, FakeReply::ok(later));
        // Read just before the click, so the check needs exactly one more request and does not
        // depend on how many came earlier.
        const int asked = f.server.countOf("GET", overviewPath);
        QTest::mouseClick(reloadError->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.countOf("GET", overviewPath), asked + 1);
        QTRY_COMPARE(in<ElidedLabel>(screen, "kpi_today_net_sales_value")->accessibleName(), "₹2,750.00");
        QVERIFY(!reloadError->isVisible());
        QVERIFY(in<QWidget>(screen, "kpi_today_net_sales")->isVisible());
    }
};

// Runs the tests under a QApplication. The generated .moc file has to be included after the class,
// because its Q_OBJECT declaration stands in this source file.
QTEST_MAIN(DashboardsTest)
#include "test_dashboards.moc"
