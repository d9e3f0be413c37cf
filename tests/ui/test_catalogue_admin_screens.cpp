/*
 * Tests the category and brand screen and the tax profile screen by working their widgets against
 * a fake HTTP server, and checks both what is shown and which requests go out. A test that needs a
 * screen builds an Admin, whose open() shows the screen, waits for it to load and then forgets the
 * recorded requests, so that a list GET counted later means a reload. An answer for a dialog must
 * be registered before the click that opens it, and the test then waits for the answer to run.
 * Replies arrive through the event loop, so results are polled for, while the absence of a request
 * is checked after a delay. The two data-driven tests of row texts need no server or window.
 */
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/switch_button.h"
#include "fake_api_server.h"
#include "features/products/master_data_row.h"
#include "features/products/master_data_screen.h"
#include "features/products/tax_profile_form.h"
#include "features/products/tax_profile_row.h"
#include "features/products/tax_profile_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

// The value has to be a JSON string: a number would make get throw. Comparing a rate through here
// therefore also checks that it was sent as text.
QString textAt(const Json& body, const char* key)
{
    return QString::fromStdString(body.at(key).get<std::string>());
}

// The list requests. A screen repeats its own after a successful change, so the tests wait for one
// of these to know that the change has come back.
const QString allCategories = QStringLiteral("/api/v1/categories/all");
const QString allBrands = QStringLiteral("/api/v1/brands/all");
const QString allProfiles = QStringLiteral("/api/v1/tax-profiles/all");

Json entry(const std::string& id, const std::string& name, std::optional<std::string> local, bool active)
{
    Json item{{"id", id}, {"name", name}, {"active", active}};
    // A missing local name is sent as an explicit null, not left out, so the screens read an entry
    // that has the key but no value.
    item["local_name"] = local ? Json(*local) : Json(nullptr);
    return item;
}

// The one rate goes into both cgst_rate and sgst_rate, with the other two at zero, so the total is
// twice the argument: "9.00" gives 18. Rates are strings, as the requests send them too.
Json profile(const std::string& id, const std::string& cgst, bool inclusive = true, bool active = true)
{
    return {{"id", id},          {"code", "GST18"},         {"description", "18% slab"}, {"supply_type", "INTRA_STATE"},
            {"cgst_rate", cgst}, {"sgst_rate", cgst},       {"igst_rate", "0"},          {"cess_rate", "0"},
            {"price_inclusive", inclusive}, {"active", active}};
}

// A signed-in shop over a fake server holding two categories, one brand and two profiles.
struct Admin {
    // Members are destroyed in reverse order: the window and its screens go first, then the
    // services the screens were built on, and the server last. Keep this order when adding
    // members.
    FakeApiServer server;
    // Optional because it is built from the server's base URL, which the constructor reads after
    // listen().
    std::optional<TestServices> services;
    TestWindow window;

    Admin()
    {
        server.listen();
        server.on("GET", allCategories,
                  FakeReply::ok({{"categories",
                                  {entry("c-1", "Oil Cakes", "புண்ணாக்கு", true), entry("c-2", "Rabbit Feed", std::nullopt, false)}}}));
        server.on("GET", allBrands, FakeReply::ok({{"brands", {entry("b-1", "Kaveri", std::nullopt, true)}}}));
        // t-1 is inclusive and active, t-2 neither, so the two rows differ in both their badge and
        // their switch.
        server.on("GET", allProfiles,
                  FakeReply::ok({{"tax_profiles", {profile("t-1", "9.00"), profile("t-2", "2.5", false, false)}}}));
        services.emplace(server.baseUrl());
        services->holdSession(QStringLiteral("access-1"));
        // An empty page at the bottom of the stack, so that a test can leave the screen it opened
        // and still have a page to stand on.
        window.navigator().push(new QWidget);
    }

    template <class Screen>
    Screen* open()
    {
        // The first star opens the optional, the second is the operator of TestServices itself.
        auto* screen = new Screen(**services);
        window.navigator().push(screen);
        // A failed load also ends the loading, so a test of an error page can use open() too. Only
        // a load that never ends stops here, and it aborts the whole run, since the tests use the
        // returned screen without a check.
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }))
            qFatal("the screen did not load");
        // Drops the requests of the first load, so that the tests count from zero: one list GET
        // after this is one reload.
        server.clearRequests();
        return screen;
    }

    // Looks below the current page only and gives null when nothing has that name. Widgets of a
    // dialog are looked up through the dialog instead. Call it again after a reload or a change of
    // page, because the old pointer may belong to a row or screen that is gone.
    template <class T = QWidget>
    T* find(const QString& key) const
    {
        return window.current()->findChild<T*>(key);
    }
    // Sends a real mouse click to the middle of the widget, for rows, which are found as plain
    // widgets and so have no click() to call.
    void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
};

