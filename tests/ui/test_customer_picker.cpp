/*
 * Runs the customer picker screen in a real window against a fake HTTP server and checks what it
 * requests, shows and returns. A Picker fixture starts the server, signs a session in and pushes
 * the screen. Tests then act through the search field, rows and buttons, and read widgets back by
 * object name. Replies are set with `on` for every request or `once` for the next one, and a held
 * reply keeps a search in flight until it is released. Searches start after a delay, so tests
 * either wait for a request to arrive or let the delays run out to show that none does.
 */
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "shared/customers/customer_picker_screen.h"
#include "test_app.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString customersPath = QStringLiteral("/api/v1/customers");

Json customer(const std::string& id, const std::string& name, std::optional<std::string> phone)
{
    Json row = {{"id", id}, {"customer_code", "CUS-" + id}, {"name", name}, {"customer_type", "FARMER"}};
    row["phone"] = phone ? Json(*phone) : Json(nullptr);
    row["balance"] = "120.50";
    return row;
}

Json directory(Json rows = Json::array())
{
    Json reply = Json::object();
    reply["customers"] = std::move(rows);
    return reply;
}

// The three rows cover the cases a card must draw: c1 has a name and a phone, c2 has an empty name
// and no phone, c3 has a name but no phone.
const Json threeCustomers = directory(Json::array({customer("c1", "ravi kumar", "9876543210"), customer("c2", "", std::nullopt),
                                                  customer("c3", "Selvi Traders", std::nullopt)}));

// A signed-in shop whose server lists threeCustomers unless a test queues other replies, with
// the picker pushed over a first route; `chosen` is what the push answers.
struct Picker {
    // Members are destroyed in reverse order, so the window goes before the services its screen
    // was given, and the server outlives both. Keep this order when adding members.
    FakeApiServer server;
    // Optional because the services need the server's base URL, which is asked for only after the
    // server listens.
    std::optional<TestServices> services;
    TestWindow window;
    // Turns null by itself when the screen is deleted, which closed() and
    // replyAfterClosingIsDropped depend on.
    QPointer<CustomerPickerScreen> screen;
    // Holds the running push between open() and result(). result() moves the task out, so it can
    // be called once for each open().
    std::optional<QCoro::Task<std::optional<CustomerSummary>>> chosen;

    // The session must be held before a test opens the screen, because the very first request
    // already carries its token. The plain widget pushed last is the route that remains when the
    // picker closes.
    Picker()
    {
        server.listen();
        server.on("GET", customersPath, FakeReply::ok(threeCustomers));
        services.emplace(server.baseUrl());
        services->holdSession(QStringLiteral("access-1"));
        window.navigator().push(new QWidget);
    }

    // The task from the push is stored, not awaited: it finishes only when the picker closes, and
    // the test has to act on the screen before that.
    void open()
    {
        screen = new CustomerPickerScreen(**services);
        chosen.emplace(window.navigator().pushFor<CustomerSummary>(screen));
    }
    // Opens and waits for the first list, painted, so that painting the cards' shadows does
    // not stall a later timed step.
    void openLoaded()
    {
        open();
        QTRY_VERIFY(!screen->isLoading());
        QCoreApplication::processEvents();
        window.window().repaint();
    }

    // A popped screen may live a little longer than its route, so either sign counts: the object
    // is gone, or the navigator shows something else.
    bool closed() { return !screen || window.navigator().current() != screen; }
    // What the push answered; the screen must have closed.
    std::optional<CustomerSummary> result() { return runTask(std::move(*chosen)); }

