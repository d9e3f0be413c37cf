/*
 * Drives the end-of-day cash screen against a fake HTTP server and checks what it shows, which
 * requests it sends and how it treats refusals and lost replies. A test first puts replies on the
 * server, then opens the screen, which loads the session and its movements, and then runs one of
 * its actions to the end. Answers to dialogs are queued before the action that opens them, because
 * the action waits on its dialogs. The server, services and window are rebuilt for each test,
 * while the services outlive a single screen, so a test can leave the screen and open it again
 * with its drafts intact.
 */
#include "core/async/detach.h"
#include "core/json/json.h"
#include "core/session/pending_writes.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/eod/cash_movement_dialog.h"
#include "features/eod/eod_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"
#include "widget_keys.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace trovel::test {

namespace {

// The other two paths begin with this one, so counts of requests to it rely on the server matching
// the whole path: a reload that also reads the movements still adds just one here.
const QString eodPath = QStringLiteral("/api/v1/eod");
const QString movementsPath = QStringLiteral("/api/v1/eod/cash-movements");
const QString closePath = QStringLiteral("/api/v1/eod/close");
// The close tests use two refusals with the same status and code, so this text is what sets the
// request for a reason apart from other refusals.
const QString reasonRequired = QStringLiteral("A variance reason is required: the count differs from the expected cash");

// Builds a session reply whose figures agree: 1500 + 12000.50 - 250 = 13250.50 expected, and
// 13238.00 - 13250.50 = -12.5. Amounts are strings, as the screen reads them; a JSON number in
// their place makes the reply unreadable. The number of decimals varies so that the tests also
// check the formatting to two.
Json session(const char* status, bool reckoned = false)
{
    Json reply{{"session_id", "eod-7"},        {"business_date", "2026-12-14T00:00:00Z"},
               {"opening_cash", "1500"},       {"cash_sales", "12000.50"},
               {"cash_refunds", "250"},        {"expected_cash", "13250.50"},
               {"status", status}};
    // When false, the two keys are left out altogether rather than sent as null.
    if (reckoned) {
        reply["actual_cash"] = "13238.00";
        reply["variance"] = "-12.5";
    }
    return reply;
}

// The amount goes in exactly as given and carries no sign; the direction alone tells cash in from
// cash out. A null pointer for the reason leaves the JSON null set in the row, as the pointer is
// tested before it is used as text.
Json movement(const char* id, const char* type, const char* direction, const char* amount, const char* reason)
{
    Json row{{"id", id},         {"movement_type", type}, {"direction", direction},
             {"amount", amount}, {"reason", nullptr},     {"created_at", "2026-12-14T10:15:00Z"}};
    if (reason)
        row["reason"] = reason;
    return row;
}

// Without rows the reply still has its "movements" key, holding an empty array: a day with no
// movements, not a broken reply.
Json movements(Json rows = Json::array()) { return {{"movements", std::move(rows)}}; }

// The figures agree when the variance is "-12.5": 1500 - 1512.50. The expected cash differs from
// the 13250.50 of session(), so a test can tell that the result dialog reads the reply to the
// close and not the session.
Json reckoning(const char* variance)
{
    return {{"session_id", "eod-7"}, {"expected_cash", "1512.50"}, {"actual_cash", "1500"}, {"variance", variance}};
}

// A child that is on view: a rebuilt body leaves its old widgets hidden until they are deleted.
QWidget* shown(QWidget* parent, const QString& name)
{
    // Several widgets can share a name while old ones await deletion, so a plain findChild could
    // return a stale one. isVisibleTo asks whether the widget would show if the parent did, so the
    // answer does not depend on the window itself being on screen.
    for (QWidget* widget : parent->findChildren<QWidget*>(name)) {
        if (widget->isVisibleTo(parent))
            return widget;
    }
    // Null stands for both a missing widget and a hidden one, which is why the tests can use it to
    // check that something is not offered.
    return nullptr;
}

// Returns an empty string when no label of that name is on view, so comparing with a non-empty
// text also proves that the label is visible.
QString shownText(QWidget* parent, const QString& name)
{
    auto* label = qobject_cast<QLabel*>(shown(parent, name));
    return label ? label->text() : QString();
}

void type(QLineEdit* field, const QString& text)
{
    // Dialogs can come up refilled, and typed keys would be added to the text already there. With
    // an empty text this leaves the field empty.
    field->clear();
    QTest::keyClicks(field, text);
}

}  // namespace

