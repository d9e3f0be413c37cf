/*
 * Runs the reports screen in a test window against a fake API server and checks which requests go
 * out, what the tabs show and which CSV text is handed to a recording share. The Reports fixture
 * pins the clock, registers a readable reply for the four report paths and only then pushes the
 * screen, since the sales tab asks for its figures without further prompting. Tests reach a page
 * through salesTab() or list(), which wait for its load to end, and may replace a reply before
 * they refresh or pick a new period. The date picker is answered by a callback that has to be
 * queued before the key press that opens it.
 */
#include "core/session/secure_storage.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/spinner.h"
#include "fake_api_server.h"
#include "features/reports/report_list_tab.h"
#include "features/reports/reports_screen.h"
#include "features/reports/sales_summary_tab.h"
#include "quiet_wait.h"
#include "recording_platforms.h"
#include "test_app.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString salesPath = QStringLiteral("/api/v1/reports/sales-summary");
const QString stockPath = QStringLiteral("/api/v1/reports/stock-on-hand");
const QString balancesPath = QStringLiteral("/api/v1/reports/customer-balances");
const QString historyPath = QStringLiteral("/api/v1/reports/eod-history");

Json sales(const char* gross, Json tenders = Json::array())
{
    return {{"invoice_count", 12}, {"gross_sales", gross},     {"discount_total", "10"},
            {"tax_total", "61.5"}, {"net_sales", "1286.005"}, {"by_tender", std::move(tenders)}};
}

// The two products differ where the cards and the CSV have to differ: p1 carries no expiry fields
// at all, while p2 has both and a comma in its name. The quantities end in zeros, so 40.000 must
// show as 40 and 2.50 be exported as 2.5.
Json stockReply()
{
    return {{"products", Json::array({{{"product_id", "p1"}, {"sku", "CF-50"}, {"name", "Cattle feed"},
                                       {"total_available", "40.000"}, {"batch_count", 3}},
                                      {{"product_id", "p2"}, {"sku", "MM-1"}, {"name", "Mineral, mix"},
                                       {"total_available", "2.50"}, {"batch_count", 1},
                                       {"expiring_within_30_days", true}, {"nearest_expiry", "2025-04-30"}}})}};
}

// These customers sit on either side of the credit limit: c1 owes exactly 5000 of 5000, c2 is over
// by 0.01. The lower-case name and the empty one test the avatar letter.
Json balancesReply()
{
    return {{"customers", Json::array({{{"customer_id", "c1"}, {"name", "arun"}, {"balance", "5000"}, {"credit_limit", "5000"}},
                                       {{"customer_id", "c2"}, {"name", ""}, {"balance", "5000.01"}, {"credit_limit", "5000"}}})}};
}

// The variance and the counted cash are taken as Json so that a day can carry null for both, which
// a string parameter could not express.
Json day(const char* date, Json variance, Json actual)
{
    return {{"business_date", date}, {"opening_cash", "500"},   {"cash_sales", "1200.5"}, {"cash_refunds", "0"},
            {"expected_cash", "1700.5"}, {"actual_cash", std::move(actual)}, {"variance", std::move(variance)},
            {"status", "CLOSED"}};
}

// Members are destroyed in reverse order, so the window goes before the services, and the services
// before the share and the server they were given. Keep this order when adding a member.
struct Reports {
    FakeApiServer server;
    RecordingShare share;
    // Optional because the services need the server's base URL, so they are built in the
    // constructor's body, after listen().
    std::optional<TestServices> services;
    TestWindow window;
    ReportsScreen* screen = nullptr;

    Reports()
    {
        // Today becomes 31 March 2025, which decides the opening sales period, the dates in the
        // list reports' file names and the last day the picker offers. It has to be set before the
        // screen is built.
        Clock::setForTests(QDateTime(QDate(2025, 3, 31), QTime(22, 0)));
        server.listen();
        share.closesAtOnce = true;
        PlatformPlugins platform;
        platform.share = &share;
        services.emplace(server.baseUrl(), platform);
        services->holdSession(QStringLiteral("acc"));
        server.on("GET", salesPath, FakeReply::ok(sales("1234.5")));
        server.on("GET", stockPath, FakeReply::ok(stockReply()));
        server.on("GET", balancesPath, FakeReply::ok(balancesReply()));
        // Expected cash is 1700.5 on each day, so the three days give a shortage (1680.5 - 1700.5
        // = -20), a day with no count, and a surplus (1715.5 - 1700.5 = 15).
        server.on("GET", historyPath,
                  FakeReply::ok({{"sessions", Json::array({day("2025-03-07", "-20", "1680.5"), day("2025-03-08", nullptr, nullptr),
                                                           day("2025-03-09", "15", "1715.5")})}}));
        window.navigator().push(new QWidget);
        screen = new ReportsScreen(**services);
        (void)window.navigator().push(screen);
    }
    // The pinned time is static state of Clock, not of this fixture, and would otherwise carry
    // over into whatever runs next.
    ~Reports() { Clock::reset(); }

