/*
 * Drives the location list and its add and edit form in a real window over a fake server, and
 * checks both what is shown and what is sent. A test gives Screen the first list reply, scripts
 * further replies and queues its form steps with onNextForm, and then clicks. That order matters,
 * because the steps run as soon as the form is up. Checks that depend on a reply poll with the
 * QTRY macros, while plain checks right after a click pin down what the click itself must have
 * done.
 */
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/switch_button.h"
#include "fake_api_server.h"
#include "features/products/location_form.h"
#include "features/products/location_screen.h"
#include "features/products/location_type.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString allPath = QStringLiteral("/api/v1/locations/all");
const QString locationsPath = QStringLiteral("/api/v1/locations");

// The same shape serves as a row of the list and as the server's reply to a save. A braced list
// whose elements are pairs starting with a string becomes a JSON object, not an array.
Json location(const char* id, const char* code, const char* name, const char* type, bool active = true)
{
    return {{"id", id}, {"code", code}, {"name", name}, {"type", type}, {"active", active}};
}

// An empty array gives {"locations":[]}, the reply behind the empty state.
Json listOf(Json rows) { return {{"locations", std::move(rows)}}; }

// Members are destroyed in reverse order of declaration, so the window goes before the services
// and the server.
struct Screen {
    FakeApiServer server;
    // Stays empty until the constructor body, because the base URL is taken from the server after
    // listen().
    std::optional<TestServices> services;
    TestWindow window;
    QPointer<LocationScreen> screen;

    explicit Screen(const Json& list)
    {
        server.listen();
        server.on("GET", allPath, FakeReply::ok(list));
        services.emplace(server.baseUrl());
        services->holdSession(QStringLiteral("acc"));
        // A plain page lies underneath, so the location screen is opened over another route and is
        // not the first one.
        window.navigator().push(new QWidget);
        screen = new LocationScreen(**services);
        (void)window.navigator().push(screen);
    }

    // Searches the whole tree under the screen by object name. The result is null when no such
    // widget of type T exists, which lets a test poll for a row that has yet to be built.
    template <class T = QWidget>
    T* find(const QString& key) const { return screen->findChild<T*>(key); }
    QString labelIn(const QString& row, const char* key) const
    {
        const auto* label = find(row) ? find(row)->findChild<QLabel*>(QString::fromLatin1(key)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
};

// Runs `steps` on the next form once it is up.
void onNextForm(std::function<void(LocationForm&)> steps)
{
    // The steps are captured by value because they run later, when a dialog opens. What they
    // capture by reference, such as a flag of the test, must still exist then, so a test waits for
    // the steps before it returns.
    DialogAnswerer::answerNext([steps](QDialog& dialog) {
        auto* form = qobject_cast<LocationForm*>(&dialog);
        QVERIFY(form);
        steps(*form);
    });
}

// Sets the text directly, without key events, so it needs neither focus nor an active window. The
// field must exist.
void type(LocationForm& form, const char* key, const QString& text) { form.findChild<QLineEdit*>(key)->setText(text); }
QPushButton* saveOf(LocationForm& form) { return form.findChild<QPushButton*>("location_save_button"); }
// A hidden label counts as no message, even if it still holds text from before.
QString messageOf(LocationForm& form, const char* key)
{
    const auto* label = form.findChild<QLabel*>(key);
    return label->isVisible() ? label->text() : QString();
}

}  // namespace

class LocationScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // Answers a test queued but did not use up would otherwise meet the first dialog of the next
    // test.
    void cleanup() { clearDialogAnswers(); }

    void typeLabels()
    {
        // The order counts as well as the content: the create test picks index 1 of the type box
        // and expects GODOWN in the request.
        QCOMPARE(locationTypeCodes(), (QStringList{"SHOP", "GODOWN", "TRANSIT", "QUARANTINE", "RETURN"}));
        QCOMPARE(locationTypeLabel("GODOWN"), "Godown / Warehouse");
        QCOMPARE(locationTypeLabel("RETURN"), "Returns Area");
        QCOMPARE(locationTypeLabel("shop"), "shop");  // exact and case-sensitive
        // A code without a label is shown as it is, which the edit test relies on for its
        // COLD_STORE row.
        QCOMPARE(locationTypeLabel("COLD_STORE"), "COLD_STORE");
    }