// Qt Test runs each private slot as a test, apart from initTestCase, init, cleanup and the _data
// slots, which supply rows. The members are declared in the order they depend on each other, so
// that even their implicit destruction takes the window first and the server last.
class EodScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<TestWindow> m_window;

    EodScreen* open(const Json& sessionReply, const Json& movementsReply = movements())
    {
        // Both replies must be in place before open(), which does not return until the first load
        // is over. They are standing replies, so later reloads get them too unless a once() reply
        // comes first.
        m_server->on("GET", eodPath, FakeReply::ok(sessionReply));
        m_server->on("GET", movementsPath, FakeReply::ok(movementsReply));
        return open();
    }

    EodScreen* open()
    {
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        m_services->holdSession(QStringLiteral("shop-access"));
        m_window = std::make_unique<TestWindow>(QSize(1000, 900));
        // A blank page lies under the screen, so that a test can go back from it and still have a
        // page in the navigator.
        m_window->navigator().pushAndRemoveAll(new QWidget);
        return push();
    }

    // Another cash day screen for the same account, as when it is opened again.
    EodScreen* push()
    {
        // The first star unwraps the unique_ptr, the second asks TestServices for the object that
        // the screen takes. Screens pushed in one test share it.
        auto* screen = new EodScreen(**m_services);
        (void)m_window->navigator().push(screen);
        // Loading also ends when the reply is an error, so this works for the day that is not
        // opened. A timeout aborts the run, because QVERIFY returns without a value and cannot be
        // used in a function that returns a pointer.
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }))
            qFatal("the cash day did not load");
        // Handles events still queued by the load before the caller looks up widgets.
        QCoreApplication::processEvents();
        return screen;
    }

    // Gives an empty string when no bar is up, so comparing with QString() checks that nothing was
    // announced.
    QString lastBar() const
    {
        const MessageBar* bar = m_window->messages().current();
        return bar ? bar->text : QString();
    }