    // Waits up to ten seconds for the load to end. A timeout stops the whole run with qFatal,
    // because QVERIFY returns without a value and so cannot stand in a function that returns a
    // reference.
    SalesSummaryTab& salesTab()
    {
        SalesSummaryTab* tab = screen->salesTab();
        if (!QTest::qWaitFor([tab] { return !tab->isLoading(); }, 10000))
            qFatal("the sales summary did not load");
        return *tab;
    }
    // Showing a tab for the first time starts its load, so the index is set before the wait: 1 is
    // stock, 2 balances and 3 the end-of-day history. A load that fails ends the wait too, which
    // the retry test relies on.
    ReportListTab& list(int tab)
    {
        screen->tabs()->setCurrentIndex(tab);
        ReportListTab* page = screen->listTab(tab);
        if (!page || !QTest::qWaitFor([page] { return !page->isLoading(); }, 10000))
            qFatal("the report did not load");
        return *page;
    }
    // Path and query of the requests in the order the server recorded them, so one comparison
    // checks number, order and parameters together.
    QStringList targets() const
    {
        QStringList all;
        for (const RecordedRequest& request : server.requests())
            all << request.target();
        return all;
    }
};

// Gives null when no such child exists. That lets a test wait for a widget to appear, but a
// misspelt name crashes at the first use of the result.
template <class T = QWidget>
T* in(QWidget* screen, const char* key)
{
    return screen->findChild<T*>(QLatin1String(key));
}

const ReportCard& cardOf(ReportListTab& page, const QString& key)
{
    // A missing key ends the run here, as a negative row cast to size_t would index far outside
    // the cards.
    const int row = page.model().rowOf(key);
    if (row < 0)
        qFatal("no card %s", qPrintable(key));
    return page.model().cards()[static_cast<std::size_t>(row)];
}

// Picks start to end in the range picker once it is up, after checking its bounds.
void pickRange(QDate start, QDate end, QDate* firstOffered = nullptr, QDate* lastOffered = nullptr)
{
    // This only queues the answer, so pickRange() has returned by the time the dialog opens. The
    // dates and pointers are therefore captured by value, and the variables behind firstOffered
    // and lastOffered must still be alive then.
    DialogAnswerer::answerNext([=](QDialog& dialog) {
        auto* from = dialog.findChild<QCalendarWidget*>("date_range_start_calendar");
        auto* to = dialog.findChild<QCalendarWidget*>("date_range_end_calendar");
        if (firstOffered)
            *firstOffered = from->minimumDate();
        if (lastOffered)
            *lastOffered = to->maximumDate();
        from->setSelectedDate(start);
        to->setSelectedDate(end);
        QVERIFY(clickButton(dialog, "OK"));
    });
}

}  // namespace