    void emptyListOffersTheFormThatCreatesTrimmed()
    {
        Screen s(listOf(Json::array()));
        QTRY_VERIFY(s.find("location_empty")->isVisible());

        // The one-time reply is used up first, so the first save gets the 409 and the second falls
        // through to the standing 201.
        s.server.once("POST", locationsPath, FakeReply::error(409, "CONFLICT", "Code MAIN exists"));
        s.server.on("POST", locationsPath, FakeReply::json(201, location("loc-1", "main", "Main Shop", "GODOWN")));
        // Set as the last step. A failed check inside the lambda returns from the lambda alone, so
        // without this flag the remaining steps could be skipped unnoticed.
        bool checked = false;
        onNextForm([&](LocationForm& form) {
            QCOMPARE(form.findChild<QLabel*>("dialog_title")->text(), "Add Location");
            QCOMPARE(saveOf(form)->text(), "Create Location");
            saveOf(form)->click();  // nothing typed
            QCOMPARE(messageOf(form, "location_code_field_message"), "Code is required");
            QCOMPARE(messageOf(form, "location_name_field_message"), "Name is required");
            type(form, "location_code_field", "  main ");
            type(form, "location_name_field", " Main Shop ");
            form.findChild<QComboBox*>("location_type_field")->setCurrentIndex(1);
            saveOf(form)->click();
            // Checked without waiting: the button must be blocked by the time click() returns, or
            // a quick second click could send another create.
            QVERIFY(!saveOf(form)->isEnabled());
            QCOMPARE(saveOf(form)->text(), "Saving…");
            // The refusal shows in the sheet; the same save again goes out under the same key.
            QTRY_COMPARE(form.errorText(), "Code MAIN exists");
            QCOMPARE(saveOf(form)->text(), "Create Location");
            QVERIFY(saveOf(form)->isEnabled());
            saveOf(form)->click();
            checked = true;
        });
        s.find<QPushButton>("location_add_fab")->click();
        QTRY_VERIFY(checked);
        QTRY_COMPARE(s.server.countOf("GET", allPath), 2);  // read again after the save
        const QList<RecordedRequest> posts = s.server.requestsTo("POST", locationsPath);
        // Two posts in all: the refused one and its repeat. The save with empty fields was stopped
        // in the form and sent nothing.
        QCOMPARE(posts.size(), 2);
        // "  main " arrives as "main": the outer spaces are cut and the case is left alone.
        QCOMPARE(QString::fromUtf8(posts[0].body), R"({"code":"main","name":"Main Shop","type":"GODOWN"})");
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        // Needed beside the comparison above, since two missing headers would compare equal too.
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
    }

    // While its create is in flight the sheet stays open: Escape and closing it do nothing, so the
    // create that lands is reported by the sheet closing as saved, and the list shows it.
    void aCreateInFlightHoldsTheSheetOpenUntilItLands()
    {
        Screen s(listOf(Json::array()));
        QTRY_VERIFY(s.find("location_empty")->isVisible());
        FakeReply created = FakeReply::json(201, location("loc-1", "MAIN", "Main Shop", "GODOWN"));
        created.hold = true;
        s.server.once("POST", locationsPath, created);
        // The steps end with the form still open, so the test goes on with it from outside. The
        // guarded pointer turns null if the form is deleted after it closes.
        QPointer<LocationForm> held;
        onNextForm([&](LocationForm& form) {
            type(form, "location_code_field", "MAIN");
            type(form, "location_name_field", "Main Shop");
            saveOf(form)->click();
            held = &form;
        });
        s.find<QPushButton>("location_add_fab")->click();
        // Waits until the create has reached the server, so the attempts to close fall within the
        // request.
        QTRY_COMPARE(s.server.heldCount(), 1);
        QTest::keyClick(held, Qt::Key_Escape);
        held->close();
        held->reject();
        QVERIFY(held->isVisible());
        QVERIFY(held->isSending());

        // The new list must be in place before the release, because the screen reads the list
        // again once the create lands.
        s.server.on("GET", allPath, FakeReply::ok(listOf(Json::array({location("loc-1", "MAIN", "Main Shop", "GODOWN")}))));
        s.server.releaseHeld();
        QTRY_VERIFY(!held || !held->isVisible());
        QTRY_VERIFY(s.find("location_item_loc-1"));
        QCOMPARE(s.server.countOf("POST", locationsPath), 1);
    }