    // Searches the screen's whole tree by object name and finds hidden widgets too, so a result
    // does not mean that the widget is shown. Gives null when there is no match; the screen itself
    // must still exist.
    template <class T = QWidget>
    T* find(const QString& key) const
    {
        return screen->findChild<T*>(key);
    }
    QLineEdit* field() const { return find<QLineEdit>(QStringLiteral("customer_search_field")); }
    QWidget* row(const QString& id) const { return find(QStringLiteral("customer_result_") + id); }
    QString rowText(const QString& id, const char* part) const
    {
        QWidget* r = row(id);
        const auto* label = r ? r->findChild<QLabel*>(QString::fromLatin1(part)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Row keys in the order shown.
    QStringList listed() const
    {
        QStringList keys;
        const auto* rows = find(QStringLiteral("customer_search_results_rows"));
        // Reads the layout, not the child list, because the layout holds the order on screen.
        // Items without a widget, such as stretches, are skipped, and a missing container gives an
        // empty list.
        for (int i = 0; rows && i < rows->layout()->count(); ++i)
            if (QWidget* w = rows->layout()->itemAt(i)->widget())
                keys.append(w->objectName());
        return keys;
    }
    // isVisible() is true only when every ancestor is shown as well, so this and the checks below
    // need the picker to be the route on display.
    bool progressShown() const { return find(QStringLiteral("customer_search_progress"))->isVisible(); }
    bool emptyShown() const { return find(QStringLiteral("customer_search_results_empty"))->isVisible(); }
    bool listShown() const { return find(QStringLiteral("customer_search_results_list"))->isVisible(); }
    // The error box's text, or none while it is hidden.
    std::optional<QString> errorShown() const
    {
        if (!find(QStringLiteral("customer_search_error"))->isVisible())
            return std::nullopt;
        return find<QLabel>(QStringLiteral("customer_search_error_text"))->text();
    }
    // The clear button is an action of the field and not a widget, hence the lookup by QAction.
    QAction* clearAction() const { return find<QAction>(QStringLiteral("customer_search_clear")); }
    // The path with its query for each customer request since the last clearRequests(), in the
    // order recorded.
    QStringList customerTargets() const
    {
        QStringList targets;
        for (const RecordedRequest& request : server.requestsTo("GET", customersPath))
            targets.append(request.target());
        return targets;
    }
};

}  // namespace

// Tests make their own Picker, so replies, session and request counts start fresh in each and the
// tests can run in any order.
class CustomerPickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void opensWithTheWholeDirectoryAtOnce()
    {
        Picker picker;
        picker.open();
        // Begun by the opening itself, before any event could run the delay after a change.
        QVERIFY(picker.screen->isLoading());
        QVERIFY(picker.server.waitForRequests(1));
        // An empty query sends no `q` parameter at all, so the target is the bare path.
        QCOMPARE(picker.customerTargets(), QStringList{customersPath});
        QCOMPARE(picker.server.requests().first().header("Authorization"), "Bearer access-1");
        QTRY_VERIFY(!picker.screen->isLoading());

        QCOMPARE(picker.listed(), (QStringList{"customer_result_c1", "customer_result_c2", "customer_result_c3"}));
        QVERIFY(picker.field()->hasFocus());
        QVERIFY(!picker.progressShown());
        QVERIFY(!picker.errorShown());
        QVERIFY(!picker.clearAction()->isVisible());
        QCOMPARE(picker.find<QLabel>("title_bar_title")->text(), "Select Customer");
        QCOMPARE(picker.field()->placeholderText(), "Search by farmer name, code, or mobile");

        // Initial in upper case, "C" for a nameless customer; the phone only where there is one.
        QCOMPARE(picker.rowText("c1", "customer_result_initial"), "R");
        QCOMPARE(picker.rowText("c1", "customer_result_name"), "ravi kumar");
        QCOMPARE(picker.rowText("c1", "customer_result_code"), "CUS-c1");
        QCOMPARE(picker.rowText("c1", "customer_result_phone"), "9876543210");
        QVERIFY(picker.row("c1")->findChild<QLabel*>("customer_result_phone_icon"));
        QCOMPARE(picker.rowText("c2", "customer_result_initial"), "C");
        QCOMPARE(picker.rowText("c2", "customer_result_code"), "CUS-c2");
        QCOMPARE(picker.rowText("c2", "customer_result_phone"), "<none>");
        QVERIFY(!picker.row("c2")->findChild<QLabel*>("customer_result_phone_icon"));
        QCOMPARE(picker.rowText("c3", "customer_result_initial"), "S");
        picker.window.saveScreenshot(QStringLiteral("customer_picker"));
    }