// The dialog that the next showDialog opens, kept for the test to work in.
void nextDialog(std::optional<QPointer<QDialog>>& slot)
{
    // The slot has three states: empty while no dialog has opened, holding a live pointer while it
    // is open, and holding a null pointer once the dialog has been deleted. Hence the tests wait
    // for "slot && *slot" on opening and for "!*slot" on closing. Without the reset, a dialog from
    // before could be taken for the new one.
    slot.reset();
    // The answer keeps a reference to the slot and runs later, so the slot must outlive it. It
    // only notes the dialog and leaves it open; the test has to close it.
    DialogAnswerer::answerNext([&slot](QDialog& dialog) { slot = QPointer<QDialog>(&dialog); });
}

// The new tax profile form, opened with the screen's add button; none when no form opens.
QDialog* openNewTaxProfileForm(Admin& admin, std::optional<QPointer<QDialog>>& slot)
{
    nextDialog(slot);
    admin.find<QPushButton>("tax_profile_add_fab")->click();
    // The form does not have to be there when click() returns, so this runs the event loop until
    // the slot is filled or the wait times out.
    return QTest::qWaitFor([&] { return slot && *slot; }) ? slot->data() : nullptr;
}

QString dialogTitle(QDialog* dialog)
{
    return dialog->findChild<QLabel*>("dialog_title")->text();
}

}  // namespace

