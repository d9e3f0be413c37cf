/*
 * Drives the stock count screens against a fake server and checks what they show, what they send
 * and how they act when a reply is lost, refused or unreadable. Each test builds its own Shop,
 * scripts the replies, opens a screen on the shop's navigator and works its widgets by object
 * name. Replies must be scripted before the step that asks for them, and dialog answers queued
 * before the click that opens the dialog. The requests the server recorded then show how often a
 * write went out and under which idempotency key.
 */
#include "core/session/secure_storage.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/stockcount/stock_count_history_screen.h"
#include "features/stockcount/stock_count_line_form_screen.h"
#include "features/stockcount/stock_count_screen.h"
#include "features/stockcount/stock_count_texts.h"
#include "quiet_wait.h"
#include "recording_platforms.h"
#include "run_task.h"
#include "shared/catalogue/product_picker_screen.h"
#include "test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace trovel;
using namespace trovel::test;

namespace {

// Reading the register and starting a count share this path and differ only in the method, so
// routes and request counts must name the method too.
const QString countsPath = QStringLiteral("/api/v1/stock-counts");
// The count "sc1" that the tests open. Its actions and parts are reached by a suffix, such as
// "/post", "/cancel", "/lines" and "/batches".
const QString countPath = QStringLiteral("/api/v1/stock-counts/sc1");

// Expected and counted are fixed at 10 and 12.5, whatever variance is passed. A line given "3"
// therefore disagrees with its own difference of 2.5, which shows that the screen and the export
// use the server's variance and do not work it out.
Json line(const char* id, const char* name, const char* variance)
{
    return {{"id", id},          {"product_id", "p1"},   {"batch_id", "b1"},        {"product_name", name},
            {"sku", "CF-50"},    {"batch_code", "B-07"}, {"expected_qty", "10"},    {"counted_qty", "12.5"},
            {"variance_qty", variance}, {"reason", id == std::string("l1") ? Json("Damp, split bag") : Json(nullptr)}};
}

Json count(const char* status, Json lines = Json::array())
{
    return {{"id", "sc1"},       {"location_id", "loc-shop"}, {"count_mode", "CYCLE"},  {"status", status},
            {"started_at", "2025-03-05T09:37:00Z"}, {"completed_at", nullptr}, {"lines", std::move(lines)}};
}

// One surplus, one shortage and one exact line, so each sign of a variance is covered. The first
// name has a comma for the export's sake.
Json threeLines()
{
    return Json::array({line("l1", "Cattle feed, 50 kg", "3"), line("l2", "Mineral mix", "-2.5"), line("l3", "Oil cake", "0")});
}

// Members are destroyed in reverse order, so the window and its screens go first, then the
// services, and last the share recorder and server that the services were given. Keep this order
// when adding a member.
struct Shop {
    FakeApiServer server;
    RecordingShare share;
    // Optional because it can be built only after the server listens and has a base URL, which
    // happens in the constructor's body.
    std::optional<TestServices> services;
    TestWindow window;

    Shop()
    {
        server.listen();
        share.closesAtOnce = true;
        PlatformPlugins platform;
        // Hands over a pointer to the member, so the recorder must outlive the services.
        platform.share = &share;
        services.emplace(server.baseUrl(), platform);
        // The session must be held before a screen is opened, since screens begin to load without
        // further prompting.
        services->holdSession(QStringLiteral("acc"));
        // Gives the navigator a page to return to when a test pops the screen it opened.
        window.navigator().push(new QWidget);
    }

    template <class Screen, class... Args>
    Screen* open(Args... args)
    {
        auto* screen = new Screen(**services, args...);
        (void)window.navigator().push(screen);
        return screen;
    }
    // Returns once loading has ended, which is not the same as having succeeded: a test that needs
    // the lines must pass a detail that can be read.
    StockCountScreen* openCount(const Json& detail)
    {
        // A standing route, so each later reload gets this same detail until the test replaces it.
        server.on("GET", countPath, FakeReply::ok(detail));
        auto* screen = open<StockCountScreen>(QStringLiteral("sc1"));
        // QVERIFY returns without a value and cannot be used in a function that returns a pointer,
        // so a load that hangs ends the run here.
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000))
            qFatal("the count did not load");
        return screen;
    }
    // An empty string means that no message is on view, so tests can wait for it to become
    // non-empty.
    QString bar() const
    {
        // The window itself is not a const object, so casting away the const that this method adds
        // is well defined.
        const MessageBar* shown = const_cast<TestWindow&>(window).messages().current();
        return shown ? shown->text : QString();
    }
};