    void typingSearchesOnceAfterThePause()
    {
        Picker picker;
        picker.openLoaded();
        // Drops the opening request, so that the count below starts at zero with the typing.
        picker.server.clearRequests();

        // The event loop turns between the keystrokes, with no wait on the clock: the delay the
        // first started runs, not yet due, when the next comes. Timers never fire early, so the
        // clock started before the last keystroke bounds the delay from below.
        QElapsedTimer gap;
        gap.start();
        QTest::keyClicks(picker.field(), " r");
        QCoreApplication::processEvents();
        QTest::keyClicks(picker.field(), "a");
        // If the gap reached the delay, a search for the first keystrokes would be right, and a
        // second request would prove nothing. The test is then skipped instead of failed.
        if (gap.elapsed() >= CustomerPickerScreen::searchDelayMs)
            QSKIP(qPrintable(QStringLiteral("the event loop stalled for %1 ms between the keystrokes").arg(gap.elapsed())));
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        QTest::keyClick(picker.field(), ' ');
        QVERIFY(picker.clearAction()->isVisible());
        QVERIFY(picker.server.waitForRequests(1, 2000));
        QVERIFY(sinceLastKey.elapsed() >= CustomerPickerScreen::searchDelayMs);
        // Waits on after the first request, so that a second search started by an earlier
        // keystroke would have time to show up in the list.
        waitPastDelays();
        // The keystrokes add up to " ra ". The text is sent untrimmed with each space encoded as a
        // plus, which gives "+ra+".
        QCOMPARE(picker.customerTargets(), QStringList{customersPath + "?q=+ra+"});

        // The clear button empties the field; the empty search follows after the same pause.
        QTRY_VERIFY(!picker.screen->isLoading());
        // Cleared only after the running search has ended, so the one request counted below must
        // come from the clear button.
        picker.server.clearRequests();
        QElapsedTimer sinceClear;
        sinceClear.start();
        picker.clearAction()->trigger();
        QCOMPARE(picker.field()->text(), QString());
        QVERIFY(!picker.clearAction()->isVisible());
        // Still idle right after the click: emptying the field starts the pause, not the search.
        QVERIFY(!picker.screen->isLoading());
        QVERIFY(picker.server.waitForRequests(1));
        QVERIFY(sinceClear.elapsed() >= CustomerPickerScreen::searchDelayMs);
        QCOMPARE(picker.customerTargets(), QStringList{customersPath});
    }

    // Holds the very first reply to look at the screen in between: progress over an empty list,
    // but no "No customers found" until the server has really said so.
    void firstSearchShowsProgressThenTheEmptyState()
    {
        Picker picker;
        FakeReply held = FakeReply::ok(directory());
        held.hold = true;
        // Queued before open(), because opening sends the request at once.
        picker.server.once("GET", customersPath, held);
        picker.open();
        QVERIFY(picker.server.waitForRequests(1));
        QVERIFY(picker.screen->isLoading());
        QVERIFY(picker.progressShown());
        QCOMPARE(picker.find<QProgressBar>("customer_search_progress")->height(), 2);
        QVERIFY(picker.listShown());
        QVERIFY(!picker.emptyShown());

        picker.server.releaseHeld();
        QTRY_VERIFY(!picker.screen->isLoading());
        QVERIFY(!picker.progressShown());
        QVERIFY(picker.emptyShown());
        QCOMPARE(picker.find<QLabel>("empty_state_text")->text(), "No customers found");
        QVERIFY(picker.listed().isEmpty());
    }

    void failedSearchLeavesNoRowOfTheEarlierQueryToChoose()
    {
        Picker picker;
        picker.openLoaded();
        QVERIFY(picker.row("c1"));
        // Used up by the next request alone; after it the server falls back to the three customers
        // set in the fixture.
        picker.server.once("GET", customersPath, FakeReply::error(503, "SERVICE_UNAVAILABLE", "Directory is offline"));
        QTest::keyClicks(picker.field(), "x");
        QTRY_COMPARE(picker.errorShown(), std::optional<QString>("Directory is offline"));
        QVERIFY(!picker.screen->isLoading());
        QVERIFY(!picker.progressShown());
        QVERIFY(!picker.emptyShown());
        picker.window.saveScreenshot(QStringLiteral("customer_picker_error"));

        // The rows of "" are gone, not hidden: neither the mouse nor the keyboard finds one.
        QVERIFY(picker.listed().isEmpty());
        QVERIFY(!picker.row("c1") && !picker.row("c2") && !picker.row("c3"));
        QVERIFY(picker.screen->customers().empty());

        // Retry brings the rows of the query that failed.
        picker.server.once("GET", customersPath, FakeReply::ok(directory(Json::array({customer("c7", "Xavier", std::nullopt)}))));
        auto* retry = picker.find<QPushButton>(QStringLiteral("customer_search_error_retry"));
        QVERIFY(retry && retry->isVisible());
        retry->click();
        QTRY_COMPARE(picker.listed(), QStringList{"customer_result_c7"});
        QVERIFY(!picker.errorShown());
        // The path itself contains no "x", so a match can only come from the query that Retry sent
        // again.
        QVERIFY(picker.customerTargets().last().contains("x"));

        picker.server.once("GET", customersPath, FakeReply::error(503, "SERVICE_UNAVAILABLE", "Directory is offline"));
        QTest::keyClicks(picker.field(), "v");
        QTRY_COMPARE(picker.errorShown(), std::optional<QString>("Directory is offline"));

        // The next search clears the error as it starts.
        FakeReply held = FakeReply::ok(directory(Json::array({customer("c9", "Murugan", std::nullopt)})));
        // Without the hold the reply could arrive before the checks, and the moment between the
        // start of the search and its answer would be missed.
        held.hold = true;
        picker.server.once("GET", customersPath, held);
        QTest::keyClicks(picker.field(), "y");
        QTRY_COMPARE(picker.server.heldCount(), 1);
        QVERIFY(picker.screen->isLoading());
        QVERIFY(!picker.errorShown());
        picker.server.releaseHeld();
        QTRY_COMPARE(picker.listed(), QStringList{"customer_result_c9"});
        QVERIFY(!picker.errorShown());
    }