// Qt Test runs the private slots as tests, except initTestCase, which runs once before them,
// cleanup, which runs after each, and those ending in _data, which supply the rows for the test of
// the same name.
class CatalogueAdminScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // An answer that a failed test left unused would otherwise be given to the first dialog of the
    // next test.
    void cleanup() { clearDialogAnswers(); }

    void rowLines_data()
    {
        // The rows cover the four combinations of active and local name. The separator belongs
        // only between two parts, so "Inactive" alone has none in front of it.
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("line");
        QTest::newRow("active without local name") << true << "" << "";
        QTest::newRow("active with local name") << true << "X" << "X";
        QTest::newRow("inactive without local name") << false << "" << "Inactive";
        QTest::newRow("inactive with local name") << false << "X" << "X · Inactive";
    }

    void rowLines()
    {
        QFETCH(bool, active);
        QFETCH(QString, local);
        QFETCH(QString, line);
        // An empty column stands for no local name at all and is passed as nullopt, not as an
        // empty string.
        MasterDataDetail detail{"b-1", "Kaveri", local.isEmpty() ? std::nullopt : std::optional(local), active};
        QCOMPARE(MasterDataRow::subtitleOf(detail), line);
    }

    // One add button serves both tabs, so the dialog must follow the tab chosen at the time of the
    // click; going back to the first tab shows that the change works in both directions. The
    // second half sends a brand through the same button.
    void addButtonFollowsTheTabAndRefusesABlankName()
    {
        Admin admin;
        admin.open<MasterDataScreen>();
        std::optional<QPointer<QDialog>> dialog;
        // The QTRY macros return without a value on failure, so they cannot stand in a lambda that
        // returns a string. It returns a marker text instead, which then fails the caller's
        // QCOMPARE and shows what went wrong.
        const auto addTitle = [&]() -> QString {
            nextDialog(dialog);
            admin.find<QPushButton>("master_data_add_fab")->click();
            if (!QTest::qWaitFor([&] { return dialog && *dialog; }))
                return QStringLiteral("<no dialog>");
            const QString title = dialogTitle(*dialog);
            (*dialog)->reject();
            // Waits until the rejected dialog is deleted, so that the next call starts with no
            // dialog open.
            if (!QTest::qWaitFor([&] { return !*dialog; }))
                return QStringLiteral("<dialog stays>");
            return title;
        };
        QCOMPARE(addTitle(), "Add Category");
        admin.find<QTabBar>("master_data_tabs")->setCurrentIndex(1);
        QCOMPARE(addTitle(), "Add Brand");
        admin.find<QTabBar>("master_data_tabs")->setCurrentIndex(0);
        QCOMPARE(addTitle(), "Add Category");

        admin.server.on("POST", "/api/v1/brands", FakeReply::json(201, {{"id", "b-9"}, {"name", "Nandi"}}));
        admin.find<QTabBar>("master_data_tabs")->setCurrentIndex(1);
        nextDialog(dialog);
        admin.find<QPushButton>("master_data_add_fab")->click();
        QTRY_VERIFY(dialog && *dialog);
        QDialog* brandDialog = *dialog;
        brandDialog->findChild<QLineEdit*>("brand_name_field")->setText("   ");
        brandDialog->findChild<QPushButton*>("brand_name_field_submit")->click();
        // A refusal gives no event to wait for, so a fixed pause leaves time for a wrongly
        // accepted dialog to close. The pointer is tested before isVisible() because such a dialog
        // may already be deleted.
        QTest::qWait(50);
        QVERIFY(*dialog && brandDialog->isVisible());
        // Both fields are trimmed: " Nandi " goes out as "Nandi", and a local name of blanks
        // counts as none, so its key is missing from the body below.
        brandDialog->findChild<QLineEdit*>("brand_name_field")->setText(" Nandi ");
        brandDialog->findChild<QLineEdit*>("brand_name_field_local")->setText("   ");
        brandDialog->findChild<QPushButton*>("brand_name_field_submit")->click();
        // The reload follows the create, so once it is counted the POST is recorded and first()
        // has something to return.
        QTRY_COMPARE(admin.server.countOf("GET", allBrands), 1);
        const RecordedRequest post = admin.server.requestsTo("POST", "/api/v1/brands").first();
        QCOMPARE(post.body, R"({"name":"Nandi"})");
        QVERIFY(!post.header("Idempotency-Key").isEmpty());
    }

    void aLostCategoryCreateIsRefilledUnderItsKeyAfterTheScreenIsLeft()
    {
        Admin admin;
        admin.open<MasterDataScreen>();
        const QString path = QStringLiteral("/api/v1/categories");
        // The connection closes without a reply, so the client cannot tell whether the category
        // was created. Repeating the request under the same Idempotency-Key is what lets a server
        // recognise it as the same create.
        admin.server.on("POST", path, FakeReply::closeConnection());
        QString shown;
        bool answered = false;
        // Registers what to do with the next dialog: note the name it opened with, type another
        // unless the given one is empty, and press the button. The name and button are captured by
        // value because the answer runs after this call has returned, while shown and answered are
        // references to the test's own variables.
        const auto answer = [&shown, &answered](const QString& name, const char* button) {
            answered = false;
            DialogAnswerer::answerNext([&shown, &answered, name, button](QDialog& dialog) {
                // Must be read before setText, since the test wants the name the dialog was filled
                // with, not the one typed over it.
                shown = dialog.findChild<QLineEdit*>("category_name_field")->text();
                if (!name.isEmpty())
                    dialog.findChild<QLineEdit*>("category_name_field")->setText(name);
                dialog.findChild<QPushButton*>(button)->click();
                // A refused dialog, as an empty one is, is closed: the test fails on what it saw, not on a hang.
                if (dialog.isVisible())
                    dialog.reject();
                // Set last, so that whoever waits for it finds the dialog dealt with.
                answered = true;
            });
        };
        // Adds from a freshly opened screen, whose opening forgets the requests before it, and
        // waits for the dialog's answer and the create it sends, if any, to land.
        const auto addAfterReopening = [&admin, &path, &answered](bool sends) {
            admin.window.navigator().back();
            admin.open<MasterDataScreen>();
            // Looked up after the reopening, because the button of the screen just left is not the
            // one to press.
            auto* add = admin.find<QPushButton>("master_data_add_fab");
            add->click();
            // A POST is counted when it reaches the server, which is before the screen has its
            // result; the add button being enabled again marks the end of the create. When nothing
            // is to be sent, the count is left out, or the wait could never succeed.
            return QTest::qWaitFor([&] {
                return answered && (!sends || admin.server.countOf("POST", path) > 0) && add->isEnabled();
            });
        };
        // The keys of the POSTs recorded since the last reopening. The test allows for more than
        // one POST per create, so it waits for "more than none" and compares each key.
        const auto keys = [&admin, &path] {
            QList<QByteArray> sent;
            for (const RecordedRequest& post : admin.server.requestsTo("POST", path))
                sent << post.header("Idempotency-Key");
            return sent;
        };

        answer("Mineral Mix", "category_name_field_submit");
        auto* add = admin.find<QPushButton>("master_data_add_fab");
        add->click();
        QTRY_VERIFY(admin.server.countOf("POST", path) > 0 && add->isEnabled());
        // Has to be copied now, because opening the screen again clears the recorded requests.
        const QList<QByteArray> lost = keys();
        QVERIFY(!lost.first().isEmpty());

        // Left and opened again, the dialog is refilled; unchanged, it goes out under the same key.
        answer({}, "category_name_field_submit");
        QVERIFY(addAfterReopening(true));
        QCOMPARE(shown, "Mineral Mix");
        for (const QByteArray& key : keys())
            QCOMPARE(key, lost.first());

        // Cancelling the refilled dialog gives the draft up: the next one is empty, its key new.
        answer({}, "form_cancel");
        // Passes false because the Cancel button sends nothing. The dialog still opens with the
        // draft, which the check of the shown name confirms, and pressing Cancel is what drops it.
        QVERIFY(addAfterReopening(false));
        QCOMPARE(shown, "Mineral Mix");
        QCOMPARE(countAfterDelays(admin.server, "POST", path), 0);
        // The same name is typed again on purpose: a different key for equal content shows that
        // the key belongs to the draft and is not derived from the name.
        answer("Mineral Mix", "category_name_field_submit");
        QVERIFY(addAfterReopening(true));
        QCOMPARE(shown, "");
        QVERIFY(keys().first() != lost.first());
    }

    void editingSendsTheNamesAndAClearedLocalNameNot()
    {
        Admin admin;
        admin.open<MasterDataScreen>();
        // The reply to the edit carries just the id, so the fresh names have to come from the list
        // reload that the test waits for.
        admin.server.on("PUT", "/api/v1/categories/c-1", FakeReply::ok({{"id", "c-1"}}));
        std::optional<QPointer<QDialog>> dialog;
        nextDialog(dialog);
        admin.find<QToolButton>("master_data_edit_c-1")->click();
        QTRY_VERIFY(dialog && *dialog);
        QCOMPARE(dialogTitle(*dialog), "Edit Category");
        QCOMPARE((*dialog)->findChild<QLineEdit*>("category_edit_name_field")->text(), "Oil Cakes");
        auto* local = (*dialog)->findChild<QLineEdit*>("category_edit_name_field_local");
        QCOMPARE(local->text(), QStringLiteral("புண்ணாக்கு"));
        // The entry had a local name, and clearing the field must leave the key out of the body,
        // not send it as an empty string. The body is compared whole, so an extra key fails the
        // test.
        local->clear();
        (*dialog)->findChild<QPushButton*>("category_edit_name_field_submit")->click();
        QTRY_COMPARE(admin.server.countOf("GET", allCategories), 1);
        QCOMPARE(admin.server.requestsTo("PUT", "/api/v1/categories/c-1").first().body, R"({"name":"Oil Cakes"})");
    }

    void deactivationAsksAndReactivationActsAtOnce()
    {
        Admin admin;
        admin.open<MasterDataScreen>();
        // c-1 starts active and c-2 inactive, so the same kind of button deactivates one and
        // reactivates the other.
        admin.server.on("POST", "/api/v1/categories/c-1/status", FakeReply::ok({{"id", "c-1"}}));
        admin.server.on("POST", "/api/v1/categories/c-2/status", FakeReply::ok({{"id", "c-2"}}));

        QString asked;
        DialogAnswerer::answerNext([&asked](QDialog& dialog) {
            asked = dialogTitle(&dialog) + " | " + dialog.findChild<QLabel*>("confirm_message")->text();
            clickButton(dialog, "Cancel");
        });
        admin.find<QToolButton>("master_data_toggle_active_c-1")->click();
        QTRY_COMPARE(asked, "Deactivate? | Oil Cakes will no longer appear when creating or editing products.");
        // Counts requests to any path: a cancelled question must cause neither a status change nor
        // a reload.
        QCOMPARE(countAfterDelays(admin.server), 0);

        DialogAnswerer::answerNext([](QDialog& dialog) {
            dialog.findChild<QPushButton*>("master_data_deactivate_confirm")->click();
        });
        admin.find<QToolButton>("master_data_toggle_active_c-1")->click();
        QTRY_COMPARE(admin.server.countOf("POST", "/api/v1/categories/c-1/status"), 1);
        QCOMPARE(admin.server.requestsTo("POST", "/api/v1/categories/c-1/status").first().body, R"({"active":false})");
        // The reload after a change may make rows anew, so the button is looked up afresh before
        // it is used.
        QTRY_VERIFY(admin.find<QToolButton>("master_data_toggle_active_c-2"));

        admin.find<QToolButton>("master_data_toggle_active_c-2")->click();
        QTRY_COMPARE(admin.server.countOf("POST", "/api/v1/categories/c-2/status"), 1);
        QCOMPARE(admin.server.requestsTo("POST", "/api/v1/categories/c-2/status").first().body, R"({"active":true})");
        // Both registered answers went to the two deactivations, and the reactivation was sent
        // with none registered for it.
        QCOMPARE(DialogAnswerer::pendingAnswers(), 0);
    }

    void aChangeKeepsTheFocusOnItsRowOrItsNeighbour()
    {
        Admin admin;
        // A widget has the keyboard focus only while its window is active; without this,
        // hasFocus() below would stay false.
        admin.window.window().activateWindow();
        auto* screen = admin.open<MasterDataScreen>();
        admin.server.on("POST", "/api/v1/categories/c-2/status", FakeReply::ok({{"id", "c-2"}}));
        auto* toggle = admin.find<QToolButton>("master_data_toggle_active_c-2");
        toggle->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(toggle->hasFocus());

        // The entry comes back changed, so its row is made anew: the focus stays on its button.
        admin.server.once("GET", allCategories,
                          FakeReply::ok({{"categories", {entry("c-1", "Oil Cakes", std::nullopt, true),
                                                         entry("c-2", "Rabbit Pellets", std::nullopt, false)}}}));
        // c-2 is listed as inactive, so Space reactivates it without a question. The reply above
        // still lists it as inactive, under another name, so the second key press further down
        // asks nothing either.
        QTest::keyClick(toggle, Qt::Key_Space);
        QTRY_COMPARE(admin.server.countOf("GET", allCategories), 1);
        QTRY_VERIFY(!screen->isLoading());
        // Held in a QPointer because the second reload removes this button, and its turning null
        // is how the test sees the old row go.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        // The earlier toggle belongs to a row that has been replaced, so its address is compared
        // but the widget is not used.
        QVERIFY(focused && focused != toggle);
        QCOMPARE(focused->objectName(), "master_data_toggle_active_c-2");

        // Its entry gone, the focus goes to the row now in its place.
        admin.server.once("GET", allCategories,
                          FakeReply::ok({{"categories", {entry("c-1", "Oil Cakes", std::nullopt, true)}}}));
        QTest::keyClick(focused, Qt::Key_Space);
        QTRY_COMPARE(admin.server.countOf("GET", allCategories), 2);
        QTRY_VERIFY(!focused);
        QTRY_VERIFY(!screen->isLoading());
        QWidget* neighbour = admin.find("master_data_item_c-1");
        QVERIFY(neighbour);
        // The focus may sit on the row itself or on a widget inside it; the test accepts both.
        QVERIFY(neighbour == QApplication::focusWidget() || neighbour->isAncestorOf(QApplication::focusWidget()));
    }

    void failedCategoriesAskNoBrands()
    {
        Admin admin;
        // Replaces the reply that Admin registered for this path, and must do so before open(),
        // which starts the load.
        admin.server.on("GET", allCategories, FakeReply::error(500, "INTERNAL_ERROR", "Lookups down"));
        admin.open<MasterDataScreen>();
        QTRY_VERIFY(admin.find("master_data_categories_error")->isVisible());
        QCOMPARE(admin.find<FailureBox>("master_data_categories_error")->message(), "Lookups down");
        QCOMPARE(countAfterDelays(admin.server, "GET", allBrands), 0);
        // A failed list does not take the add button away.
        QVERIFY(admin.find<QPushButton>("master_data_add_fab")->isVisible());
    }

    void taxRowLines_data()
    {
        QTest::addColumn<QString>("supplyType");
        QTest::addColumn<QString>("cgst");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("line");
        // profile() uses the rate for both CGST and SGST, so 9 gives 9.00 + 9.00 = 18.00.
        QTest::newRow("nine and nine") << "INTRA_STATE" << "9" << true
                                       << "Intra-State (CGST+SGST) · Total 18.00% (CGST 9.00 / SGST 9.00 / IGST 0.00 / CESS 0.00)";
        // The total is taken from the unrounded rates: 0.125 + 0.125 = 0.25, whereas adding the
        // rounded parts would give 0.26. Half is rounded away from zero, so 0.125 shows as 0.13,
        // where rounding to even would show 0.12.
        QTest::newRow("rounded half away") << "INTER_STATE" << "0.125" << true
                                           << "Inter-State (IGST) · Total 0.25% (CGST 0.13 / SGST 0.13 / IGST 0.00 / CESS 0.00)";
        // A supply type without a label of its own is shown as the server sent it.
        QTest::newRow("unknown type, inactive") << "ZERO_RATED" << "0" << false
                                                << "ZERO_RATED · Total 0.00% (CGST 0.00 / SGST 0.00 / IGST 0.00 / CESS 0.00) · Inactive";
    }

    void taxRowLines()
    {
        QFETCH(QString, supplyType);
        QFETCH(QString, cgst);
        QFETCH(bool, active);
        QFETCH(QString, line);
        Json row = profile("t-1", cgst.toStdString(), true, active);
        row["supply_type"] = supplyType.toStdString();
        QCOMPARE(TaxProfileRow::ratesLine(TaxProfileDetail::fromJson(row)), line);
    }

    void taxListShowsBadgesAndSwitchesAtOnce()
    {
        Admin admin;
        auto* screen = admin.open<TaxProfileScreen>();
        QVERIFY(admin.find("tax_profile_inclusive_badge_t-1"));
        QVERIFY(!admin.find("tax_profile_inclusive_badge_t-2"));
        admin.window.saveScreenshot(QStringLiteral("tax_profiles"));

        admin.server.on("POST", "/api/v1/tax-profiles/t-1/status", FakeReply::error(409, "CONFLICT", "Profile in use"));
        auto* toggle = admin.find<SwitchButton>("tax_profile_active_switch_t-1");
        toggle->click();
        // Checked right after the click: the switch goes on showing the listed state and does not
        // move ahead of the server's answer.
        QVERIFY(toggle->isChecked());
        QTRY_VERIFY(MessageBarHost::root()->current());
        QCOMPARE(MessageBarHost::root()->current()->text, "Profile in use");
        // A refused change leaves the list as it was, so there is no reload.
        QCOMPARE(countAfterDelays(admin.server, "GET", allProfiles), 0);
        QCOMPARE(admin.server.requestsTo("POST", "/api/v1/tax-profiles/t-1/status").first().body, R"({"active":false})");

        admin.server.on("POST", "/api/v1/tax-profiles/t-2/status", FakeReply::ok({{"id", "t-2"}}));
        admin.find<SwitchButton>("tax_profile_active_switch_t-2")->click();
        QTRY_COMPARE(admin.server.countOf("GET", allProfiles), 1);
        QCOMPARE(admin.server.requestsTo("POST", "/api/v1/tax-profiles/t-2/status").first().body, R"({"active":true})");
        QTRY_VERIFY(!screen->isLoading());
    }

    void taxListKeepsItsPlaceAcrossASwitch()
    {
        Admin admin;
        Json many = Json::array();
        // Twenty rows make the list longer than its view, which the scroll position below needs.
        for (int i = 1; i <= 20; ++i)
            many.push_back(profile("t-" + std::to_string(i), "9.00"));
        admin.server.on("GET", allProfiles, FakeReply::ok({{"tax_profiles", many}}));
        auto* screen = admin.open<TaxProfileScreen>();
        auto* list = admin.find<QScrollArea>("tax_profile_list");
        // The scroll bar clamps values to its maximum, so 300 can be set only once the layout has
        // made the range larger than that.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 300);
        list->verticalScrollBar()->setValue(300);
        const QPointer<QWidget> unchanged = admin.find("tax_profile_item_t-1");

        // The index counts from 0 and the ids from 1, so many[4] is t-5, the profile switched
        // below. The new list is registered before the click because the reload follows it.
        many[4]["active"] = false;
        admin.server.on("GET", allProfiles, FakeReply::ok({{"tax_profiles", many}}));
        admin.server.on("POST", "/api/v1/tax-profiles/t-5/status", FakeReply::ok({{"id", "t-5"}}));
        admin.find<SwitchButton>("tax_profile_active_switch_t-5")->click();
        QTRY_COMPARE(admin.server.countOf("GET", allProfiles), 1);
        QTRY_VERIFY(!screen->isLoading());
        QTRY_VERIFY(!admin.find<SwitchButton>("tax_profile_active_switch_t-5")->isChecked());
        // Widgets removed with deleteLater() live on until their event is handled. Handling those
        // events now makes sure that a replaced row is really gone, so that the pointer check
        // below cannot pass on a row merely waiting for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(unchanged);  // an unchanged profile keeps its row
        QCOMPARE(list->verticalScrollBar()->value(), 300);
    }

    void taxFormRefusesWhatDoesNotReadAndSendsPlainRates()
    {
        Admin admin;
        auto* screen = admin.open<TaxProfileScreen>();
        std::optional<QPointer<QDialog>> slot;
        nextDialog(slot);
        admin.find<QPushButton>("tax_profile_add_fab")->click();
        QTRY_VERIFY(slot && *slot);
        QDialog* form = *slot;
        const auto field = [form](const char* key) { return form->findChild<QLineEdit*>(QString::fromLatin1(key)); };
        // A label that is missing and one that is hidden both read as empty text, so "no message"
        // can be compared like any other.
        const auto message = [form](const char* key) {
            auto* label = form->findChild<QLabel*>(QString::fromLatin1(key));
            return label && label->isVisible() ? label->text() : QString();
        };
        QCOMPARE(dialogTitle(form), "Add Tax Profile");
        QCOMPARE(field("tax_profile_cgst_field")->text(), "0");
        QCOMPARE(form->findChild<QComboBox*>("tax_profile_supply_type_field")->currentText(), "Intra-State (CGST+SGST)");
        auto* save = form->findChild<QPushButton*>("tax_profile_save_button");
        QCOMPARE(save->text(), "Create Tax Profile");

        // The code field stays empty and the description holds only blanks; both must be refused
        // as missing. The IGST field keeps its initial "0", which is valid, and so shows no
        // message.
        field("tax_profile_description_field")->setText("   ");
        field("tax_profile_cgst_field")->setText("abc");
        field("tax_profile_sgst_field")->setText("9,5");
        save->click();
        QCOMPARE(message("tax_profile_code_message"), "Code is required");
        QCOMPARE(message("tax_profile_description_message"), "Description is required");
        QCOMPARE(message("tax_profile_cgst_field_message"), "Enter a valid rate");
        QCOMPARE(message("tax_profile_sgst_field_message"), "Enter a valid rate");
        QCOMPARE(message("tax_profile_igst_field_message"), QString());
        QCOMPARE(countAfterDelays(admin.server), 0);

        // The one-time reply is used up first: the first save is refused and the second gets the
        // standing 201.
        admin.server.once("POST", "/api/v1/tax-profiles", FakeReply::error(409, "CONFLICT", "Code in use"));
        admin.server.on("POST", "/api/v1/tax-profiles", FakeReply::json(201, profile("t-9", "9.5")));
        // The inputs show how values are put into plain form: " GST19 " is trimmed, "9.50" becomes
        // "9.5", a cleared rate becomes "0", and "-5" goes out unchanged.
        field("tax_profile_code_field")->setText(" GST19 ");
        field("tax_profile_description_field")->setText("Odd slab");
        field("tax_profile_cgst_field")->setText("9.50");
        field("tax_profile_sgst_field")->clear();
        field("tax_profile_igst_field")->setText("-5");
        save->click();
        QTRY_COMPARE(form->findChild<QLabel*>("tax_profile_save_error")->text(), "Code in use");
        QVERIFY(form->isVisible());
        QCOMPARE(save->text(), "Create Tax Profile");
        save->click();
        QTRY_VERIFY(!*slot);
        QTRY_COMPARE(admin.server.countOf("GET", allProfiles), 1);
        QTRY_VERIFY(!screen->isLoading());

        const QList<RecordedRequest> posts = admin.server.requestsTo("POST", "/api/v1/tax-profiles");
        QCOMPARE(posts.size(), 2);
        // Compared as raw text, so the order of the keys counts too, and the rates have to be
        // strings. The inclusive switch was not touched, so a new profile starts as not inclusive.
        QCOMPARE(posts[0].body, R"({"code":"GST19","description":"Odd slab","supply_type":"INTRA_STATE",)"
                                R"("cgst_rate":"9.5","sgst_rate":"0","igst_rate":"-5","cess_rate":"0","price_inclusive":false})");
        // Nothing was edited between the refusal and the second save, so both carry the same key.
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    }

    // A create in flight holds its form open (Escape, Cancel and closing do nothing), but its
    // screen may still be left: the draft outlives both, and when the create fails the next form
    // opens refilled and goes out under the same key.
    void aTaxProfileCreateInFlightHoldsItsFormAndOutlivesItsScreen()
    {
        Admin admin;
        admin.open<TaxProfileScreen>();
        std::optional<QPointer<QDialog>> slot;
        const auto openForm = [&] { return openNewTaxProfileForm(admin, slot); };
        const auto code = [](QDialog* form) { return form->findChild<QLineEdit*>("tax_profile_code_field"); };
        const auto save = [](QDialog* form) { form->findChild<QPushButton*>("tax_profile_save_button")->click(); };
        const QString path = "/api/v1/tax-profiles";

        FakeReply failing = FakeReply::error(503, "UNAVAILABLE", "Busy", true);
        // The server keeps this reply back until releaseHeld(), which holds the create in flight
        // for as long as the test needs.
        failing.hold = true;
        admin.server.once("POST", path, failing);
        QDialog* form = openForm();
        code(form)->setText("GST5");
        form->findChild<QLineEdit*>("tax_profile_description_field")->setText("5% slab");
        form->findChild<QLineEdit*>("tax_profile_cgst_field")->setText("2.5");
        save(form);
        // One held request means that the POST has arrived and is waiting, so its key can be read.
        QTRY_COMPARE(admin.server.heldCount(), 1);
        const QByteArray key = admin.server.requestsTo("POST", path).first().header("Idempotency-Key");
        QVERIFY(!form->findChild<QPushButton*>("form_cancel")->isEnabled());
        QTest::keyClick(form, Qt::Key_Escape);
        form->close();
        QVERIFY(form->isVisible());

        const QPointer<QWidget> screen = admin.window.current();
        admin.window.navigator().pop();
        // Both the screen and its form must be gone before the reply is released, so that the
        // failure arrives with neither of them left.
        QTRY_VERIFY(!screen && !*slot);
        admin.server.releaseHeld();

        // Opened again once the create failed, the form holds the draft; unchanged, it goes out
        // under the same key.
        admin.open<TaxProfileScreen>();
        // Releasing the reply does not mean that the failure has been handled yet. The add button
        // of the new screen is enabled once it has, and until then the form could not be opened.
        QTRY_VERIFY(admin.find<QPushButton>("tax_profile_add_fab")->isEnabled());
        form = openForm();
        QCOMPARE(code(form)->text(), "GST5");
        QCOMPARE(form->findChild<QLineEdit*>("tax_profile_cgst_field")->text(), "2.5");
        // Makes the resend the first POST on record, so that first() below reads its key and not
        // an older one.
        admin.server.clearRequests();
        admin.server.on("POST", path, FakeReply::json(201, profile("t-5", "2.5")));
        save(form);
        QTRY_VERIFY(!*slot);
        QCOMPARE(admin.server.requestsTo("POST", path).first().header("Idempotency-Key"), key);
        QCOMPARE(openForm()->findChild<QLineEdit*>("tax_profile_code_field")->text(), "");  // dropped on success
        // Closes the form that was opened just to look at, so that the test does not end with a
        // dialog open.
        slot->data()->reject();
    }

    // Unlike a create still in flight, a failed one lets its form be closed, and closing it drops
    // the draft, so the next form opens empty.
    void cancellingATaxProfileFormAFailureLeftOpenGivesTheDraftUp()
    {
        Admin admin;
        admin.open<TaxProfileScreen>();
        std::optional<QPointer<QDialog>> slot;
        const auto openForm = [&] { return openNewTaxProfileForm(admin, slot); };
        admin.server.on("POST", "/api/v1/tax-profiles", FakeReply::error(503, "UNAVAILABLE", "Busy", true));
        QDialog* form = openForm();
        form->findChild<QLineEdit*>("tax_profile_code_field")->setText("GST5");
        form->findChild<QLineEdit*>("tax_profile_description_field")->setText("5% slab");
        form->findChild<QPushButton*>("tax_profile_save_button")->click();
        // Waits for the error text, which shows that the create has ended; rejecting earlier would
        // meet a form that is still held open.
        QTRY_COMPARE(form->findChild<QLabel*>("tax_profile_save_error")->text(), "Busy");
        form->reject();  // left open by the failure, and cancelled
        QTRY_VERIFY(!*slot);
        QCOMPARE(openForm()->findChild<QLineEdit*>("tax_profile_code_field")->text(), "");
        slot->data()->reject();
    }

    void taxFormEditsWithTheCodeFixed()
    {
        Admin admin;
        auto* screen = admin.open<TaxProfileScreen>();
        admin.server.on("PUT", "/api/v1/tax-profiles/t-1", FakeReply::ok({{"id", "t-1"}}));
        std::optional<QPointer<QDialog>> slot;
        nextDialog(slot);
        admin.tap(admin.find("tax_profile_item_t-1"));
        QTRY_VERIFY(slot && *slot);
        QDialog* form = *slot;
        QCOMPARE(dialogTitle(form), "Edit Tax Profile");
        QVERIFY(!form->findChild<QLineEdit*>("tax_profile_code_field")->isEnabled());
        // The list holds "9.00", and the form shows and sends back the plain "9".
        QCOMPARE(form->findChild<QLineEdit*>("tax_profile_cgst_field")->text(), "9");
        QVERIFY(form->findChild<SwitchButton*>("tax_profile_price_inclusive_switch")->isChecked());
        form->findChild<QPushButton*>("tax_profile_save_button")->click();
        QTRY_VERIFY(!*slot);
        QTRY_COMPARE(admin.server.countOf("GET", allProfiles), 1);
        QTRY_VERIFY(!screen->isLoading());
        const Json sent = admin.server.requestsTo("PUT", "/api/v1/tax-profiles/t-1").first().json();
        // The code field is disabled, yet its value is still part of the body.
        QCOMPARE(textAt(sent, "code"), "GST18");
        QCOMPARE(textAt(sent, "cgst_rate"), "9");
        // The id stands in the path, and activity is changed through the separate status request,
        // so an edit carries neither.
        QVERIFY(!sent.contains("active") && !sent.contains("id"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it; without that the program would not link.
QTEST_MAIN(CatalogueAdminScreensTest)
#include "test_catalogue_admin_screens.moc"