    void editingKeepsTheCodeAndAnUnknownType()
    {
        // COLD_STORE is not among the known type codes, while SHOP is, so one row shows the raw
        // code and the other its label.
        Screen s(listOf(Json::array({location("loc-cold", "COLD", "Cold Room", "COLD_STORE"),
                                     location("loc-shop", "MAIN", "Main", "SHOP")})));
        QTRY_VERIFY(s.find("location_item_loc-cold"));
        QCOMPARE(s.labelIn("location_item_loc-cold", "location_title"), "Cold Room (COLD)");
        QCOMPARE(s.labelIn("location_item_loc-cold", "location_subtitle"), "COLD_STORE");
        QCOMPARE(s.labelIn("location_item_loc-shop", "location_subtitle"), "Shop Counter");
        s.window.saveScreenshot("locations");

        s.server.on("PUT", locationsPath + "/loc-cold", FakeReply::ok(location("loc-cold", "COLD", "Cold", "COLD_STORE")));
        onNextForm([](LocationForm& form) {
            QCOMPARE(form.findChild<QLabel*>("dialog_title")->text(), "Edit Location");
            auto* code = form.findChild<QLineEdit*>("location_code_field");
            QCOMPARE(code->text(), "COLD");
            QVERIFY(!code->isEnabled());
            auto* types = form.findChild<QComboBox*>("location_type_field");
            // The five known types plus the location's own unknown one. Without the sixth entry,
            // saving a new name would also change the type.
            QCOMPARE(types->count(), 6);
            QCOMPARE(types->currentText(), "COLD_STORE");
            QCOMPARE(saveOf(form)->text(), "Save Changes");
            type(form, "location_name_field", "Cold Room (medicines)");
            saveOf(form)->click();
        });
        s.find<QToolButton>("location_edit_loc-cold")->click();
        QTRY_COMPARE(s.server.countOf("PUT", locationsPath + "/loc-cold"), 1);
        // The body carries no code, in line with the disabled code field.
        QCOMPARE(QString::fromUtf8(s.server.requestsTo("PUT", locationsPath + "/loc-cold")[0].body),
                 R"json({"name":"Cold Room (medicines)","type":"COLD_STORE"})json");
        QTRY_COMPARE(s.server.countOf("GET", allPath), 2);

        // A tap on the row opens the same form; dismissing it reads nothing again.
        onNextForm([](LocationForm& form) { QTest::keyClick(&form, Qt::Key_Escape); });
        QWidget* row = s.find("location_item_loc-shop");
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2));
        // No answer left over proves that the tap did open a form.
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        // The count stays at 2 after a wait, so a late reload would be noticed as well.
        QCOMPARE(countAfterDelays(s.server, "GET", allPath), 2);
    }

    void theSwitchActsAtOnceAndReloads()
    {
        const Json store = location("loc-store", "GOD", "Godown", "WAREHOUSE");
        Screen s(listOf(Json::array({location("loc-shop", "MAIN", "Main", "SHOP"), store})));
        QTRY_VERIFY(s.find("location_item_loc-shop"));
        // Guards the widget itself: the pointer turns null if the reload deletes this row and
        // builds a new one.
        const QPointer<QWidget> unchanged = s.find("location_item_loc-store");
        QVERIFY(!s.find("location_item_loc-shop")->graphicsEffect());

        s.server.on("POST", locationsPath + "/loc-shop/status", FakeReply::error(500, "INTERNAL", "Switch failed"));
        s.find<SwitchButton>("location_active_switch_loc-shop")->click();
        QTRY_COMPARE(s.window.messages().current() ? s.window.messages().current()->text : QString(), "Switch failed");
        // The server refused, so the switch must show the location's real state, which is still
        // active.
        QVERIFY(s.find<SwitchButton>("location_active_switch_loc-shop")->isChecked());

        s.server.on("POST", locationsPath + "/loc-shop/status", FakeReply::ok(location("loc-shop", "MAIN", "Main", "SHOP", false)));
        // The same store object is sent again, so just the loc-shop row differs between the two
        // lists.
        s.server.on("GET", allPath, FakeReply::ok(listOf(Json::array({location("loc-shop", "MAIN", "Main", "SHOP", false), store}))));
        s.find<SwitchButton>("location_active_switch_loc-shop")->click();
        QTRY_COMPARE(s.labelIn("location_item_loc-shop", "location_subtitle"), "Shop Counter · Inactive");
        // The refused attempt is recorded too, hence last() for the one that went through.
        QCOMPARE(QString::fromUtf8(s.server.requestsTo("POST", locationsPath + "/loc-shop/status").last().body), R"({"active":false})");
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(s.find("location_item_loc-shop")->graphicsEffect());
        QVERIFY(dim);
        QCOMPARE(dim->opacity(), 0.55);
        QVERIFY(!s.find<SwitchButton>("location_active_switch_loc-shop")->isChecked());
        QVERIFY2(unchanged && unchanged == s.find("location_item_loc-store"), "an unchanged row stays in place");
    }

    void aFailedLoadShowsItsMessage()
    {
        Screen s(listOf(Json::array()));
        // Replaces the standing reply of the fixture, so the second screen, pushed below, meets
        // the refusal on its first load.
        s.server.on("GET", allPath, FakeReply::error(403, "FORBIDDEN", "Not allowed"));
        auto* again = new LocationScreen(**s.services);
        (void)s.window.navigator().push(again);
        QTRY_VERIFY(!again->isLoading());
        auto* error = again->findChild<FailureBox*>("location_error");
        QVERIFY(error->isVisible());
        QCOMPARE(error->message(), "Not allowed");
    }
};

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(LocationScreenTest)
#include "test_location_screen.moc"