// A reply answered only when the test releases it.
FakeReply held(const char* body)
{
    FakeReply reply = FakeReply::raw(200, body, "application/json");
    // While a reply is held the request has reached the server but the client still waits. Tests
    // watch heldCount() for that moment, check the screen, then call releaseHeld().
    reply.hold = true;
    return reply;
}

// Looks through all descendants for a widget with both this name and this type. A wrong type gives
// null just as a wrong name does.
template <class T = QWidget>
T* in(QWidget* screen, const QString& key)
{
    return screen->findChild<T*>(key);
}

// A widget that was not made counts as not shown, so a false result does not tell hidden from
// absent.
bool shown(QWidget* screen, const QString& key)
{
    QWidget* found = in(screen, key);
    return found && found->isVisibleTo(screen);
}

// The confirmation's message as it opened, then the answer given by clicking text.
std::shared_ptr<QString> answerConfirm(const QString& text)
{
    // Shared because the dialog opens after this function has returned: the queued answer fills
    // the string later, while the test holds the other reference. It stays empty until the dialog
    // has opened.
    auto message = std::make_shared<QString>();
    DialogAnswerer::answerNext([message, text](QDialog& dialog) {
        *message = dialog.findChild<QLabel*>("confirm_message")->text();
        // A failure here returns from the callback only, not from the test that queued it.
        QVERIFY(clickButton(dialog, text));
    });
    return message;
}

}  // namespace

class StockCountScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // An answer left over from a test that stopped early would otherwise be given to the next
    // test's dialog.
    void cleanup() { clearDialogAnswers(); }

    // The counting column says whether the count may still be changed. Only IN_PROGRESS allows it;
    // a status the screen has no special case for, here "ARCHIVED", has to be treated as closed.
    void countScreenOffersWhatItsStatusAllows_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<bool>("counting");
        QTest::newRow("in progress, no lines") << "IN_PROGRESS" << false << true;
        QTest::newRow("in progress") << "IN_PROGRESS" << true << true;
        QTest::newRow("posted") << "POSTED" << true << false;
        QTest::newRow("cancelled") << "CANCELLED" << true << false;
        QTest::newRow("another status") << "ARCHIVED" << true << false;
    }

    void countScreenOffersWhatItsStatusAllows()
    {
        QFETCH(QString, status);
        QFETCH(bool, withLines);
        QFETCH(bool, counting);
        Shop shop;
        // The temporary from toUtf8() lives until the end of this whole statement, so the pointer
        // is still valid inside count().
        auto* screen = shop.openCount(count(status.toUtf8().constData(), withLines ? threeLines() : Json::array()));

        QCOMPARE(in<QLabel>(screen, "stock_count_status_text")->text(), "Status: " + status);
        QCOMPARE(in<QLabel>(screen, "stock_count_item_count")->text(), withLines ? "3 item(s)" : "0 item(s)");
        QCOMPARE(shown(screen, "stock_count_no_lines"), !withLines);
        // The export depends on there being lines and not on the status, so a posted or cancelled
        // count can still be exported.
        QCOMPARE(shown(screen, "stock_count_export_csv_button"), withLines);
        QCOMPARE(shown(screen, "stock_count_add_item_fab"), counting);
        QCOMPARE(shown(screen, "stock_count_bottom_bar"), counting);
        if (counting) {
            QVERIFY(in(screen, "stock_count_cancel_button")->isEnabled());
            // An empty count can be cancelled but not posted.
            QCOMPARE(in(screen, "stock_count_post_button")->isEnabled(), withLines);
        }
        if (withLines) {
            const auto chipOf = [&](const char* id) { return in(screen, QStringLiteral("stock_count_line_") + id)->findChild<ChipLabel*>(); };
            // A surplus gets a plus sign, so "3" becomes "+3", while "-2.5" and "0" stay as sent.
            // Surplus and shortage share the error colour, and only an exact match is shown as a
            // success.
            QCOMPARE(chipOf("l1")->text(), "+3");
            QCOMPARE(chipOf("l1")->foreground(), AppColors::error);
            QCOMPARE(chipOf("l2")->text(), "-2.5");
            QCOMPARE(chipOf("l2")->foreground(), AppColors::error);
            QCOMPARE(chipOf("l3")->text(), "0");
            QCOMPARE(chipOf("l3")->foreground(), AppColors::success);
            QCOMPARE(in(screen, "stock_count_line_l1")->findChild<QLabel*>("stock_count_line_subtitle")->text(),
                     "Batch B-07 · Expected 10 · Counted 12.5");
        }
    }

    // The file holds figures for a spreadsheet: the variance that the chip shows as "+3" is
    // written as 3.
    void exportWritesThePlainFigures()
    {
        Shop shop;
        auto* screen = shop.openCount(count("POSTED", threeLines()));
        in<QToolButton>(screen, "stock_count_export_csv_button")->click();
        QTRY_COMPARE(shop.share.calls, 1);
        QCOMPARE(shop.share.fileName, "stock-count-sc1.csv");
        // Only fields with a comma are quoted. A null reason leaves the last field empty, so those
        // lines end in a comma, and the last line ends with a line break too.
        QCOMPARE(shop.share.content, QByteArray("SKU,Product,Batch,Expected Qty,Counted Qty,Variance,Reason\n"
                                                "CF-50,\"Cattle feed, 50 kg\",B-07,10,12.5,3,\"Damp, split bag\"\n"
                                                "CF-50,Mineral mix,B-07,10,12.5,-2.5,\n"
                                                "CF-50,Oil cake,B-07,10,12.5,0,\n"));
        QCOMPARE(countCsvFileName("abc-1"), "stock-count-abc-1.csv");
        // The slash and the colon would not do in a file name, and each becomes a hyphen:
        // "2025/03:a" gives "2025-03-a". Letters, digits and existing hyphens stay, as "abc-1"
        // above shows.
        QCOMPARE(countCsvFileName("2025/03:a"), "stock-count-2025-03-a.csv");
    }

    void postConfirmsWithTheVarianceCountThenReportsAndReloads()
    {
        Shop shop;
        // Variances of 0, 2 and -1: two differ from zero, hence the "2 of 3 lines" expected in the
        // confirmation.
        Json lines = Json::array({line("l1", "A", "0"), line("l2", "B", "2"), line("l3", "C", "-1")});
        auto* screen = shop.openCount(count("IN_PROGRESS", lines));
        auto* post = in<BusyButton>(screen, "stock_count_post_button");

        // Dismissed: nothing is sent.
        std::shared_ptr<QString> asked = answerConfirm("Cancel");
        post->click();
        // The string is filled when the dialog opens, so this wait also proves that the
        // confirmation appeared.
        QTRY_VERIFY(!asked->isEmpty());
        QVERIFY(asked->endsWith("\n\n2 of 3 lines have a variance."));
        QVERIFY(asked->startsWith("Every line with a variance will adjust inventory"));
        // Counting at once would prove little, as a request could still be on its way.
        QCOMPARE(countAfterDelays(shop.server, "POST", countPath + "/post"), 0);

        // While the post is on its way neither it nor the cancel can be sent.
        shop.server.on("POST", countPath + "/post",
                       held(R"({"lines_adjusted":2,"net_value_delta":"-150.5"})"));
        asked = answerConfirm("Post");
        // Filled by reference from the second dialog's callback, so it must live as long as that
        // answer may be used.
        QString result;
        // The second answer in the queue: the confirmation takes "Post" first, then this one reads
        // and closes the report of the result.
        DialogAnswerer::answerNext([&result](QDialog& dialog) {
            result = dialog.findChild<QLabel*>("stock_count_posted_message")->text();
            QVERIFY(clickButton(dialog, "OK"));
        });
        post->click();
        // The post has arrived and is unanswered, so the checks below see the screen in the middle
        // of the write.
        QTRY_COMPARE(shop.server.heldCount(), 1);
        QVERIFY(post->isBusy() && !post->isEnabled());
        QVERIFY(!in(screen, "stock_count_cancel_button")->isEnabled());
        // Replaced before the release, because the screen reads the count again as soon as the
        // post is answered.
        shop.server.on("GET", countPath, FakeReply::ok(count("POSTED", lines)));
        shop.server.releaseHeld();
        // The delta "-150.5" is shown with two decimals and its sign before the currency symbol.
        QTRY_COMPARE(result, "2 line(s) adjusted.\nNet inventory value change: -₹150.50");
        QTRY_COMPARE(in<QLabel>(screen, "stock_count_status_text")->text(), "Status: POSTED");
        QVERIFY(!shown(screen, "stock_count_bottom_bar"));
        QVERIFY(!shop.server.requestsTo("POST", countPath + "/post")[0].header("Idempotency-Key").isEmpty());
    }

    // Posts twice against a server that refuses, then cancels the same count. The repeated post
    // must carry the first one's key, so that the server can tell a repeat from a second post.
    void aFailedPostOrCancelEndsItsFlagAndRepeatsItsKey()
    {
        Shop shop;
        auto* screen = shop.openCount(count("IN_PROGRESS", threeLines()));
        shop.server.on("POST", countPath + "/post", FakeReply::error(409, "CONFLICT", "Count changed meanwhile"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Each click opens a new confirmation, and an answer serves one dialog, so one is
            // queued on every round.
            answerConfirm("Post");
            in<QPushButton>(screen, "stock_count_post_button")->click();
            QTRY_COMPARE(shop.server.countOf("POST", countPath + "/post"), attempt + 1);
            QTRY_COMPARE(shop.bar(), "Count changed meanwhile");
            // The flag has to end on failure as well, or the button would stay disabled and the
            // second round could not click it.
            QTRY_VERIFY(!screen->isPosting());
            QVERIFY(in(screen, "stock_count_post_button")->isEnabled());
        }
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", countPath + "/post");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));

        // The cancel asks with "No" for no; its write has a key of its own.
        shop.server.on("POST", countPath + "/cancel", FakeReply::ok(Json::object()));
        // The reload after the cancel must find the new status, so this is set before the cancel
        // is confirmed.
        shop.server.on("GET", countPath, FakeReply::ok(count("CANCELLED", threeLines())));
        std::shared_ptr<QString> asked = answerConfirm("No");
        in<QPushButton>(screen, "stock_count_cancel_button")->click();
        QTRY_COMPARE(*asked, "Nothing counted so far will be applied to inventory.");
        QCOMPARE(countAfterDelays(shop.server, "POST", countPath + "/cancel"), 0);
        answerConfirm("Cancel Count");
        in<QPushButton>(screen, "stock_count_cancel_button")->click();
        QTRY_COMPARE(in<QLabel>(screen, "stock_count_status_text")->text(), "Status: CANCELLED");
        QVERIFY(shop.server.requestsTo("POST", countPath + "/cancel")[0].header("Idempotency-Key") !=
                posts[0].header("Idempotency-Key"));
    }

    // A post or a start the server took is done though its reply cannot be read: reported, the
    // screen reloaded, and the read failure only printed.
    void aTakenWriteWithAnUnreadableReplyIsDone()
    {
        Shop shop;
        auto* screen = shop.openCount(count("IN_PROGRESS", threeLines()));
        // The net value change that a full reply carries is absent, so this reply cannot be read
        // although its status says the post was taken.
        shop.server.on("POST", countPath + "/post", FakeReply::ok({{"lines_adjusted", 2}}));
        shop.server.on("GET", countPath, FakeReply::ok(count("POSTED", threeLines())));
        FakeReply reload = FakeReply::ok(count("POSTED", threeLines()));
        reload.hold = true;
        // The one-time reply is used before the standing route, so exactly the first reload is
        // held and later reads are answered at once.
        shop.server.once("GET", countPath, reload);
        answerConfirm("Post");
        in<QPushButton>(screen, "stock_count_post_button")->click();
        // Held, the reload cannot replace the report before it is read.
        QTRY_COMPARE(shop.server.heldCount(), 1);
        QCOMPARE(shop.bar(), "Stock count posted");
        shop.server.releaseHeld();
        QTRY_COMPARE(in<QLabel>(screen, "stock_count_status_text")->text(), "Status: POSTED");
        QVERIFY(!screen->isPosting());
        // The report has to outlast the reload and must not be replaced by a message about the
        // reply that could not be read.
        QCOMPARE(shop.bar(), "Stock count posted");

        shop.server.on("GET", countsPath, FakeReply::ok({{"stock_counts", Json::array()}}));
        shop.server.on("GET", "/api/v1/locations",
                       FakeReply::ok({{"locations", Json::array({{{"id", "loc-shop"}, {"name", "Shop Counter"}}})}}));
        // The new count's id comes under "count_id" and not "id", so the start is taken but the
        // screen cannot learn which count to open.
        shop.server.on("POST", countsPath, FakeReply::ok({{"count_id", "sc9"}}));
        auto* history = shop.open<StockCountHistoryScreen>();
        QTRY_VERIFY(!history->isLoading());
        // The opening has already read the register, so the check below compares with this number
        // and not with a fixed count.
        const int listed = shop.server.countOf("GET", countsPath);
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* start = dialog.findChild<QPushButton*>("stock_count_start_submit");
            // The locations load after the dialog opens. With only one of them it is chosen by
            // itself, and the button becomes enabled.
            QTRY_VERIFY(start->isEnabled());
            start->click();
        });
        in<QPushButton>(history, "start_stock_count_fab")->click();
        QTRY_COMPARE(shop.server.countOf("GET", countsPath), listed + 1);
        QCOMPARE(shop.bar(), "Stock count started");
        // With no readable id there is no count to open, so the register stays in front and its
        // start button is usable again.
        QCOMPARE(shop.window.current(), history);
        QVERIFY(in(history, "start_stock_count_fab")->isEnabled());
        // The start is done: a new one is a new draft, not a refill under the old key.
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* start = dialog.findChild<QPushButton*>("stock_count_start_submit");
            QTRY_VERIFY(start->isEnabled());
            start->click();
        });
        in<QPushButton>(history, "start_stock_count_fab")->click();
        QTRY_COMPARE(shop.server.countOf("POST", countsPath), 2);
        const QList<RecordedRequest> starts = shop.server.requestsTo("POST", countsPath);
        // A start that was taken ends its draft. The same key here would let the server treat the
        // second count as a repeat of the first.
        QVERIFY(starts[1].header("Idempotency-Key") != starts[0].header("Idempotency-Key"));
    }

    void anUnreadableReloadShowsRetryAndKeepsTheCountHeld()
    {
        Shop shop;
        auto* screen = shop.openCount(count("IN_PROGRESS", threeLines()));
        Json broken = count("IN_PROGRESS", threeLines());
        // One null batch id in one line makes the whole reply unreadable; the two good lines are
        // not shown by themselves.
        broken["lines"][0]["batch_id"] = nullptr;
        shop.server.on("GET", countPath, FakeReply::ok(broken));
        QTest::keyClick(screen, Qt::Key_F5);
        // Both conditions are needed: the loading flag alone could also be false before the reload
        // had begun.
        QTRY_VERIFY(!screen->isLoading() && shown(screen, "stock_count_error"));
        QVERIFY(in<FailureBox>(screen, "stock_count_error")->retryButton());
        QVERIFY(shown(screen, "stock_count_bottom_bar"));  // the count held before still rules the actions
        // The three lines come from the first load, which the failed reload must leave as it was.
        QCOMPARE(screen->count()->lines.size(), 3u);
    }

    // Zero is a valid result of counting an empty shelf. Outer spaces are dropped, while a
    // grouping comma is refused and not guessed at, so "1,000" is not taken as either 1 or 1000.
    void lineFormTakesOnlyAValidQuantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");  // empty: refused
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("spaces around") << "  12.5 " << "12.5";
        QTest::newRow("negative") << "-1" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("grouping comma") << "1,000" << "";
        QTest::newRow("empty") << "" << "";
    }

    void lineFormTakesOnlyAValidQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        Shop shop;
        // Two batches are offered, and the form starts on the first. The quantity "12.500" is
        // there to show that trailing zeros are dropped in the list.
        shop.server.on("GET", countPath + "/batches",
                       FakeReply::ok({{"batches", Json::array({{{"id", "b1"}, {"batch_code", "B-07"}, {"available_qty", "12.500"}},
                                                               {{"id", "b2"}, {"batch_code", "B-09"}, {"available_qty", "4"}}})}}));
        Product product;
        product.id = QStringLiteral("p1");
        product.name = QStringLiteral("Cattle feed");
        // Made by hand and not with shop.open(), because the test needs the result that pushFor()
        // delivers when the form closes.
        auto* form = new StockCountLineFormScreen(**shop.services, QStringLiteral("sc1"), product);
        // The outer optional is empty while the form is open. Once it closes the outer one is set,
        // and the inner one holds a line if the form was saved or nothing if it was left.
        std::optional<std::optional<StockCountLineResult>> result;
        // The coroutine reaches result, shop and form through the lambda's captures, so the lambda
        // is kept in a variable that outlives it. Calling a temporary lambda would leave those
        // references dangling.
        auto pushed = [&]() -> QCoro::Task<> { result = co_await shop.window.navigator().pushFor<StockCountLineResult>(form); };
        auto task = pushed();
        QTRY_VERIFY(!form->isLoading());
        auto* batch = in<QComboBox>(form, "stock_count_line_batch_dropdown");
        QCOMPARE(batch->currentText(), "B-07 (on hand: 12.5)");
        in<QLineEdit>(form, "stock_count_line_qty_field")->setText(typed);
        // A reason of spaces alone has to come out as an empty one.
        in<QLineEdit>(form, "stock_count_line_reason_field")->setText("   ");
        in<QPushButton>(form, "stock_count_line_save_button")->click();
        if (taken.isEmpty()) {
            QVERIFY(shown(form, "stock_count_line_error"));
            QCOMPARE(in<FailureBox>(form, "stock_count_line_error")->message(), "Enter a valid, non-negative counted quantity");
            // A refused quantity leaves the form open, so no result of either kind has arrived.
            QVERIFY(!result);
            // Closing the form lets the coroutine finish before the locals it refers to go out of
            // scope.
            shop.window.navigator().pop();
            QTRY_VERIFY(result);
            return;
        }
        QTRY_VERIFY(result && *result);
        QCOMPARE((*result)->batchId, "b1");
        // Compared as text, so the exact digits count: "  12.5 " must give "12.5".
        QCOMPARE((*result)->countedQty.toPlainString(), taken);
        QCOMPARE((*result)->reason, "");
    }

    void withoutBatchesNothingCanBeSaved_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("failed");
        QTest::newRow("no batch here") << QByteArray(R"({"batches":[]})") << false;
        // The quantity is the number 4 and not the string "4", which is enough to make the reply
        // unreadable.
        QTest::newRow("unreadable") << QByteArray(R"({"batches":[{"id":"b1","batch_code":"B","available_qty":4}]})") << true;
    }

    void withoutBatchesNothingCanBeSaved()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, failed);
        Shop shop;
        shop.server.on("GET", countPath + "/batches", FakeReply::raw(200, reply, "application/json"));
        Product product;
        product.id = QStringLiteral("p1");
        product.name = QStringLiteral("Cattle feed");
        auto* form = shop.open<StockCountLineFormScreen>(QStringLiteral("sc1"), product);
        QTRY_VERIFY(!form->isLoading());
        // A list not read is no list: its error with Retry, never "No active batches".
        QCOMPARE(shown(form, "stock_count_line_load_error"), failed);
        QCOMPARE(shown(form, "stock_count_line_no_batches"), !failed);
        // Holds in both cases: with no batch to choose there is nothing a line could be saved
        // against.
        QVERIFY(!in(form, "stock_count_line_save_button")->isEnabled());
        if (!failed)
            return;
        // The same batch with its quantity as a string, so the retry gets a list that can be read.
        shop.server.on("GET", countPath + "/batches",
                       FakeReply::ok({{"batches", Json::array({{{"id", "b1"}, {"batch_code", "B-07"}, {"available_qty", "4"}}})}}));
        QTest::mouseClick(in<FailureBox>(form, "stock_count_line_load_error")->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(in(form, "stock_count_line_save_button")->isEnabled());
        QVERIFY(!shown(form, "stock_count_line_load_error"));
        QCOMPARE(in<QComboBox>(form, "stock_count_line_batch_dropdown")->currentText(), "B-07 (on hand: 4)");
    }

    // Follows one line from the button through the product picker and the form to the server and
    // back into the count, which starts with no lines.
    void anAddedLineIsRecordedOnceAndReloaded()
    {
        Shop shop;
        auto* screen = shop.openCount(count("IN_PROGRESS"));
        shop.server.on("GET", countPath + "/batches",
                       FakeReply::ok({{"batches", Json::array({{{"id", "b1"}, {"batch_code", "B-07"}, {"available_qty", "10"}}})}}));
        // The first reply is lost; the client's resend goes under the same key.
        shop.server.once("POST", countPath + "/lines", FakeReply::closeConnection());
        // Answers whatever comes after the lost first reply.
        shop.server.on("POST", countPath + "/lines", FakeReply::ok(Json::object()));
        in<QPushButton>(screen, "stock_count_add_item_fab")->click();
        QTRY_VERIFY(qobject_cast<ProductPickerScreen*>(shop.window.current()));
        Product product;
        product.id = QStringLiteral("p1");
        product.name = QStringLiteral("Cattle feed");
        // Closes the picker with a product as its result, as if one had been chosen, so no product
        // search needs to be scripted.
        Navigator::popFrom(shop.window.current(), QVariant::fromValue(product));
        QTRY_VERIFY(qobject_cast<StockCountLineFormScreen*>(shop.window.current()));
        auto* form = shop.window.current();
        QTRY_VERIFY(in(form, "stock_count_line_save_button")->isEnabled());
        in<QLineEdit>(form, "stock_count_line_qty_field")->setText("8");
        in<QLineEdit>(form, "stock_count_line_reason_field")->setText(" Rats ");
        // Set before saving, because the count is read again once the line has been recorded. "l9"
        // exists only in this reply, so seeing its row proves the reload.
        shop.server.on("GET", countPath, FakeReply::ok(count("IN_PROGRESS", Json::array({line("l9", "Cattle feed", "-2")}))));
        in<QPushButton>(form, "stock_count_line_save_button")->click();
        QTRY_VERIFY(in(screen, "stock_count_line_l9"));
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", countPath + "/lines");
        QVERIFY(!posts.isEmpty());
        // The quantity travels as a string and the reason without its outer spaces: " Rats " is
        // sent as "Rats".
        QCOMPARE(posts.last().body, QByteArray(R"({"product_id":"p1","batch_id":"b1","counted_qty":"8","reason":"Rats"})"));
        // The number of resends is not fixed here; whatever was sent has to share one key.
        for (const RecordedRequest& sent : posts)
            QCOMPARE(sent.header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    }

    void startIsOfferedOnceALocationIsChosen_data()
    {
        QTest::addColumn<int>("locations");  // -1: the load fails
        QTest::addColumn<bool>("startsAtOnce");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one, chosen by itself") << 1 << true;
        QTest::newRow("two, none chosen") << 2 << false;
        QTest::newRow("failed load") << -1 << false;
        // As -1, but the server answers with success and a body that cannot be read.
        QTest::newRow("unreadable load") << -2 << false;
    }

    void startIsOfferedOnceALocationIsChosen()
    {
        QFETCH(int, locations);
        QFETCH(bool, startsAtOnce);
        Shop shop;
        shop.server.on("GET", countsPath, FakeReply::ok({{"stock_counts", Json::array()}}));
        Json offered = Json::array();
        // For -1 and -2 the loop does not run, so the offered list stays empty.
        for (int i = 0; i < locations; ++i)
            offered.push_back({{"id", "loc-" + std::to_string(i)}, {"name", "Place " + std::to_string(i)}});
        shop.server.on("GET", "/api/v1/locations",
                       locations == -1   ? FakeReply::error(503, "UNAVAILABLE", "Locations are resting")
                       : locations == -2 ? FakeReply::ok({{"stores", offered}})
                                         : FakeReply::ok({{"locations", offered}}));
        auto* screen = shop.open<StockCountHistoryScreen>();
        QTRY_VERIFY(!screen->isLoading());
        // Set inside the dialog's callback. Without it the test would pass even if the dialog had
        // not opened and none of the checks in there had run.
        bool checked = false;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            auto* start = dialog.findChild<QPushButton*>("stock_count_start_submit");
            auto* dialogOf = qobject_cast<StartCountDialog*>(&dialog);
            // The dialog opens before its locations have arrived, and until then its button says
            // nothing about the choice.
            QTRY_VERIFY(!dialogOf->isLoading());
            QCOMPARE(start->isEnabled(), startsAtOnce);
            // The retry belongs to a failed load only; having no location at all is an answer, not
            // a failure.
            QCOMPARE(dialog.findChild<QPushButton*>("stock_count_start_error_retry")->isVisibleTo(&dialog), locations < 0);
            if (locations < 0) {
                QVERIFY(dialog.findChild<QLabel*>("stock_count_start_error_text")->isVisibleTo(&dialog));
                // The wording is compared only where the server supplied it. For an unreadable
                // reply it is enough that some error is shown.
                if (locations == -1)
                    QCOMPARE(dialog.findChild<QLabel*>("stock_count_start_error_text")->text(), "Locations are resting");
                // The route is mended while the dialog is still open, so the retry must work
                // without opening it again.
                shop.server.on("GET", "/api/v1/locations",
                               FakeReply::ok({{"locations", Json::array({{{"id", "loc-1"}, {"name", "Shop"}}})}}));
                dialog.findChild<QPushButton*>("stock_count_start_error_retry")->click();
                QTRY_VERIFY(start->isEnabled());
                QVERIFY(!dialog.findChild<QLabel*>("stock_count_start_error_text")->isVisibleTo(&dialog));
            }
            // With two locations nothing is chosen in advance, and the button becomes usable once
            // the user picks one.
            if (locations == 2) {
                dialog.findChild<QComboBox*>("stock_count_location_dropdown")->setCurrentIndex(1);
                QVERIFY(start->isEnabled());
            }
            checked = true;
            QVERIFY(clickButton(dialog, "Cancel"));
        });
        in<QPushButton>(screen, "start_stock_count_fab")->click();
        QTRY_VERIFY(checked);
        QCOMPARE(countAfterDelays(shop.server, "POST", countsPath), 0);  // a cancelled dialog sends nothing
    }

    void registerShowsStatusChipsAndStartsWithOneKeyPerDraft()
    {
        Shop shop;
        Json counts = Json::array();
        // Three known statuses with their theme colours, and "VOID", for which the chip has to
        // fall back to a neutral grey and still show the text as sent.
        const std::vector<std::pair<const char*, QColor>> statuses{{"IN_PROGRESS", AppColors::pending},
                                                                   {"POSTED", AppColors::success},
                                                                   {"CANCELLED", AppColors::error},
                                                                   {"VOID", QColor::fromRgba(0xFF64748B)}};
        int n = 0;
        for (const auto& [status, colour] : statuses)
            counts.push_back({{"id", "c" + std::to_string(n++)}, {"location_name", "Shop"}, {"count_mode", "CYCLE"},
                              {"status", status}, {"started_at", "2025-03-05T09:37:00Z"}});
        shop.server.on("GET", countsPath, FakeReply::ok({{"stock_counts", counts}}));
        shop.server.on("GET", "/api/v1/locations",
                       FakeReply::ok({{"locations", Json::array({{{"id", "loc-shop"}, {"name", "Shop Counter"}}})}}));
        auto* screen = shop.open<StockCountHistoryScreen>();
        QTRY_VERIFY(!screen->isLoading());
        // Counts again from 0 in the same order, so "c0" to "c3" match the statuses they were made
        // from.
        n = 0;
        for (const auto& [status, colour] : statuses) {
            auto* chip = in(screen, "stock_count_history_item_c" + QString::number(n++))->findChild<ChipLabel*>();
            QCOMPARE(chip->text(), QString::fromLatin1(status));
            QCOMPARE(chip->foreground(), colour);
        }

        // Two lost replies: the client's own resends and the person's retry all carry one key.
        shop.server.on("POST", countsPath, FakeReply::closeConnection());
        // Sends the same draft each time it is called: the one location, and the mode the dialog
        // starts with.
        const auto startWithOnlyLocation = [&] {
            DialogAnswerer::answerNext([](QDialog& dialog) {
                auto* start = dialog.findChild<QPushButton*>("stock_count_start_submit");
                QTRY_VERIFY(start->isEnabled());  // the one location is chosen by itself
                QCOMPARE(dialog.findChild<QComboBox*>("stock_count_mode_dropdown")->currentData().toString(), "CYCLE");
                start->click();
            });
            in<QPushButton>(screen, "start_stock_count_fab")->click();
        };
        startWithOnlyLocation();
        // The failed start must be reported, and the button enabled again, before the same draft
        // can be tried once more.
        QTRY_VERIFY(!shop.bar().isEmpty());
        QTRY_VERIFY(in(screen, "start_stock_count_fab")->isEnabled());
        shop.server.on("POST", countsPath, held(R"({"id":"sc1"})"));
        // A successful start opens the new count, which reads its detail at once, so this route
        // must exist before the held reply is released.
        shop.server.on("GET", countPath, FakeReply::ok(count("IN_PROGRESS")));
        startWithOnlyLocation();
        QTRY_COMPARE(shop.server.heldCount(), 1);
        QVERIFY(!in(screen, "start_stock_count_fab")->isEnabled());  // no second count while the first is asked for
        shop.server.releaseHeld();
        // This reply has an id that can be read, so the count itself opens.
        QTRY_VERIFY(qobject_cast<StockCountScreen*>(shop.window.current()));
        const QList<RecordedRequest> starts = shop.server.requestsTo("POST", countsPath);
        // At least one request from the failed start and one from the repeat; the client's own
        // resends may add more.
        QVERIFY(starts.size() >= 2);
        for (const RecordedRequest& sent : starts) {
            QCOMPARE(sent.header("Idempotency-Key"), starts[0].header("Idempotency-Key"));
            // Equal bodies are what justify the shared key: location and mode did not change, so
            // it is still the same draft.
            QCOMPARE(sent.body, QByteArray(R"({"location_id":"loc-shop","count_mode":"CYCLE"})"));
        }

        // Closing the count reads the register again.
        const int listed = shop.server.countOf("GET", countsPath);
        shop.window.navigator().pop();
        // Measured from the number read just before the pop, so exactly one new read is expected.
        QTRY_COMPARE(shop.server.countOf("GET", countsPath), listed + 1);
    }
};

QTEST_MAIN(StockCountScreensTest)
#include "test_stock_count_screens.moc"