    void replyToAnOlderSearchIsDropped_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older list") << false;
        QTest::newRow("older failure") << true;
    }
    // Puts two searches in flight and lets the later one answer first. The older answer, a list or
    // a failure, must then change neither rows, error box nor loading state.
    void replyToAnOlderSearchIsDropped()
    {
        QFETCH(bool, olderFails);
        Picker picker;
        picker.openLoaded();
        FakeReply older = olderFails ? FakeReply::error(500, "INTERNAL", "Old search failed")
                                     : FakeReply::ok(directory(Json::array({customer("old", "Old Match", std::nullopt)})));
        older.hold = true;
        // Queued replies are handed out in order, so the held one goes to the search for "m" and
        // the plain one to the search for "ma".
        picker.server.once("GET", customersPath, older);
        picker.server.once("GET", customersPath, FakeReply::ok(directory(Json::array({customer("new", "New Match", std::nullopt)}))));

        QTest::keyClicks(picker.field(), "m");
        // The count includes the opening request: 1 for the opening, 2 with "m", 3 with "ma".
        // Waiting here before the next key matters, since two quick keys would merge into one
        // search.
        QVERIFY(picker.server.waitForRequests(2));
        QTest::keyClicks(picker.field(), "a");
        QVERIFY(picker.server.waitForRequests(3));
        QTRY_COMPARE(picker.listed(), QStringList{"customer_result_new"});
        QVERIFY(!picker.screen->isLoading());

        picker.server.releaseHeld();
        QTRY_COMPARE(picker.server.heldCount(), 0);
        // The expected outcome is that nothing changes, so there is no condition to wait for; the
        // fixed time lets the released reply reach the client first.
        QTest::qWait(300);
        QCOMPARE(picker.listed(), QStringList{"customer_result_new"});
        QVERIFY(!picker.errorShown());
        QVERIFY(!picker.screen->isLoading());
    }

    void tapYieldsTheCustomer()
    {
        Picker picker;
        picker.openLoaded();
        QWidget* row = picker.row("c1");
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QTRY_VERIFY(picker.closed());
        const std::optional<CustomerSummary> chosen = picker.result();
        QVERIFY(chosen);
        QCOMPARE(chosen->id, "c1");
        QCOMPARE(chosen->customerCode, "CUS-c1");
        QCOMPARE(chosen->name, "ravi kumar");
        QCOMPARE(chosen->phone, std::optional<QString>("9876543210"));
        // The server sent "120.50"; the plain text of the decimal drops the trailing zero.
        QCOMPARE(chosen->balance.toPlainString(), "120.5");
    }

    void backYieldsNothingAndSearchesNoMore()
    {
        Picker picker;
        picker.openLoaded();
        picker.server.clearRequests();
        // No wait after typing: the search delay must still be running when the back button closes
        // the screen, so that the count of 0 below shows it was cancelled.
        QTest::keyClicks(picker.field(), "ra");
        auto* back = picker.find<QToolButton>("back_button");
        QTRY_VERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(picker.closed());
        QCOMPARE(picker.result(), std::nullopt);
        QCOMPARE(countAfterDelays(picker.server), 0);
    }

    void replyAfterClosingIsDropped()
    {
        Picker picker;
        FakeReply held = FakeReply::ok(threeCustomers);
        held.hold = true;
        picker.server.once("GET", customersPath, held);
        picker.open();
        QVERIFY(picker.server.waitForRequests(1));
        picker.window.navigator().back();
        QVERIFY(picker.closed());
        QCOMPARE(picker.result(), std::nullopt);
        // The route is gone at once but the object is deleted later. The reply is released only
        // after the deletion, so it arrives when no screen is left to take it.
        QTRY_VERIFY(!picker.screen);
        picker.server.releaseHeld();
        QTRY_COMPARE(picker.server.heldCount(), 0);
        // Gives the late reply time to be delivered. There is nothing to compare; a handler that
        // still touched the deleted screen would run within this wait.
        QTest::qWait(200);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include must follow because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CustomerPickerTest)
#include "test_customer_picker.moc"