// Each test builds its own Reports on the stack and so starts with a fresh server, window and
// clock. The theme and the queue of dialog answers are shared between tests.
class ReportsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // An answer still queued when a test stops early would otherwise be given to a dialog of the
    // next test.
    void cleanup() { clearDialogAnswers(); }

    void eachReportIsAskedForTheFirstTimeItsTabIsShown()
    {
        Reports r;
        r.salesTab();
        // Comparing the whole list also shows that the three tabs not yet opened have asked for
        // nothing.
        QCOMPARE(r.targets(), QStringList{salesPath + "?date_from=2025-03-31&date_to=2025-03-31"});
        QCOMPARE(in<QLabel>(r.screen, "sales_date_range_text")->text(), "31 Mar 2025 – 31 Mar 2025");
        QCOMPARE(r.screen->tabs()->tabBar()->tabText(3), "EOD History");
        // Tabs 1 and 0 are shown a second time here, so five switches may add only three requests
        // to the first one.
        for (int tab : {1, 2, 3, 1, 0})
            r.screen->tabs()->setCurrentIndex(tab);
        QTRY_COMPARE(r.targets().size(), 4);
        // The wait above ends as soon as four requests are in. Pausing longer gives a repeated
        // request time to arrive, and it would then make the list below too long.
        waitPastDelays();
        QCOMPARE(r.targets().mid(1), (QStringList{stockPath, balancesPath, historyPath}));
    }

    void salesExportIsNamedByThePeriodOnScreen()
    {
        Reports r;
        SalesSummaryTab& tab = r.salesTab();
        QDate first, last;
        // Queued before the space key is pressed on the tile, since that press opens the picker.
        pickRange(QDate(2025, 3, 1), QDate(2025, 3, 31), &first, &last);
        in<QWidget>(r.screen, "sales_date_range_tile")->setFocus();
        QTest::keyClick(in<QWidget>(r.screen, "sales_date_range_tile"), Qt::Key_Space);
        QTRY_VERIFY(r.targets().contains(salesPath + "?date_from=2025-03-01&date_to=2025-03-31"));
        QCOMPARE(first, QDate(2020, 1, 1));
        QCOMPARE(last, QDate(2025, 4, 1));  // this moment plus a day
        QTRY_VERIFY(!tab.isLoading());
        // isVisibleTo() asks whether the widget would show if the screen did, so the result does
        // not depend on the state of the window itself.
        QVERIFY(!in(r.screen, "sales_tenders_card")->isVisibleTo(r.screen));

        in<QToolButton>(r.screen, "sales_export_csv_button")->click();
        QTRY_COMPARE(r.share.calls, 1);
        QCOMPARE(r.share.fileName, "sales-summary-2025-03-01-to-2025-03-31.csv");
        // Money is written with two decimals and no thousands separator, and the count stays a
        // whole number. 1286.005 becomes 1286.01, so the half is rounded up.
        QCOMPARE(r.share.content, QByteArray("Metric,Amount\nInvoices,12\nGross Sales,1234.50\nDiscounts,10.00\n"
                                             "Tax,61.50\nNet Sales,1286.01\n"));

        // While a later period loads, none of the figures read before stand under it, nor can they
        // be exported under its name: the spinner stands in their place.
        FakeReply held = FakeReply::ok(sales("99"));
        // The server keeps this reply back until releaseHeld(), which freezes the tab in its
        // loading state for the checks below.
        held.hold = true;
        r.server.on("GET", salesPath, held);
        pickRange(QDate(2025, 2, 1), QDate(2025, 2, 28));
        QTest::keyClick(in<QWidget>(r.screen, "sales_date_range_tile"), Qt::Key_Space);
        // Once the request is held the new period has certainly been asked for, so the checks that
        // follow cannot pass on the state before it.
        QTRY_COMPARE(r.server.heldCount(), 1);
        QCOMPARE(in<QLabel>(r.screen, "sales_date_range_text")->text(), "01 Feb 2025 – 28 Feb 2025");
        QVERIFY(!tab.summary());
        for (const char* key : {"sales_breakdown_card", "sales_tenders_card", "sales_export_csv_button"})
            QVERIFY2(!in(r.screen, key)->isVisibleTo(r.screen), key);
        QVERIFY(!in(r.screen, "sales_summary_error")->isVisibleTo(r.screen));
        QVERIFY(tab.findChild<CentredSpinner*>()->isVisibleTo(r.screen));
        r.server.releaseHeld();
        QTRY_VERIFY(!tab.isLoading());
        QVERIFY(!tab.findChild<CentredSpinner*>()->isVisibleTo(r.screen));
        in<QToolButton>(r.screen, "sales_export_csv_button")->click();
        QTRY_COMPARE(r.share.calls, 2);
        QCOMPARE(r.share.fileName, "sales-summary-2025-02-01-to-2025-02-28.csv");
    }

    void tendersTakeTheColourOfTheirMethod()
    {
        Reports r;
        r.server.on("GET", salesPath,
                    FakeReply::ok(sales("100", Json::array({{{"method", "cash"}, {"total", "60"}},
                                                            {{"method", "UPI"}, {"total", "30"}},
                                                            {{"method", "CREDIT"}, {"total", "10"}}}))));
        in<QToolButton>(r.screen, "reports_refresh_button")->click();
        // Waits for the third tender row and not for the end of a load: the fixture's own reply
        // has no tenders, so only the new reply can create that row.
        QTRY_VERIFY(in(r.screen, "sales_tender_2"));
        QVERIFY(in(r.screen, "sales_tenders_card")->isVisibleTo(r.screen));
        // "cash" is in lower case on purpose: it must find the colour of its method and still be
        // shown as the server spelt it.
        const std::vector<std::pair<const char*, QColor>> expected{
            {"cash", AppColors::primary}, {"UPI", QColor::fromRgba(0xFF0284C7)}, {"CREDIT", AppColors::secondary}};
        for (int i = 0; i < 3; ++i) {
            QWidget* row = in(r.screen, ("sales_tender_" + std::to_string(i)).c_str());
            QStringList texts;
            for (QLabel* label : row->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;  // the icon
                texts << label->text();
                QCOMPARE(label->palette().color(QPalette::WindowText), expected[i].second);
            }
            QCOMPARE(texts.first(), QString::fromLatin1(expected[i].first));
        }

        // A failure shows above the summary read before, which stays.
        r.server.on("GET", salesPath, FakeReply::error(503, "UNAVAILABLE", "Reports are resting"));
        // The refresh asks for the same period again, so the figures already shown still belong to
        // it. A newly picked period is treated differently, as the next test shows.
        in<QToolButton>(r.screen, "reports_refresh_button")->click();
        QTRY_VERIFY(in(r.screen, "sales_summary_error")->isVisibleTo(r.screen));
        QCOMPARE(in<FailureBox>(r.screen, "sales_summary_error")->message(), "Reports are resting");
        QVERIFY(in(r.screen, "sales_breakdown_card")->isVisibleTo(r.screen));
        QCOMPARE(in<QLabel>(r.screen, "sales_invoice_count")->text(), "12");
    }

    // A newly picked period whose load fails, or cannot be read, shows no figures of the period
    // before: the error with Retry alone.
    void aFailedNewPeriodShowsNoOldFigures_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("refused") << false;
        QTest::newRow("unreadable") << true;
    }
    void aFailedNewPeriodShowsNoOldFigures()
    {
        QFETCH(bool, unreadable);
        Reports r;
        SalesSummaryTab& tab = r.salesTab();
        QVERIFY(in(r.screen, "sales_breakdown_card")->isVisibleTo(r.screen));
        // once() serves a single request and the fixture's standing reply takes over after it, so
        // the Retry below succeeds. The unreadable reply has its count as a string and lacks the
        // other fields.
        r.server.once("GET", salesPath, unreadable ? FakeReply::ok({{"invoice_count", "12"}})
                                                   : FakeReply::error(503, "UNAVAILABLE", "Reports are resting"));
        pickRange(QDate(2025, 2, 1), QDate(2025, 2, 28));
        in<QWidget>(r.screen, "sales_date_range_tile")->setFocus();
        QTest::keyClick(in<QWidget>(r.screen, "sales_date_range_tile"), Qt::Key_Space);
        QTRY_VERIFY(in(r.screen, "sales_summary_error")->isVisibleTo(r.screen));
        QVERIFY(!tab.summary());
        for (const char* key : {"sales_breakdown_card", "sales_tenders_card", "sales_export_csv_button"})
            QVERIFY2(!in(r.screen, key)->isVisibleTo(r.screen), key);
        auto* retry = in<FailureBox>(r.screen, "sales_summary_error")->retryButton();
        QVERIFY(retry->isVisibleTo(r.screen));
        retry->click();
        QTRY_VERIFY(tab.summary());
        // Retry has to ask for the February range just picked, not for the day that loaded before.
        QCOMPARE(r.server.requests().last().target(), salesPath + "?date_from=2025-02-01&date_to=2025-02-28");
        QVERIFY(in(r.screen, "sales_breakdown_card")->isVisibleTo(r.screen));
        QVERIFY(!in(r.screen, "sales_summary_error")->isVisibleTo(r.screen));
    }

    void listReportsShowAndExportTheirRecords()
    {
        Reports r;
        r.salesTab();
        ReportListTab& stock = r.list(1);
        QCOMPARE(in<QLabel>(&stock, "stock_list_count")->text(), "2 items in stock");
        const ReportCard& plain = cardOf(stock, "stock_p1");
        QCOMPARE(plain.chips, (QStringList{"CF-50", "3 batch(es)"}));
        QCOMPARE(plain.figure, "40");
        QVERIFY(plain.badge.isEmpty() && !plain.border);
        const ReportCard& expiring = cardOf(stock, "stock_p2");
        QCOMPARE(expiring.chips.last(), "nearest expiry 30 Apr 2025");
        QCOMPARE(expiring.badge, "Expiring soon");
        // The badge must also be part of the text read out by assistive tools, as it is otherwise
        // only drawn on the card.
        QVERIFY(stock.model().data(stock.model().index(1), Qt::AccessibleTextRole).toString().contains("Expiring soon"));
        in<QPushButton>(&stock, "stock_export_csv_button")->click();
        QTRY_COMPARE(r.share.calls, 1);
        QCOMPARE(r.share.fileName, "stock-on-hand-2025-03-31.csv");
        // Only the name containing a comma is quoted, and p1's missing expiry leaves an empty last
        // field. The export keeps the ISO date, while the card shows 30 Apr 2025.
        QCOMPARE(r.share.content, QByteArray("SKU,Product,Available Qty,Batch Count,Nearest Expiry\n"
                                             "CF-50,Cattle feed,40,3,\nMM-1,\"Mineral, mix\",2.5,1,2025-04-30\n"));

        ReportListTab& balances = r.list(2);
        // A balance equal to the limit, 5000 of 5000, is not marked. At 5000.01 the figure takes
        // the error colour.
        QVERIFY(!cardOf(balances, "balance_c1").border);
        QCOMPARE(cardOf(balances, "balance_c1").avatarLetter, "A");
        QCOMPARE(cardOf(balances, "balance_c2").figureColor, AppColors::error);
        QCOMPARE(cardOf(balances, "balance_c2").avatarLetter, "C");
        QCOMPARE(cardOf(balances, "balance_c2").subtitle, "Limit: ₹5,000.00");

        ReportListTab& history = r.list(3);
        // History cards are keyed by the date as displayed. A shortage and a surplus get different
        // colours, and the day without a count has no figure at all.
        QCOMPARE(cardOf(history, "eod_history_07 Mar 2025").figureColor, AppColors::error);
        QVERIFY(cardOf(history, "eod_history_08 Mar 2025").figure.isEmpty());
        QCOMPARE(cardOf(history, "eod_history_09 Mar 2025").figureColor, QColor::fromRgba(0xFFEA580C));
        QCOMPARE(cardOf(history, "eod_history_07 Mar 2025").subtitle, "CLOSED · Expected ₹1,700.50");
        in<QPushButton>(&history, "eod_export_csv_button")->click();
        QTRY_COMPARE(r.share.calls, 2);
        QCOMPARE(r.share.fileName, "eod-history-2025-03-31.csv");
        // mid(1, 2) skips the header and takes the first two days. The null count and variance
        // have to become empty fields, so that the status stays in the last column.
        QCOMPARE(r.share.content.split('\n').mid(1, 2),
                 (QList<QByteArray>{"07 Mar 2025,500.00,1200.50,0.00,1700.50,1680.50,-20.00,CLOSED",
                                    "08 Mar 2025,500.00,1200.50,0.00,1700.50,,,CLOSED"}));
    }

    void aFailedListLoadOffersRetry()
    {
        Reports r;
        r.salesTab();
        Json unreadable = balancesReply();
        // The balance is now a JSON number where a string is expected. That one bad field makes
        // the whole list fail, although the second customer could be read.
        unreadable["customers"][0]["balance"] = 5000;
        r.server.once("GET", balancesPath, FakeReply::ok(unreadable));
        ReportListTab& balances = r.list(2);
        auto* error = in<FailureBox>(&balances, "balances_list_error");
        QVERIFY(error->isVisibleTo(&balances));
        QVERIFY(error->retryButton());
        error->retryButton()->click();
        QTRY_VERIFY(in(&balances, "balances_list")->isVisibleTo(&balances));
        QCOMPARE(balances.model().cards().size(), 2u);
    }
};

QTEST_MAIN(ReportsScreenTest)
#include "test_reports_screen.moc"