private Q_SLOTS:
    // The theme is set once for the whole application; the tests compare label colours with
    // AppColors.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void init()
    {
        // The clock stands on the business date used in session(), and must be set before a screen
        // is built. An unopened day has no session to take a date from, yet its heading is
        // checked.
        Clock::setForTests(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        // An answer left over from a test that failed early would otherwise be given to the first
        // dialog of the next test.
        trovel::test::clearDialogAnswers();
        // The order matters: the window's screens use the services, and the services talk to the
        // server, so each goes before what it depends on.
        m_window.reset();
        m_services.reset();
        m_server.reset();
        Clock::reset();
        // Objects released with deleteLater are deleted here, with no event loop needed, so that
        // none of them lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // --- the three views ---

    void notOpenedDayOffersOnlyOpenDay()
    {
        // NOT_FOUND on the session itself means that the day has not been opened, so it must lead
        // to the open button and not to the error box.
        m_server->on("GET", eodPath, FakeReply::error(404, "NOT_FOUND", "No cash session has been opened for today"));
        // The date is English whatever the system's language.
        const QLocale before;
        // Under this default a date formatted by the system locale would come out in German. The
        // old default is put back right after opening, before the first check, since a failing
        // check returns at once and would leave German set for later tests.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EodScreen* screen = open();
        QLocale::setDefault(before);

        QVERIFY(screen->isNotOpened());
        // The count is taken after a wait, as a request sent late would slip past an immediate
        // check.
        QCOMPARE(countAfterDelays(*m_server, "GET", movementsPath), 0);
        QCOMPARE(shownText(screen, "eod_date"), "Monday, 14 December 2026");
        QVERIFY(shown(screen, "open_day_button"));
        for (const char* key : {"eod_status", "cash_movement_button", "close_day_button", "reopen_day_button", "eod_error"})
            QVERIFY2(!shown(screen, key), key);
    }

    void openDayShowsTheFloatAlone()
    {
        // The reply holds a count and a variance although the day is open, so their absence below
        // proves that the screen goes by the status and not by which keys arrived. The amounts
        // "250" and "250.00" must both show two decimals.
        EodScreen* screen = open(session("OPEN", true),
                                 movements({movement("m-1", "DEPOSIT", "IN", "250", nullptr),
                                            movement("m-2", "EXPENSE", "OUT", "250.00", "Tea for the loaders")}));

        QCOMPARE(shownText(screen, "eod_status"), "OPEN");
        QCOMPARE(shownText(screen, "eod_status_pill"), "ACTIVE");
        QCOMPARE(shownText(screen, "eod_opening_cash"), "₹1,500.00");
        for (const char* key : {"eod_cash_sales", "eod_cash_refunds", "eod_expected_cash", "eod_actual_cash",
                                "eod_variance", "reopen_day_button"})
            QVERIFY2(!shown(screen, key), key);
        QVERIFY(shown(screen, "cash_movement_button"));
        QVERIFY(shown(screen, "close_day_button"));

        QWidget* in = shown(screen, "cash_movement_m-1");
        QVERIFY(in);
        QCOMPARE(child<QLabel>(in, "cash_movement_amount")->text(), "+₹250.00");
        QCOMPARE(child<QLabel>(in, "cash_movement_amount")->palette().color(QPalette::WindowText), AppColors::success);
        // findChild also finds hidden widgets, so this is stricter than shown(): with a null
        // reason no such label is built at all.
        QVERIFY(!in->findChild<QWidget*>("cash_movement_reason"));
        QWidget* out = shown(screen, "cash_movement_m-2");
        QCOMPARE(child<QLabel>(out, "cash_movement_amount")->text(), "-₹250.00");
        QCOMPARE(child<QLabel>(out, "cash_movement_amount")->palette().color(QPalette::WindowText), AppColors::error);
        QCOMPARE(child(out, "cash_movement_reason")->accessibleName(), "· Tea for the loaders");
    }

    // Both rows are closed days; the second reply lacks the actual_cash and variance keys.
    void closedDayShowsTheReckoning_data()
    {
        QTest::addColumn<bool>("reckoned");
        QTest::newRow("with count and variance") << true;
        QTest::newRow("without them") << false;
    }

    void closedDayShowsTheReckoning()
    {
        QFETCH(bool, reckoned);
        EodScreen* screen = open(session("CLOSED", reckoned));

        QCOMPARE(shownText(screen, "eod_status_pill"), "RECONCILED");
        QCOMPARE(shownText(screen, "eod_cash_sales"), "₹12,000.50");
        QCOMPARE(shownText(screen, "eod_cash_refunds"), "₹250.00");
        QCOMPARE(shownText(screen, "eod_expected_cash"), "₹13,250.50");
        // These two labels appear exactly when their values were sent, while the sales, refunds
        // and expected cash above show in both rows.
        QCOMPARE(shown(screen, "eod_actual_cash") != nullptr, reckoned);
        QCOMPARE(shown(screen, "eod_variance") != nullptr, reckoned);
        if (reckoned) {
            auto* variance = qobject_cast<QLabel*>(shown(screen, "eod_variance"));
            // "-12.5" is padded to two decimals and the minus goes before the rupee sign.
            QCOMPARE(variance->text(), "-₹12.50");
            QCOMPARE(variance->palette().color(QPalette::WindowText), AppColors::error);
        }
        QVERIFY(shown(screen, "reopen_day_button"));
        QVERIFY(!shown(screen, "close_day_button"));
        QVERIFY(!shown(screen, "cash_movement_button"));
    }

    void failedReloadKeepsTheSessionBelowTheError()
    {
        EodScreen* screen = open(session("OPEN"));
        // This reply is used for one request only, after which the standing OPEN session answers
        // again.
        m_server->once("GET", eodPath, FakeReply::error(500, "INTERNAL_ERROR", "Server unavailable"));
        runTask(screen->load());
        QCOMPARE(qobject_cast<FailureBox*>(shown(screen, "eod_error"))->message(), "Server unavailable");
        QCOMPARE(shownText(screen, "eod_status"), "OPEN");

        // The movements' NOT_FOUND, once the session was read, is a failure, not an unopened day.
        m_server->once("GET", movementsPath, FakeReply::error(404, "NOT_FOUND", "No movements"));
        runTask(screen->load());
        QVERIFY(!screen->isNotOpened());
        QCOMPARE(qobject_cast<FailureBox*>(shown(screen, "eod_error"))->message(), "No movements");
        // A refusal: asking again cannot help, so no Retry.
        QVERIFY(!qobject_cast<FailureBox*>(shown(screen, "eod_error"))->retryButton()->isVisibleTo(screen));

        // An unreadable reply is an error too, with Retry; the last view stays under it.
        Json broken = session("OPEN");
        // A number where a string is expected makes an otherwise good reply unreadable.
        broken["opening_cash"] = 1500;
        m_server->once("GET", eodPath, FakeReply::ok(broken));
        runTask(screen->load());
        auto* error = qobject_cast<FailureBox*>(shown(screen, "eod_error"));
        // Only the presence of a text is checked, since this message does not come from the
        // server.
        QVERIFY(error && !error->message().isEmpty());
        QCOMPARE(shownText(screen, "eod_status"), "OPEN");
        QVERIFY(error->retryButton()->isVisibleTo(screen));
        m_window->saveScreenshot(QStringLiteral("eod_failed_reload"));
        // The broken reply has been used up, so the retry meets the standing replies and clears
        // the error.
        error->retryButton()->click();
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(!shown(screen, "eod_error"));
        QCOMPARE(shownText(screen, "eod_status"), "OPEN");
    }

    void onlyTheLatestLoadIsShown()
    {
        EodScreen* screen = open(session("OPEN"));
        // The held reply says CLOSED and the standing one OPEN, so the status shown at the end
        // tells which load won.
        FakeReply older = FakeReply::ok(session("CLOSED"));
        older.hold = true;
        m_server->once("GET", eodPath, older);
        // Started without waiting, because the load cannot finish while its reply is held.
        detach(screen->load());
        // The older request must have reached the server before the newer load starts; otherwise
        // the newer one could take the held reply.
        QTRY_COMPARE(m_server->heldCount(), 1);
        runTask(screen->load());
        m_server->releaseHeld();
        QTRY_COMPARE(m_server->heldCount(), 0);
        // A held count of zero says only that the server let the reply go. The wait gives it time
        // to reach the screen, where it must change nothing.
        QTest::qWait(100);
        QVERIFY(!screen->isLoading());
        QCOMPARE(shownText(screen, "eod_status"), "OPEN");
    }

    // --- actions ---

    void openDayRefusesBadAmountsAndSendsZero()
    {
        m_server->on("GET", eodPath, FakeReply::error(404, "NOT_FOUND", "none"));
        EodScreen* screen = open();
        m_server->on("POST", eodPath + "/open", FakeReply::ok({{"session_id", "eod-8"}}));
        QStringList messages;
        // All the entries are made in one dialog: each bad amount leaves it open with a message,
        // and only the last one submits it.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            QCOMPARE(dialog.focusWidget(), child(&dialog, "amount_dialog_field"));
            // Empty, not a number, with a grouping comma, and negative: all four are refused with
            // the same message.
            for (const char* bad : {"", "abc", "1,500", "-1"}) {
                type(child<QLineEdit>(&dialog, "amount_dialog_field"), bad);
                child<QPushButton>(&dialog, "amount_dialog_submit")->click();
                messages << child<QLabel>(&dialog, "amount_dialog_message")->text();
            }
            // Spaces around the amount are dropped and zero is allowed, so " 0 " is sent as "0".
            type(child<QLineEdit>(&dialog, "amount_dialog_field"), " 0 ");
            child<QPushButton>(&dialog, "amount_dialog_submit")->click();
        });
        // Opening the screen has already loaded once, so the later check looks for one more load
        // than this count.
        const int loads = m_server->countOf("GET", eodPath);
        runTask(screen->openDay());

        QCOMPARE(messages, QStringList(4, "Enter a valid amount (zero or more)"));
        const QList<RecordedRequest> posts = m_server->requestsTo("POST", eodPath + "/open");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, QByteArray(R"({"opening_cash":"0"})"));
        QCOMPARE(m_server->countOf("GET", eodPath), loads + 1);
        QCOMPARE(lastBar(), QString());
    }

    void failedRequestsKeepTheirDraftAndKey()
    {
        EodScreen* screen = open(session("OPEN"));
        // The two one-time replies are used in the order they were added: the first submit fails
        // and the second succeeds.
        m_server->once("POST", movementsPath, FakeReply::error(503, "UNAVAILABLE", "Try again", true));
        m_server->once("POST", movementsPath, FakeReply::ok({{"id", "m-9"}}));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            child<QPushButton>(&dialog, "cash_movement_direction_in")->click();
            type(child<QLineEdit>(&dialog, "cash_movement_amount_field"), "250");
            type(child<QLineEdit>(&dialog, "cash_movement_reason_field"), "  Change from the bank ");
            child<QPushButton>(&dialog, "cash_movement_submit_button")->click();
        });
        runTask(screen->recordMovement());
        QCOMPARE(lastBar(), "Try again");

        QString shownAmount;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            shownAmount = child<QLineEdit>(&dialog, "cash_movement_amount_field")->text();
            child<QPushButton>(&dialog, "cash_movement_submit_button")->click();
        });
        runTask(screen->recordMovement());
        // The amount was typed as "250" but comes back from the draft formatted to two decimals,
        // and the retry sends it in that form.
        QCOMPARE(shownAmount, "250.00");
        const QList<RecordedRequest> posts = m_server->requestsTo("POST", movementsPath);
        QCOMPARE(posts.size(), 2);
        // DEPOSIT was not picked by hand; it follows from switching to cash in. The reason is sent
        // without its outer spaces.
        QCOMPARE(posts[1].body, QByteArray(R"({"movement_type":"DEPOSIT","direction":"IN","amount":"250.00","reason":"Change from the bank"})"));
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
        // With the same key the server can recognise the retry as the same movement, so that it is
        // not booked twice if the first attempt did get through.
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        QCOMPARE(lastBar(), "Cash in of ₹250.00 recorded");

        // Once booked, the next movement is a new one.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            shownAmount = child<QLineEdit>(&dialog, "cash_movement_amount_field")->text();
            // Unlike the opening cash, a movement of zero is refused, and the dialog stays open
            // for the next entry.
            type(child<QLineEdit>(&dialog, "cash_movement_amount_field"), "0");
            child<QPushButton>(&dialog, "cash_movement_submit_button")->click();
            QCOMPARE(static_cast<FormDialog&>(dialog).errorText(), "Enter a valid amount greater than zero");
            type(child<QLineEdit>(&dialog, "cash_movement_amount_field"), "250");
            child<QPushButton>(&dialog, "cash_movement_submit_button")->click();
        });
        // This can be set after the answer is queued, as the answer runs only once
        // recordMovement() opens its dialog.
        m_server->once("POST", movementsPath, FakeReply::ok({{"id", "m-10"}}));
        runTask(screen->recordMovement());
        QCOMPARE(shownAmount, "");
        const RecordedRequest third = m_server->requestsTo("POST", movementsPath).last();
        QVERIFY(third.header("Idempotency-Key") != posts[0].header("Idempotency-Key"));
        // The direction has returned to cash out, so nothing of the booked movement is carried
        // over.
        QCOMPARE(lastBar(), "Cash out of ₹250.00 recorded");
    }

    void aLostMovementIsRefilledUnderItsKeyAfterTheScreenIsLeft()
    {
        EodScreen* screen = open(session("OPEN"));
        // The connection drops without a reply, so the client cannot know whether the movement was
        // booked. The reply is a standing one, so any repeat of the request meets the same end.
        m_server->on("POST", movementsPath, FakeReply::closeConnection());
        QString shownAmount;
        // Queues one answer that notes the amount found in the dialog and then presses the given
        // button. An empty amount leaves the field as it came up. The amount and button are
        // captured by value because the inner function runs after this call has returned.
        const auto answer = [&shownAmount](const QString& amount, const char* button) {
            DialogAnswerer::answerNext([&shownAmount, amount, button](QDialog& dialog) {
                shownAmount = child<QLineEdit>(&dialog, "cash_movement_amount_field")->text();
                if (!amount.isEmpty())
                    type(child<QLineEdit>(&dialog, "cash_movement_amount_field"), amount);
                child<QPushButton>(&dialog, button)->click();
                // A refused dialog, as an empty one is, is closed: the test fails on what it saw, not on a hang.
                if (dialog.isVisible())
                    dialog.reject();
            });
        };
        const auto keys = [this] {
            QList<QByteArray> sent;
            for (const RecordedRequest& post : m_server->requestsTo("POST", movementsPath))
                sent << post.header("Idempotency-Key");
            return sent;
        };
        // The new screen uses the same services, so a draft that comes back was kept outside the
        // screen. After back() the old screen pointer is not used again.
        const auto reopen = [this] {
            m_window->navigator().back();
            return push();
        };

        answer("250", "cash_movement_submit_button");
        runTask(screen->recordMovement());
        const QList<QByteArray> lost = keys();
        QVERIFY(!lost.isEmpty() && !lost.first().isEmpty());

        // Left and opened again, the dialog is refilled; unchanged, it goes out under the same key.
        answer({}, "cash_movement_submit_button");
        runTask(reopen()->recordMovement());
        QCOMPARE(shownAmount, "250.00");
        // One submit may lead to more than one request, so the test compares sizes and checks each
        // key instead of counting on an exact number.
        QVERIFY(keys().size() > lost.size());
        for (const QByteArray& key : keys())
            QCOMPARE(key, lost.first());

        // Cancelling the refilled dialog gives the draft up: the next one is empty, its key new.
        answer({}, "form_cancel");
        runTask(reopen()->recordMovement());
        QCOMPARE(shownAmount, "250.00");
        // Clears the record so that the first key found below belongs to the new movement.
        m_server->clearRequests();
        answer("250", "cash_movement_submit_button");
        runTask(reopen()->recordMovement());
        QCOMPARE(shownAmount, "");
        QVERIFY(!keys().isEmpty() && keys().first() != lost.first());
    }

    void directionToggleKeepsAdjustmentOnly()
    {
        QWidget parent;
        // The dialog is built without a draft and is not run; its state is read directly. It is
        // declared after its parent, so it is destroyed first and the parent does not try to
        // delete an object on the stack.
        CashMovementDialog dialog(&parent, std::nullopt);
        QCOMPARE(dialog.direction(), "OUT");
        QCOMPARE(dialog.movementType(), "EXPENSE");
        auto* types = child<QComboBox>(&dialog, "cash_movement_type_dropdown");
        QCOMPARE(types->count(), 4);

        // PAYOUT is not among the types for cash in, so the switch falls back to DEPOSIT.
        // ADJUSTMENT is offered in both directions, so it survives the switches below.
        types->setCurrentText("PAYOUT");
        child<QPushButton>(&dialog, "cash_movement_direction_in")->click();
        QCOMPARE(dialog.direction(), "IN");
        QCOMPARE(dialog.movementType(), "DEPOSIT");
        QCOMPARE(types->count(), 2);

        types->setCurrentText("ADJUSTMENT");
        child<QPushButton>(&dialog, "cash_movement_direction_out")->click();
        QCOMPARE(dialog.movementType(), "ADJUSTMENT");
        child<QPushButton>(&dialog, "cash_movement_direction_in")->click();
        QCOMPARE(dialog.movementType(), "ADJUSTMENT");
    }

    void closeAsksForAReasonWithTheCountAsSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAgain");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("whole") << "1500" << "1500.00" << QByteArray("1500");
        // The refilled field is padded to two decimals but not rounded: 1500.555 stays as it is
        // and does not become 1500.56.
        QTest::newRow("three decimals") << "1500.555" << "1500.555" << QByteArray("1500.555");
    }

    // One closeDay() call goes through three dialogs: the count, the count again with a reason,
    // and the result. Their answers are queued in that order before it starts.
    void closeAsksForAReasonWithTheCountAsSent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shownAgain);
        QFETCH(QByteArray, sent);
        EodScreen* screen = open(session("OPEN"));
        m_server->once("POST", closePath, FakeReply::error(400, "VALIDATION_ERROR", reasonRequired));
        m_server->once("POST", closePath, FakeReply::ok(reckoning("-12.5")));
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            QVERIFY(!dialog.findChild<AlertBanner*>());
            QCOMPARE(dialog.focusWidget(), child(&dialog, "close_actual_cash_field"));
            type(child<QLineEdit>(&dialog, "close_actual_cash_field"), typed);
            child<QPushButton>(&dialog, "close_day_submit")->click();
        });
        QString again;
        QString banner;
        QWidget* focus = nullptr;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            again = child<QLineEdit>(&dialog, "close_actual_cash_field")->text();
            banner = child<AlertBanner>(&dialog, "close_day_server_message")->message();
            focus = dialog.focusWidget();
            // The count is already filled in, so the focus goes to the one field still missing.
            QVERIFY(focus == child(&dialog, "close_variance_reason_field"));
            type(child<QLineEdit>(&dialog, "close_variance_reason_field"), "Short by a coin roll");
            child<QPushButton>(&dialog, "close_day_submit")->click();
        });
        QStringList result;
        QColor varianceColour;
        // The result is copied out while the dialog is open, because its labels are not available
        // to the test afterwards.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            for (const char* key : {"day_closed_expected", "day_closed_counted", "day_closed_variance"})
                result << child<QLabel>(&dialog, key)->text();
            varianceColour = child<QLabel>(&dialog, "day_closed_variance")->palette().color(QPalette::WindowText);
            clickButton(dialog, "OK");
        });
        // The reload happens inside closeDay(), so the closed session must be in place before the
        // call.
        m_server->on("GET", eodPath, FakeReply::ok(session("CLOSED", true)));
        runTask(screen->closeDay());

        QCOMPARE(again, shownAgain);
        QCOMPARE(banner, reasonRequired);
        const QList<RecordedRequest> closes = m_server->requestsTo("POST", closePath);
        QCOMPARE(closes.size(), 2);
        QCOMPARE(closes[0].body, QByteArray(R"({"actual_cash":")" + sent + R"("})"));
        // In the first row the second dialog shows "1500.00", yet "1500" is sent again: an
        // untouched count goes out as it was first typed.
        QCOMPARE(closes[1].body,
                 QByteArray(R"({"actual_cash":")" + sent + R"(","variance_reason":"Short by a coin roll"})"));
        QCOMPARE(result, (QStringList{"Expected: ₹1,512.50", "Counted: ₹1,500.00", "Variance: -₹12.50"}));
        QCOMPARE(varianceColour, AppColors::error);
        QCOMPARE(shownText(screen, "eod_status"), "CLOSED");
        // Shows that all three dialogs really came up; one that did not would leave its answer in
        // the queue.
        QCOMPARE(DialogAnswerer::pendingAnswers(), 0);
    }

    void otherCloseRefusalsOnlyShowTheMessage()
    {
        EodScreen* screen = open(session("OPEN"));
        m_server->once("POST", closePath, FakeReply::error(400, "VALIDATION_ERROR", "Count must be whole rupees"));
        // Only one answer is queued, as this refusal must not bring the dialog up again.
        DialogAnswerer::answerNext([](QDialog& dialog) {
            type(child<QLineEdit>(&dialog, "close_actual_cash_field"), "-1");
            child<QPushButton>(&dialog, "close_day_submit")->click();
            QCOMPARE(child<QLabel>(&dialog, "close_actual_cash_message")->text(),
                     "Enter a valid amount (zero or more)");
            type(child<QLineEdit>(&dialog, "close_actual_cash_field"), "1500");
            child<QPushButton>(&dialog, "close_day_submit")->click();
        });
        runTask(screen->closeDay());
        // A count of one covers two things: "-1" was stopped in the dialog, and the server's
        // refusal was not followed by another attempt.
        QCOMPARE(m_server->countOf("POST", closePath), 1);
        QCOMPARE(lastBar(), "Count must be whole rupees");
    }

    void reopenNeedsAReasonAndRetriesUnderItsKey()
    {
        EodScreen* screen = open(session("CLOSED", true));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            // A reason made of spaces counts as empty, so no request goes out and no message bar
            // appears.
            type(child<QLineEdit>(&dialog, "reason_dialog_field"), "   ");
            child<QPushButton>(&dialog, "reason_dialog_submit")->click();
        });
        // Taken before the three attempts; the last check expects one more load, so neither the
        // blank reason nor the failed request reloads the day.
        const int loads = m_server->countOf("GET", eodPath);
        runTask(screen->reopenDay());
        QCOMPARE(countAfterDelays(*m_server, "POST", eodPath + "/reopen"), 0);
        QCOMPARE(lastBar(), QString());

        m_server->once("POST", eodPath + "/reopen", FakeReply::error(503, "UNAVAILABLE", "Try again", true));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            type(child<QLineEdit>(&dialog, "reason_dialog_field"), " Recount ");
            child<QPushButton>(&dialog, "reason_dialog_submit")->click();
        });
        runTask(screen->reopenDay());
        QCOMPARE(lastBar(), "Try again");

        // The dialog comes back filled, and the unchanged retry repeats the key.
        m_server->on("POST", eodPath + "/reopen", FakeReply::ok(Json::object()));
        QString shownReason;
        DialogAnswerer::answerNext([&shownReason](QDialog& dialog) {
            shownReason = child<QLineEdit>(&dialog, "reason_dialog_field")->text();
            child<QPushButton>(&dialog, "reason_dialog_submit")->click();
        });
        runTask(screen->reopenDay());
        // The draft keeps the reason without its outer spaces: " Recount " comes back as
        // "Recount".
        QCOMPARE(shownReason, "Recount");
        const QList<RecordedRequest> reopens = m_server->requestsTo("POST", eodPath + "/reopen");
        QCOMPARE(reopens.size(), 2);
        QCOMPARE(reopens.last().body, QByteArray(R"({"reason":"Recount"})"));
        QVERIFY(!reopens.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(reopens.last().header("Idempotency-Key"), reopens.first().header("Idempotency-Key"));
        QCOMPARE(m_server->countOf("GET", eodPath), loads + 1);
    }
};

}  // namespace trovel::test

// Supplies main() with the application object that initTestCase() reaches through qApp. The moc
// output is included below because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(trovel::test::EodScreenTest)
#include "test_eod_screen.moc"
