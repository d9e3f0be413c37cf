/*
 * Drives a document series screen against a fake API server and checks both what the user sees and
 * what goes over the wire. A test registers replies, calls open() to build services, window and
 * screen on top of the server, then acts through widgets or through the screen's own coroutines,
 * which runTask() waits out. Answers to dialogs are queued before the step that opens the dialog,
 * since that step does not return until the dialog is dealt with. Replies marked as held stop a
 * request midway, so that loading states and late replies can be examined. Server, services and
 * window are shared through the fixture and are torn down from the window inwards after each test.
 */
#include "core/async/detach.h"
#include "core/json/json.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/form_dialog.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/switch_button.h"
#include "fake_api_server.h"
#include "features/docseries/doc_series_screen.h"
#include "features/docseries/new_financial_year_dialog.h"
#include "features/docseries/new_series_dialog.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"
#include "widget_keys.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace trovel::test {

namespace {

const QString yearsPath = QStringLiteral("/api/v1/financial-years");

// For "fy-2526" this gives /api/v1/financial-years/fy-2526/document-series, which serves both the
// GET of the list and the POST of a new series.
QString seriesPath(const QString& yearId) { return yearsPath + "/" + yearId + "/document-series"; }

// The dates are the same whatever the id or label, so a test that checks dates can't use them to
// tell one year from another.
Json year(const char* id, const char* label, const char* status)
{
    return {{"id", id},
            {"label", label},
            {"start_date", "2025-04-01T00:00:00"},
            {"end_date", "2026-03-31T00:00:00"},
            {"status", status}};
}

// Document type and prefix are fixed; a test varies the number, padding and active flag, which are
// what the cards and switches are checked for.
Json series(const char* id, const char* yearId, std::int64_t next, std::int64_t padding, bool active = true)
{
    return {{"id", id},           {"financial_year_id", yearId}, {"document_type", "INVOICE"}, {"prefix", "INV-2526-"},
            {"next_number", next}, {"padding", padding},          {"active", active}};
}

// Without rows this is a valid reply with an empty list. Callers with a single row wrap it in
// Json::array, so that the value is plainly a list of one and not the row itself.
Json seriesList(Json rows = Json::array()) { return {{"document_series", std::move(rows)}}; }

// The closed year comes first on purpose of the checks: the screen picks the first entry, so a
// test using this list starts on a closed year and must select fy-2627 to reach an open one.
Json twoYears() { return {{"financial_years", {year("fy-2526", "FY2526", "CLOSED"), year("fy-2627", "FY2627", "OPEN")}}}; }

// Searches the whole tree below parent and skips widgets that are hidden, so a null result means
// either absent or hidden. isVisibleTo() asks whether the widget would show if parent were shown,
// which keeps the answer independent of the window's own state.
template <class T = QWidget>
T* shown(QWidget* parent, const QString& name)
{
    for (T* widget : parent->findChildren<T*>(name)) {
        if (widget->isVisibleTo(parent))
            return widget;
    }
    return nullptr;
}

// Ids come back in the order findChildren() visits the cards, so comparing with a list checks
// order as well as content. The prefix is cut off by its length: "series_item_s-1" gives "s-1".
QStringList shownSeriesIds(QWidget* screen)
{
    QStringList ids;
    for (QWidget* widget : screen->findChildren<QWidget*>()) {
        if (widget->objectName().startsWith("series_item_") && widget->isVisibleTo(screen))
            ids << widget->objectName().mid(int(qstrlen("series_item_")));
    }
    return ids;
}

// Clears first because some fields open with a default: typing "7" into a starting number that
// holds "1" would otherwise give "17". The text goes in as key events, so the field handles it as
// it would a user's typing.
void type(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

// Queues the picker's answer: the date chosen, or none for Cancel.
void pickNext(std::optional<QDate> date)
{
    // The date is captured by value because the answer runs later, when the picker opens, and this
    // function has returned by then.
    DialogAnswerer::answerNext([date](QDialog& picker) {
        if (!date) {
            child<QPushButton>(&picker, "date_picker_cancel")->click();
            return;
        }
        child<QCalendarWidget>(&picker, "date_picker_calendar")->setSelectedDate(*date);
        child<QPushButton>(&picker, "date_picker_ok")->click();
    });
}

// A write of the screen that keeps its draft for the account, as the tests drive it.
struct DraftWrite {
    // Where the write is posted; the test reads the idempotency keys from the requests recorded
    // under this path.
    QString postPath;
    // A member pointer and not a bound call, since the same write is run on several screens in
    // turn, each one newly opened.
    QCoro::Task<> (DocSeriesScreen::*write)();
    std::function<void(QDialog&)> fill;  // a complete draft
    QString submit;
    QString watched;  // a field the draft fills, read to tell a refilled dialog from an empty one
    QString filled;
};

const std::vector<DraftWrite>& draftWrites()
{
    // The position in this list matters: the data rows of the lost write test pick an entry by
    // index, 0 for the year and 1 for the series. Being static, the entries also outlive the
    // queued answers that refer to them.
    static const std::vector<DraftWrite> writes{
        {yearsPath, &DocSeriesScreen::openNewYear,
         [](QDialog& dialog) {
             type(child<QLineEdit>(&dialog, "financial_year_label_field"), "FY2728");
             auto& form = static_cast<NewFinancialYearDialog&>(dialog);
             // Each picker is answered before the click that opens it, and the date is waited for
             // before the next answer is queued, so the two answers can't reach the wrong picker.
             pickNext(QDate(2027, 4, 1));
             child<QPushButton>(&form, "financial_year_start_date_tile")->click();
             QTRY_VERIFY(form.startDate());
             pickNext(QDate(2028, 3, 31));
             child<QPushButton>(&form, "financial_year_end_date_tile")->click();
             QTRY_VERIFY(form.endDate());
         },
         "financial_year_submit_button", "financial_year_label_field", "FY2728"},
        {seriesPath("fy-2526"), &DocSeriesScreen::addSeries,
         [](QDialog& dialog) { type(child<QLineEdit>(&dialog, "new_series_prefix_field"), "RCP-2526-"); },
         "new_series_submit_button", "new_series_prefix_field", "RCP-2526-"},
    };
    return writes;
}

}  // namespace

// Holds one app per test. Replies for the first load have to be registered before open(), which
// waits for that load to finish; replies registered afterwards serve the reloads.
class DocSeriesScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    std::unique_ptr<TestServices> m_services;
    // Declared last so that it is destroyed first: its screens were built from the services, which
    // in turn talk to the server.
    std::unique_ptr<TestWindow> m_window;

    // Needs a listening server, because the services take its base URL here. The session is in
    // place before the screen is made, as opening the screen already sends requests.
    DocSeriesScreen* open()
    {
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        m_services->holdSession(QStringLiteral("shop-access"));
        m_window = std::make_unique<TestWindow>(QSize(1000, 900));
        // An empty page at the bottom of the stack gives back() somewhere to go when a test leaves
        // the screen.
        m_window->navigator().pushAndRemoveAll(new QWidget);
        return push();
    }

    // Another financial years screen for the same account, as when it is opened again.
    DocSeriesScreen* push()
    {
        auto* screen = new DocSeriesScreen(**m_services);
        (void)m_window->navigator().push(screen);
        // Waits for both flags, as the years and the series of the chosen year are separate loads.
        // A timeout ends the run with qFatal, because QVERIFY returns without a value and can't be
        // used in a function that returns a pointer.
        if (!QTest::qWaitFor([screen] { return !screen->isLoadingYears() && !screen->isLoadingSeries(); }))
            qFatal("the financial years did not load");
        // Lets events posted by the finished load run, so that the caller looks at settled
        // widgets.
        QCoreApplication::processEvents();
        return screen;
    }

    // Gives an empty string when no bar is up, which lets a test check that nothing was announced.
    QString lastBar() const
    {
        const MessageBar* bar = m_window->messages().current();
        return bar ? bar->text : QString();
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // The server listens before the test body runs, so its address is known by the time open()
    // asks for it. If this check fails, Qt Test skips the test body.
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
    }

    // Runs after a failed test too. Unused dialog answers go first, so that none is left to answer
    // a dialog of the next test; then the window goes before the services and the server it
    // depends on. The clock returns to real time, and the last line carries out deletions that
    // were put off with deleteLater().
    void cleanup()
    {
        trovel::test::clearDialogAnswers();
        m_window.reset();
        m_services.reset();
        m_server.reset();
        Clock::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first year is chosen by its place in the list, not its status: FY2526 is closed and
    // FY2627 open, yet FY2526 is selected. Being closed, it offers no close button.
    void firstYearIsChosenOnTheFirstLoad()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2526"),
                     FakeReply::ok(seriesList({series("s-1", "fy-2526", 42, 5), series("s-2", "fy-2526", 1234, 3, false)})));
        DocSeriesScreen* screen = open();

        QCOMPARE(screen->selectedYearId().value_or(""), "fy-2526");
        auto* dropdown = shown<QComboBox>(screen, "financial_year_dropdown");
        QCOMPARE(dropdown->count(), 2);
        QCOMPARE(dropdown->itemText(1), "FY2627 (OPEN)");
        QCOMPARE(dropdown->currentText(), "FY2526 (CLOSED)");
        QCOMPARE(shown<QLabel>(screen, "financial_year_dates")->text(), "01 Apr 2025 – 31 Mar 2026");
        auto* status = shown<QLabel>(screen, "financial_year_status_text");
        QCOMPARE(status->text(), "Status: CLOSED");
        QVERIFY(status->styleSheet().contains(AppColors::error.name()));
        QVERIFY(!shown(screen, "close_financial_year_button"));

        QCOMPARE(shownSeriesIds(screen), (QStringList{"s-1", "s-2"}));
        // Padding is a minimum width: 42 with padding 5 reads 00042, while 1234 with padding 3 is
        // already wider and stays uncut.
        QCOMPARE(shown<QLabel>(shown(screen, "series_item_s-1"), "series_subtitle")->text(), "Next: 00042 · Padding 5");
        QCOMPARE(shown<QLabel>(shown(screen, "series_item_s-2"), "series_subtitle")->text(), "Next: 1234 · Padding 3");
        // The count includes the inactive series s-2.
        QCOMPARE(shown<QLabel>(screen, "series_count")->text(), "2");
        QVERIFY(shown<SwitchButton>(screen, "series_active_switch_s-1")->isChecked());
        QVERIFY(!shown<SwitchButton>(screen, "series_active_switch_s-2")->isChecked());
    }

    // Walks the new year dialog through its refusals in turn, then submits a good draft and checks
    // the request, the selection and the message.
    void aNewYearIsChosenOnceCreated()
    {
        // The picker's starting day and its bounds depend on today, so today is pinned.
        Clock::setForTests(QDateTime(QDate(2026, 6, 15), QTime(11, 0)));
        // Used up by the first load. The list registered further down then answers the reload that
        // follows the creation.
        m_server->once("GET", yearsPath, FakeReply::ok({{"financial_years", Json::array()}}));
        DocSeriesScreen* screen = open();
        QCOMPARE(shown<QComboBox>(screen, "financial_year_dropdown")->count(), 0);
        QVERIFY(!shown(screen, "add_series_button"));

        m_server->on("POST", yearsPath, FakeReply::ok({{"id", "fy-2728"}}));
        // The new year is second here, so ending up on fy-2728 shows that the choice follows the
        // id in the POST reply and not the place in the list.
        m_server->on("GET", yearsPath,
                     FakeReply::ok({{"financial_years", {year("fy-2627", "FY2627", "CLOSED"), year("fy-2728", "FY2728", "OPEN")}}}));
        m_server->on("GET", seriesPath("fy-2728"), FakeReply::ok(seriesList()));
        QStringList errors;
        QList<QDate> bounds;
        // Capturing by reference works because runTask() below returns after the dialog is done,
        // while errors and bounds still exist.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            // The cast is unchecked, so this answer has to be the one that meets the new year
            // dialog.
            auto& form = static_cast<NewFinancialYearDialog&>(dialog);
            // Records the error after each refused attempt. A refused dialog stays open, which is
            // what lets the following steps go on with the same form.
            const auto submit = [&] {
                child<QPushButton>(&form, "financial_year_submit_button")->click();
                errors << form.errorText();
            };
            type(child<QLineEdit>(&form, "financial_year_label_field"), "   ");
            submit();
            type(child<QLineEdit>(&form, "financial_year_label_field"), " FY2728 ");
            submit();
            // The picker offers five years either side of this one and starts on today.
            DialogAnswerer::answerNext([&](QDialog& picker) {
                auto* calendar = child<QCalendarWidget>(&picker, "date_picker_calendar");
                bounds << calendar->selectedDate() << calendar->minimumDate() << calendar->maximumDate();
                calendar->setSelectedDate(QDate(2027, 4, 1));
                child<QPushButton>(&picker, "date_picker_ok")->click();
            });
            child<QPushButton>(&form, "financial_year_start_date_tile")->click();
            QTRY_VERIFY(form.startDate().has_value());
            // With a start but no end the message is the same as with neither date, hence its two
            // entries in the expected list.
            submit();
            // The end equals the start, 1 April 2027, and is refused: the end has to be strictly
            // later.
            pickNext(QDate(2027, 4, 1));
            child<QPushButton>(&form, "financial_year_end_date_tile")->click();
            QTRY_VERIFY(form.endDate().has_value());
            submit();
            pickNext(std::nullopt);  // cancelling keeps the date
            child<QPushButton>(&form, "financial_year_end_date_tile")->click();
            // A cancelled picker leaves the date as it was, so there is no change to wait for. The
            // test waits until the answer has been taken and then until the picker is gone or
            // hidden, before opening another.
            QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
            QTRY_VERIFY(!form.findChild<QDialog*>("date_picker_dialog") ||
                        !form.findChild<QDialog*>("date_picker_dialog")->isVisible());
            QCOMPARE(form.endDate(), QDate(2027, 4, 1));
            pickNext(QDate(2028, 3, 31));
            child<QPushButton>(&form, "financial_year_end_date_tile")->click();
            QTRY_COMPARE(form.endDate(), QDate(2028, 3, 31));
            QCOMPARE(child<QPushButton>(&form, "financial_year_end_date_tile")->text(), "End date: 31 Mar 2028");
            // Clicked directly and not through submit, as this attempt succeeds and would add a
            // fifth entry to the errors.
            child<QPushButton>(&form, "financial_year_submit_button")->click();
        });
        runTask(screen->openNewYear());

        QCOMPARE(errors, (QStringList{"Label is required", "Pick both a start and end date",
                                      "Pick both a start and end date", "End date must be after start date"}));
        // Today is 15 June 2026, so the bounds are 2026 - 5 and 2026 + 5, both on 1 January; the
        // range therefore stops at the first day of 2031.
        QCOMPARE(bounds, (QList<QDate>{QDate(2026, 6, 15), QDate(2021, 1, 1), QDate(2031, 1, 1)}));
        // Compares exact bytes, which fixes the field order, the label without its outer spaces
        // and the dates without a time.
        QCOMPARE(m_server->requestsTo("POST", yearsPath).first().body,
                 QByteArray(R"({"label":"FY2728","start_date":"2027-04-01","end_date":"2028-03-31"})"));
        QCOMPARE(screen->selectedYearId().value_or(""), "fy-2728");
        QCOMPARE(shown<QComboBox>(screen, "financial_year_dropdown")->currentText(), "FY2728 (OPEN)");
        QCOMPARE(m_server->countOf("GET", seriesPath("fy-2728")), 1);
        QVERIFY(shown(screen, "series_empty"));
        QCOMPARE(lastBar(), "Financial year FY2728 opened. Any prior open year was closed.");
    }

    void seriesDialogChecksInOrder_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("padding");
        QTest::addColumn<QString>("error");
        // All three fields are wrong here, so the message shows that the prefix is checked before
        // the numbers.
        QTest::newRow("blank prefix") << "  " << "0" << "0" << "Prefix is required";
        QTest::newRow("start 0") << "INV-" << "0" << "5" << "Starting number must be at least 1";
        QTest::newRow("start 1.5") << "INV-" << "1.5" << "5" << "Starting number must be at least 1";
        QTest::newRow("start letters") << "INV-" << "ten" << "5" << "Starting number must be at least 1";
        // Twenty digits exceed the 64-bit integer range, and the value is refused like any other
        // bad number instead of wrapping round.
        QTest::newRow("start too long") << "INV-" << "99999999999999999999" << "5" << "Starting number must be at least 1";
        QTest::newRow("padding 0") << "INV-" << "1" << "0" << "Padding must be between 1 and 10";
        QTest::newRow("padding 11") << "INV-" << "1" << "11" << "Padding must be between 1 and 10";
        QTest::newRow("padding 1.5") << "INV-" << "1" << "1.5" << "Padding must be between 1 and 10";
        // The upper limit itself is allowed. An empty error stands for an accepted dialog.
        QTest::newRow("padding 10") << "INV-" << "1" << "10" << "";
    }

    void seriesDialogChecksInOrder()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        QFETCH(QString, padding);
        QFETCH(QString, error);
        QWidget parent;
        NewSeriesDialog dialog(&parent);
        QCOMPARE(child<QLineEdit>(&dialog, "new_series_starting_number_field")->text(), "1");
        QCOMPARE(child<QLineEdit>(&dialog, "new_series_padding_field")->text(), "5");
        QCOMPARE(child<QComboBox>(&dialog, "new_series_document_type_dropdown")->currentText(), "INVOICE");
        // Shown without a nested event loop, so the test keeps control and can read the visibility
        // afterwards.
        dialog.show();
        type(child<QLineEdit>(&dialog, "new_series_prefix_field"), prefix);
        type(child<QLineEdit>(&dialog, "new_series_starting_number_field"), start);
        type(child<QLineEdit>(&dialog, "new_series_padding_field"), padding);
        child<QPushButton>(&dialog, "new_series_submit_button")->click();
        QCOMPARE(dialog.errorText(), error);
        // The dialog stays open exactly when there is an error to show.
        QCOMPARE(dialog.isVisible(), !error.isEmpty());
    }

    void addedSeriesIsSentAndReloaded()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList()));
        DocSeriesScreen* screen = open();
        m_server->on("POST", seriesPath("fy-2526"), FakeReply::ok({{"id", "s-9"}}));
        // Replaces the empty list after the screen has opened, so s-9 can reach the screen only
        // through a reload.
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(Json::array({series("s-9", "fy-2526", 7, 4)}))));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            child<QComboBox>(&dialog, "new_series_document_type_dropdown")->setCurrentText("RECEIPT");
            type(child<QLineEdit>(&dialog, "new_series_prefix_field"), " RCP-2526- ");
            type(child<QLineEdit>(&dialog, "new_series_starting_number_field"), "7");
            type(child<QLineEdit>(&dialog, "new_series_padding_field"), "4");
            child<QPushButton>(&dialog, "new_series_submit_button")->click();
        });
        runTask(screen->addSeries());
        // The number and padding are sent as JSON numbers although they were typed as text, and
        // the prefix has lost its outer spaces.
        QCOMPARE(m_server->requestsTo("POST", seriesPath("fy-2526")).first().body,
                 QByteArray(R"({"document_type":"RECEIPT","prefix":"RCP-2526-","starting_number":7,"padding":4})"));
        QCOMPARE(shownSeriesIds(screen), QStringList{"s-9"});
        QCOMPARE(lastBar(), QString());
    }

    // Each value is an index into draftWrites(), whose order has to match these names.
    void aLostWriteIsRefilledUnderItsKeyAfterTheScreenIsLeft_data()
    {
        QTest::addColumn<int>("write");
        QTest::newRow("new year") << 0;
        QTest::newRow("new series") << 1;
    }

    // Follows one draft through three stages: lost on the way, sent again from a new screen, then
    // given up. The idempotency key must stay the same for as long as the draft lives, so that a
    // server can recognise a repeat, and must change for a new draft.
    void aLostWriteIsRefilledUnderItsKeyAfterTheScreenIsLeft()
    {
        QFETCH(int, write);
        const DraftWrite& at = draftWrites()[std::size_t(write)];
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList()));
        // The connection drops without a reply, so the client can't know whether the write was
        // carried out. That is the case in which a draft has to be kept.
        m_server->on("POST", at.postPath, FakeReply::closeConnection());
        DocSeriesScreen* screen = open();
        // Within this test the name hides the shown() helper.
        QString shown;
        // Queues one answer that notes the watched field before touching it, so the note tells how
        // the dialog opened. The button is captured by value because the answer runs after this
        // lambda has returned.
        const auto answer = [&shown, &at](bool fill, const QString& button) {
            DialogAnswerer::answerNext([&shown, &at, fill, button](QDialog& dialog) {
                shown = child<QLineEdit>(&dialog, at.watched)->text();
                if (fill)
                    at.fill(dialog);
                child<QPushButton>(&dialog, button)->click();
                // A refused dialog, as an empty one is, is closed: the test fails on what it saw, not on a hang.
                if (dialog.isVisible())
                    dialog.reject();
            });
        };
        const auto keys = [this, &at] {
            QList<QByteArray> sent;
            for (const RecordedRequest& post : m_server->requestsTo("POST", at.postPath))
                sent << post.header("Idempotency-Key");
            return sent;
        };
        // The new screen shares no widget with the one left behind, so a refilled field shows that
        // the draft was kept outside the screen.
        const auto reopen = [this] {
            m_window->navigator().back();
            return push();
        };

        answer(true, at.submit);
        runTask((screen->*at.write)());
        // May hold more than one key if the request was sent more than once, so later checks
        // compare with its size and not with 1.
        const QList<QByteArray> lost = keys();
        QVERIFY(!lost.isEmpty() && !lost.first().isEmpty());

        // Left and opened again, the dialog is refilled; unchanged, it goes out under the same key.
        answer(false, at.submit);
        runTask((reopen()->*at.write)());
        QCOMPARE(shown, at.filled);
        // Without a further request the loop below would compare the old keys with themselves and
        // prove nothing.
        QVERIFY(keys().size() > lost.size());
        for (const QByteArray& key : keys())
            QCOMPARE(key, lost.first());

        // Cancelling the refilled dialog gives the draft up: the next one is empty, its key new.
        answer(false, "form_cancel");
        runTask((reopen()->*at.write)());
        QCOMPARE(shown, at.filled);
        // Drops the earlier requests, so that the first key read below belongs to the new draft.
        m_server->clearRequests();
        answer(true, at.submit);
        runTask((reopen()->*at.write)());
        QCOMPARE(shown, QString());
        QVERIFY(!keys().isEmpty() && keys().first() != lost.first());
    }

    void seedReportsWhatItCreated()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList()));
        DocSeriesScreen* screen = open();
        // The seeding request goes to a path below the year's series list and carries the year's
        // label as its prefix.
        const QString seed = seriesPath("fy-2526") + "/seed-defaults";
        // The two single replies are used in order: nothing created on the first run, three series
        // on the second.
        m_server->once("POST", seed, FakeReply::ok({{"created", Json::array()}}));
        m_server->once("POST", seed,
                       FakeReply::ok({{"created", {series("a", "fy-2526", 1, 5), series("b", "fy-2526", 1, 5),
                                                   series("c", "fy-2526", 1, 5)}}}));
        // Opening the screen has already loaded the series, so reloads are counted from here. Two
        // are expected, one per run, even though the first run creates nothing.
        const int loads = m_server->countOf("GET", seriesPath("fy-2526"));

        runTask(screen->seedDefaults());
        QCOMPARE(m_server->requestsTo("POST", seed).first().body, QByteArray(R"({"label_prefix":"FY2526"})"));
        QCOMPARE(lastBar(), "All core document types already have an active series");
        runTask(screen->seedDefaults());
        QCOMPARE(lastBar(), "Created 3 default series");
        QCOMPARE(m_server->countOf("GET", seriesPath("fy-2526")), loads + 2);
    }

    void closingAYearAsksFirst()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2627"), FakeReply::ok(seriesList()));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList()));
        DocSeriesScreen* screen = open();
        // The year selected on opening is closed and can't be closed again, so the test moves to
        // the open one.
        screen->selectYear("fy-2627");
        QTRY_VERIFY(!screen->isLoadingSeries());
        QVERIFY(shown(screen, "close_financial_year_button"));
        const QString close = yearsPath + "/fy-2627/close";
        // Registered before the cancelled attempt, so a request sent by mistake would be answered
        // normally and show up in the count.
        m_server->on("POST", close, FakeReply::ok(Json::object()));

        DialogAnswerer::clickNext("Cancel");
        runTask(screen->closeSelectedYear());
        // Proving that nothing was sent takes a wait, as a late request would escape an immediate
        // count.
        QCOMPARE(countAfterDelays(*m_server, "POST", close), 0);

        m_server->on("GET", yearsPath,
                     FakeReply::ok({{"financial_years", {year("fy-2526", "FY2526", "CLOSED"), year("fy-2627", "FY2627", "CLOSED")}}}));
        DialogAnswerer::answerNext([](QDialog& dialog) { child<QPushButton>(&dialog, "close_financial_year_confirm")->click(); });
        runTask(screen->closeSelectedYear());
        QCOMPARE(m_server->requestsTo("POST", close).first().body, QByteArray("{}"));
        // The reload keeps the selected year and does not fall back to the first in the list.
        QCOMPARE(screen->selectedYearId().value_or(""), "fy-2627");
        QCOMPARE(shown<QLabel>(screen, "financial_year_status_text")->text(), "Status: CLOSED");
        QVERIFY(!shown(screen, "close_financial_year_button"));
    }

    void failedSeriesLoadIsRetriedWithoutTouchingAYear()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        // The single failure is used by the first load, and the standing reply below it answers
        // the retry.
        m_server->once("GET", seriesPath("fy-2526"), FakeReply::error(500, "INTERNAL_ERROR", "Series unavailable"));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(Json::array({series("s-1", "fy-2526", 42, 5)}))));
        DocSeriesScreen* screen = open();
        auto* error = shown<FailureBox>(screen, "document_series_error");
        QVERIFY(error);
        QCOMPARE(error->message(), "Series unavailable");
        // What stays true stays on view: the years, and the choice among them.
        QVERIFY(!shown(screen, "financial_years_error"));
        QCOMPARE(shown<QComboBox>(screen, "financial_year_dropdown")->currentText(), "FY2526 (CLOSED)");
        QVERIFY(!shown(screen, "series_empty"));
        QVERIFY(shown(screen, "new_financial_year_fab"));

        // Retrying must fetch the series alone, so the count of year loads has to be the same
        // afterwards.
        const int yearLoads = m_server->countOf("GET", yearsPath);
        error->retryButton()->click();
        QTRY_VERIFY(shown(screen, "series_item_s-1"));
        QVERIFY(!screen->error());
        QVERIFY(!shown(screen, "document_series_error"));
        QCOMPARE(screen->selectedYearId().value_or(""), "fy-2526");
        QCOMPARE(m_server->countOf("GET", yearsPath), yearLoads);
        // Neither the failure nor the retry may send a write.
        for (const RecordedRequest& request : m_server->requests())
            QCOMPARE(request.method, "GET");
    }

    // Reloading the same year is gentle: its cards stay during the load and after a failure, with
    // the error shown beside them. Choosing another year clears them at once, as a later test
    // checks.
    void aFailedReloadOfTheSeriesKeepsTheYearAndItsSeries()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->once("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(Json::array({series("s-1", "fy-2526", 42, 5)}))));
        DocSeriesScreen* screen = open();
        FakeReply failing = FakeReply::error(503, "UNAVAILABLE", "Try again shortly");
        // The server keeps the reply back until releaseHeld(), which leaves time to look at the
        // screen while it loads.
        failing.hold = true;
        m_server->once("GET", seriesPath("fy-2526"), failing);

        // Started without waiting, since runTask() would wait for a reply that the test itself has
        // yet to release.
        detach(screen->loadSeries("fy-2526"));
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(shown(screen, "series_item_s-1"));
        QVERIFY(shown(screen, "series_loading"));
        m_server->releaseHeld();
        QTRY_VERIFY(!screen->isLoadingSeries());

        auto* error = shown<FailureBox>(screen, "document_series_error");
        QVERIFY(error && error->retryButton()->isVisibleTo(screen));
        QCOMPARE(error->message(), "Try again shortly");
        QVERIFY(shown(screen, "financial_year_dropdown"));
        QVERIFY(shown(screen, "financial_year_dates"));
        QCOMPARE(shownSeriesIds(screen), QStringList{"s-1"});
        QVERIFY(!shown(screen, "series_loading"));
        QVERIFY(!shown(screen, "financial_years_error"));
    }

    // Two loads overlap and the older one answers last. Its rows must not replace those of the
    // year chosen in the meantime.
    void aReplyForAYearNoLongerChosenIsDropped()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->once("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList()));
        DocSeriesScreen* screen = open();

        FakeReply slow = FakeReply::ok(seriesList(Json::array({series("s-old", "fy-2526", 1, 5)})));
        slow.hold = true;
        m_server->once("GET", seriesPath("fy-2526"), slow);
        m_server->on("GET", seriesPath("fy-2627"), FakeReply::ok(seriesList(Json::array({series("s-new", "fy-2627", 1, 5)}))));
        // A reload of the first year is under way when the second is chosen.
        detach(screen->loadSeries("fy-2526"));
        QTRY_COMPARE(m_server->heldCount(), 1);
        shown<QComboBox>(screen, "financial_year_dropdown")->setCurrentIndex(1);
        QTRY_COMPARE(shownSeriesIds(screen), QStringList{"s-new"});

        m_server->releaseHeld();
        // A held count of zero says that the server has let the reply go, not that the screen has
        // handled it. The short wait gives a wrong update the chance to appear before the checks.
        QTRY_COMPARE(m_server->heldCount(), 0);
        QTest::qWait(100);
        QCOMPARE(screen->selectedYearId().value_or(""), "fy-2627");
        QCOMPARE(shownSeriesIds(screen), QStringList{"s-new"});
        QVERIFY(!screen->isLoadingSeries());
    }

    void anUnreadableSeriesReplyUnderANewYearIsAnError()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(Json::array({series("s-1", "fy-2526", 42, 5)}))));
        DocSeriesScreen* screen = open();
        // The status is 200, so the error has to come from reading the body and not from the
        // status code.
        FakeReply unreadable = FakeReply::raw(200, "<html>Bad gateway</html>", "text/html");
        unreadable.hold = true;
        m_server->once("GET", seriesPath("fy-2627"), unreadable);

        shown<QComboBox>(screen, "financial_year_dropdown")->setCurrentIndex(1);
        QTRY_COMPARE(m_server->heldCount(), 1);
        // The old year's series, and their switches, are gone at once.
        QCOMPARE(shownSeriesIds(screen), QStringList{});
        QVERIFY(!shown(screen, "series_active_switch_s-1"));
        QVERIFY(shown(screen, "series_loading"));

        m_server->releaseHeld();
        QTRY_VERIFY(!screen->isLoadingSeries());
        auto* error = shown<FailureBox>(screen, "document_series_error");
        QVERIFY(error && error->retryButton()->isVisibleTo(screen));
        QVERIFY(!error->message().isEmpty());
        // An unreadable reply must not pass for a year without series.
        QVERIFY(!shown(screen, "series_empty"));
        QVERIFY(screen->series().empty());
        QCOMPARE(screen->selectedYearId().value_or(""), "fy-2627");
    }

    void aSwitchKeepsThePlaceOfThePage()
    {
        Json many = Json::array();
        // Twelve cards make the page taller than its window, so there is room to scroll. Ids count
        // from 1 and array places from 0, so many[9] further down is s-10.
        for (int i = 1; i <= 12; ++i)
            many.push_back(series(("s-" + std::to_string(i)).c_str(), "fy-2526", i, 5));
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(many)));
        DocSeriesScreen* screen = open();
        // A null name matches a widget of any name, so this takes the first visible scroll area.
        auto* page = shown<QScrollArea>(screen, QString());
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 300);
        page->verticalScrollBar()->setValue(300);
        // A QPointer turns null when its widget is deleted, so it can later tell a kept card from
        // a rebuilt one.
        const QPointer<QWidget> unchanged = shown(screen, "series_item_s-1");

        many[9]["active"] = false;
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(many)));
        m_server->on("POST", "/api/v1/document-series/s-10/status", FakeReply::ok(Json::object()));
        shown<SwitchButton>(screen, "series_active_switch_s-10")->click();
        // The switch is looked up again on each poll, because the card of a changed series may be
        // replaced and an earlier pointer would then dangle.
        QTRY_VERIFY(shown<SwitchButton>(screen, "series_active_switch_s-10") &&
                    !shown<SwitchButton>(screen, "series_active_switch_s-10")->isChecked());
        // Carries out pending deletions first; otherwise a card due to be deleted would still look
        // alive to the QPointer check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shown<QScrollArea>(screen, QString()), page);
        QVERIFY(unchanged);  // an unchanged series keeps its card
        QCOMPARE(page->verticalScrollBar()->value(), 300);
    }

    // The switch follows the server and not the click: it stays on while the request is under way
    // and turns off once the reloaded list says so.
    void switchShowsTheStoredStateUntilTheReload()
    {
        m_server->on("GET", yearsPath, FakeReply::ok(twoYears()));
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(Json::array({series("s-1", "fy-2526", 42, 5)}))));
        DocSeriesScreen* screen = open();
        FakeReply held = FakeReply::ok(Json::object());
        held.hold = true;
        m_server->once("POST", "/api/v1/document-series/s-1/status", held);

        auto* toggle = shown<SwitchButton>(screen, "series_active_switch_s-1");
        toggle->click();
        // Checked straight after the click, when no reply can have arrived, since the status reply
        // is held.
        QVERIFY(toggle->isChecked());
        QTRY_COMPARE(m_server->heldCount(), 1);
        QCOMPARE(m_server->requestsTo("POST", "/api/v1/document-series/s-1/status").first().body,
                 QByteArray(R"({"active":false})"));
        // Set before the release, because the reload follows the status reply and must find the
        // new list waiting.
        m_server->on("GET", seriesPath("fy-2526"), FakeReply::ok(seriesList(Json::array({series("s-1", "fy-2526", 42, 5, false)}))));
        m_server->releaseHeld();
        QTRY_VERIFY(shown<SwitchButton>(screen, "series_active_switch_s-1") &&
                    !shown<SwitchButton>(screen, "series_active_switch_s-1")->isChecked());
    }
};

}  // namespace trovel::test

// Supplies main() with an application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(trovel::test::DocSeriesScreenTest)
#include "test_doc_series_screen.moc"
