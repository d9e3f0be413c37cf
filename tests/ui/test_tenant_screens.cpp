/*
 * Drives the console's tenant screens, tabs and dialogs as a person would, against a fake server
 * whose replies each test scripts, and checks both what is shown and the exact requests sent. A
 * ConsoleFixture holds the server, services and window; replies given with once are used up before
 * the standing ones given with on. Dialog answers must be queued before the click that opens the
 * dialog. Held replies let a test act while a request is still running, and checks that nothing
 * was sent first wait out the client's delays. The clock, the time zone and the answer queue are
 * global, so they are set up and reset around the tests.
 */
#include "console_fixture.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/switch_button.h"
#include "features/platform/create_tenant_screen.h"
#include "features/platform/pairing_code_dialog.h"
#include "features/platform/tenant_billing_tab.h"
#include "features/platform/tenant_detail_screen.h"
#include "features/platform/tenant_devices_tab.h"
#include "features/platform/tenant_list_filter.h"
#include "features/platform/tenant_list_screen.h"
#include "features/platform/tenant_users_tab.h"
#include "features/platform/user_form_dialog.h"
#include "quiet_wait.h"
#include "widget_keys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace trovel;
using namespace trovel::test;

namespace {

// The list and create requests share this path and differ by method. Paths below one tenant are
// built by appending to acmePath, so its id must stay the t-1 that the screens are opened with.
const QString tenantsPath = QStringLiteral("/api/v1/platform/tenants");
const QString acmePath = QStringLiteral("/api/v1/platform/tenants/t-1");

// One tenant as the list request returns it. The trade name and plan expiry are null, so callers
// that need them must set them; detailJson does that for the expiry.
Json tenantJson(const QString& id, const QString& name, const QString& status, qint64 users)
{
    return {{"id", id.toStdString()},       {"legal_name", name.toStdString()}, {"trade_name", nullptr},
            {"city", "Madurai"},            {"status", status.toStdString()},   {"plan_code", "PRO"},
            {"plan_expires_at", nullptr},   {"user_count", users},              {"created_at", "2025-01-02T03:04:05Z"}};
}

Json detailJson(const QString& status = QStringLiteral("ACTIVE"))
{
    // Starts from the list form and adds the fields of the detail view. The 1500 users and the
    // expiry are checked literally below: 18:30 UTC on 30 June is midnight on 1 July in the test
    // zone, so it must show as 2025-07-01.
    Json tenant = tenantJson("t-1", "Acme Feeds", status, 1500);
    tenant["address_line1"] = "12 Mill Road";
    tenant["state_code"] = "TN";
    tenant["postal_code"] = "625001";
    tenant["plan_expires_at"] = "2025-06-30T18:30:00Z";
    return tenant;
}

// Types into the named field of the dialog, then presses its submit button.
void fillAndSubmitNext(std::vector<std::pair<QString, QString>> fields, QString submitKey)
{
    // The answer runs after this function has returned, so the fields and the key are captured by
    // value.
    DialogAnswerer::answerNext([fields, submitKey](QDialog& dialog) {
        for (const auto& [key, typed] : fields) {
            auto* edit = dialog.findChild<QLineEdit*>(key);
            // Clearing first makes the typed text replace a value the dialog was filled with. An
            // empty text therefore blanks the field, and an empty list of fields submits the
            // dialog unchanged.
            edit->clear();
            QTest::keyClicks(edit, typed);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(submitKey), Qt::LeftButton);
    });
}

void pressCancel(QDialog& dialog)
{
    // The Cancel button is found by its label, so renaming it makes this helper fail.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Cancel")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // QFAIL returns from this helper alone; the calling answer goes on, though the test is marked
    // as failed.
    QFAIL("no Cancel");
}

}  // namespace

// Test methods with a _data partner run once per row of it, each time with a fresh fixture.
class TenantScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes local time at UTC+5:30 so that dates and times on screen can be compared
        // literally. tzset() makes the C library read the variable again, and both come before a
        // test formats a time.
        qputenv("TZ", "Asia/Kolkata");
        tzset();
        AppTheme::lightTheme().apply(*qApp);
    }

    void cleanup()
    {
        // A fixed clock is global and would carry over into the next test, as would a queued
        // dialog answer.
        Clock::reset();
        clearDialogAnswers();
    }

    void filterMatchesNamesAndCity_data()
    {
        // Each row is tried on two tenants: acme is the expected match for one without a trade
        // name, tradeOnly for one that has a trade name and Tamil letters in its city.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("acme");
        QTest::addColumn<bool>("tradeOnly");
        QTest::newRow("spaces around, any case") << " ACME " << true << false;
        QTest::newRow("trade name word") << "kirana" << false << true;
        QTest::newRow("city") << "madurai" << true << true;
        QTest::newRow("only spaces passes all") << "   " << true << true;
        QTest::newRow("tamil letters") << "மதுரை" << false << true;
        // Name and city placed side by side would read "acme feeds madurai" and match this. The
        // row demands that a match stays within one field.
        QTest::newRow("not across two names") << "feeds madurai" << false << false;
    }
    void filterMatchesNamesAndCity()
    {
        QFETCH(QString, typed);
        QFETCH(bool, acme);
        QFETCH(bool, tradeOnly);
        const TenantSummary acmeFeeds{"a", "Acme Feeds", std::nullopt, "Madurai", "ACTIVE", "PRO", {}, 1, {}};
        const TenantSummary traders{"b", "Sri Traders", QStringLiteral("Kirana Corner"), "Madurai மதுரை", "ACTIVE", "PRO",
                                    {}, 1, {}};
        // Both sides are prepared before comparing: the haystack is built from the tenant and the
        // query from the typed text, which is where surrounding spaces and letter case stop
        // mattering.
        QCOMPARE(tenantMatches(tenantHaystack(acmeFeeds), tenantQuery(typed)), acme);
        QCOMPARE(tenantMatches(tenantHaystack(traders), tenantQuery(typed)), tradeOnly);
    }

    void listShowsFiguresCardsAndFilter()
    {
        ConsoleFixture f;
        // The three tenants cover an active one, a suspended one with an empty name, and one whose
        // status is neither. Their user counts run from very many to one to none.
        f.server.on("GET", tenantsPath,
                    FakeReply::ok({{"tenants",
                                    {tenantJson("t-1", "Acme Feeds", "ACTIVE", 125000),
                                     tenantJson("t-2", "", "SUSPENDED", 1), tenantJson("t-3", "Bala Stores", "PENDING_KYC", 0)}}}));
        auto* list = f.open<TenantListScreen>();
        QTRY_VERIFY(!list->isLoading());
        // The four figures use the same object name for their value label, so the lookup goes
        // through the figure's own box first. The cards below are read the same way.
        QCOMPARE(text(child(list, "tenant_figure_total"), "tenant_figure_value"), "3");
        QCOMPARE(text(child(list, "tenant_figure_active"), "tenant_figure_value"), "1");
        QCOMPARE(text(child(list, "tenant_figure_suspended"), "tenant_figure_value"), "1");
        // The sum is 125000 + 1 + 0 = 125001, grouped the Indian way: the last three digits, then
        // pairs.
        QCOMPARE(text(child(list, "tenant_figure_users"), "tenant_figure_value"), "1,25,001");
        QCOMPARE(child(child(list, "tenant_item_t-1"), "tenant_card_line")->accessibleName(),
                 "Madurai · PRO · 1,25,000 users");
        QCOMPARE(child(child(list, "tenant_item_t-2"), "tenant_card_line")->accessibleName(), "Madurai · PRO · 1 user");
        // With no name to take an initial from, the badge falls back to a question mark.
        QCOMPARE(text(child(list, "tenant_item_t-2"), "initial_badge_text"), "?");
        // A status that is neither active nor suspended takes the red that the detail screen also
        // uses for such statuses.
        QVERIFY(child(child(list, "tenant_item_t-3"), "tenant_card_status")->styleSheet().contains("#e11d48"));
        f.window.saveScreenshot("tenant_list");

        QTest::keyClicks(child(list, "tenant_search_field"), " ACME ");
        QCOMPARE(list->filtered().size(), std::size_t(1));
        // The list may drop a filtered card or just hide it; either passes.
        const QWidget* filteredOut = list->findChild<QWidget*>("tenant_item_t-3");
        QVERIFY(!filteredOut || !filteredOut->isVisible());
        // Typing continues after the text already there, so the query becomes " ACME zzz" and
        // matches no tenant.
        QTest::keyClicks(child(list, "tenant_search_field"), "zzz");
        QVERIFY(child(list, "tenant_list_no_match")->isVisible());
        // The figures describe the loaded tenants, not the filtered ones, so the total stays 3
        // while no card matches.
        QCOMPARE(text(child(list, "tenant_figure_total"), "tenant_figure_value"), "3");
        // Filtering works on the list already loaded: after two searches the server has still seen
        // one request.
        QCOMPARE(f.sent(tenantsPath).size(), 1);
    }

    void gridColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows sit on the edges: 767 is the last width with one column, 768 the first with
        // two, and 1100 already has three.
        QTest::newRow("767") << 767 << 1;
        QTest::newRow("768") << 768 << 2;
        QTest::newRow("1100") << 1100 << 3;
    }
    void gridColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The window gets its width before the screen opens, so the column count comes from the
        // first layout and not from a later resize.
        ConsoleFixture f({width, 700});
        f.server.on("GET", tenantsPath, FakeReply::ok({{"tenants", Json::array()}}));
        auto* list = f.open<TenantListScreen>();
        QTRY_VERIFY(!list->isLoading());
        QCOMPARE(list->gridColumns(), columns);
        QVERIFY(child(list, "tenant_list_empty")->isVisible());
    }

    void listReloadsAfterCreateOnlyOnTrueAndAfterDetailAlways()
    {
        ConsoleFixture f;
        f.server.on("GET", tenantsPath, FakeReply::ok({{"tenants", {tenantJson("t-1", "Acme Feeds", "ACTIVE", 2)}}}));
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        auto* list = f.open<TenantListScreen>();
        QTRY_VERIFY(!list->isLoading());

        click(list, "add_tenant_fab");
        QTRY_VERIFY(qobject_cast<CreateTenantScreen*>(f.window.current()));
        // Going back hands the list no result, which must not count as a created tenant.
        f.window.navigator().back();
        QTRY_COMPARE(f.window.current(), list);
        // A reload that should not happen needs time to show itself; without this wait the count
        // of 1 would pass too early.
        waitPastDelays();
        QCOMPARE(f.sent(tenantsPath).size(), 1);

        click(list, "add_tenant_fab");
        QTRY_VERIFY(qobject_cast<CreateTenantScreen*>(f.window.current()));
        // Closes the form with the result true, as a successful create would, without sending one.
        // That alone must make the list load a second time.
        Navigator::popFrom(f.window.current(), QVariant::fromValue(true));
        QTRY_COMPARE(f.sent(tenantsPath).size(), 2);

        // The card is looked up after the reload has ended, because a reload may replace the
        // cards.
        QTRY_VERIFY(!list->isLoading());
        // Chosen from the keyboard, as a click would.
        child(list, "tenant_item_t-1")->setFocus();
        QTest::keyClick(child(list, "tenant_item_t-1"), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<TenantDetailScreen*>(f.window.current()));
        // Leaving the detail screen brings no result either, yet the list loads a third time,
        // since the tenant may have been changed there.
        f.window.navigator().back();
        QTRY_COMPARE(f.sent(tenantsPath).size(), 3);
    }

    void createFormChecksOnPressAndSendsTrimmed()
    {
        ConsoleFixture f;
        f.server.on("POST", tenantsPath, FakeReply::json(201, {{"tenant_id", "t-9"}}));
        f.window.navigator().pushAndRemoveAll(new QWidget);
        auto* form = new CreateTenantScreen(**f.services);
        f.window.navigator().push(form);
        // Pressing submit on the untouched form brings up the messages for the required fields.
        QTest::mouseClick(child(form, "create_tenant_submit"), Qt::LeftButton);
        for (const char* key : {"tenant_legal_name_field", "tenant_address_field", "tenant_city_field",
                                "tenant_owner_name_field", "tenant_owner_username_field"})
            QCOMPARE(text(form, QString::fromLatin1(key) + "_message"), "Required");
        QCOMPARE(text(form, "tenant_owner_password_field_message"), "At least 8 characters");
        // The state code shows no message although nothing was typed, because the form starts with
        // a value there: TN, as the body sent later shows.
        QVERIFY(!child(form, "tenant_state_code_field_message")->isVisible());
        // Waits past the client's delays before counting, so a late request would be caught.
        QCOMPARE(countAfterDelays(f.server, "POST", tenantsPath), 0);

        QTest::keyClicks(child(form, "tenant_legal_name_field"), "  Acme Feeds ");
        QTest::keyClicks(child(form, "tenant_address_field"), "12 Mill Road");
        QTest::keyClicks(child(form, "tenant_city_field"), " Madurai");
        QTest::keyClicks(child(form, "tenant_owner_name_field"), "Ravi");
        QTest::keyClicks(child(form, "tenant_owner_username_field"), "ravi ");
        // Seven characters, one short of the minimum, so the otherwise complete form must still
        // send nothing.
        QTest::keyClicks(child(form, "tenant_owner_password_field"), "1234567");
        QTest::mouseClick(child(form, "create_tenant_submit"), Qt::LeftButton);
        QCOMPARE(countAfterDelays(f.server, "POST", tenantsPath), 0);
        // Eight spaces are long enough and must arrive unchanged: unlike the other fields, a
        // password is not trimmed, since spaces can be part of it.
        child<QLineEdit>(form, "tenant_owner_password_field")->setText("        ");
        QTest::mouseClick(child(form, "create_tenant_submit"), Qt::LeftButton);
        QTRY_COMPARE(f.server.countOf("POST", tenantsPath), 1);
        const RecordedRequest sent = f.server.requestsTo("POST", tenantsPath).first();
        // The whole body is compared as text, so key order counts too, and optional fields left
        // blank must be absent. TN and TRIAL were never typed; they are the form's starting
        // values.
        QCOMPARE(QString::fromStdString(sent.json().dump()),
                 R"({"legal_name":"Acme Feeds","address_line1":"12 Mill Road","city":"Madurai","state_code":"TN",)"
                 R"("plan_code":"TRIAL","owner_username":"ravi","owner_password":"        ","owner_name":"Ravi"})");
        QVERIFY(!sent.header("Idempotency-Key").isEmpty());
    }

    // The margins follow the window the form stands in, as it is shown and as it is resized.
    void createFormMarginsFollowTheWindow()
    {
        ConsoleFixture f(QSize(800, 700));
        f.window.navigator().pushAndRemoveAll(new QWidget);
        auto* form = new CreateTenantScreen(**f.services);
        f.window.navigator().push(form);
        // Reads the margin anew on each call, so the QTRY checks can poll it while the layout
        // catches up with a resize.
        const auto margin = [form] {
            return child<QScrollArea>(form, "create_tenant_form")->widget()->layout()->contentsMargins().left();
        };
        QTRY_COMPARE(margin(), 16);
        // Goes wide and then back again, so a margin that is set once, or that only ever grows,
        // fails.
        f.window.window().resize(1280, 800);
        QTRY_COMPARE(margin(), 24);
        f.window.window().resize(800, 700);
        QTRY_COMPARE(margin(), 16);
    }

    void createDroppedBeforeItsReplyRepeatsOneKey()
    {
        ConsoleFixture f;
        // Two dropped connections come first, then a refusal for every later try. The client may
        // retry on its own, so the test does not fix how many posts a single press makes.
        f.server.once("POST", tenantsPath, FakeReply::closeConnection());
        f.server.once("POST", tenantsPath, FakeReply::closeConnection());
        f.server.on("POST", tenantsPath, FakeReply::error(409, "CONFLICT", "Username taken"));
        f.window.navigator().pushAndRemoveAll(new QWidget);
        const auto openForm = [&f] {
            auto* form = new CreateTenantScreen(**f.services);
            f.window.navigator().push(form);
            return form;
        };
        auto* form = openForm();
        for (const auto& [key, typed] : {std::pair{"tenant_legal_name_field", "Acme"}, {"tenant_address_field", "Road"},
                                         {"tenant_city_field", "Madurai"}, {"tenant_owner_name_field", "Ravi"},
                                         {"tenant_owner_username_field", "ravi"},
                                         {"tenant_owner_password_field", "secret-pass"}})
            QTest::keyClicks(child(form, key), typed);
        QTest::mouseClick(child(form, "create_tenant_submit"), Qt::LeftButton);
        QTRY_VERIFY(child(form, "create_tenant_error")->isVisible());
        // The form must be usable again after the failure, or the person could not send it a
        // second time.
        QVERIFY(!form->isSubmitting());
        // The form goes and comes back refilled; sent unchanged it repeats its key.
        f.window.navigator().back();
        QTRY_VERIFY(!qobject_cast<CreateTenantScreen*>(f.window.current()));
        form = openForm();
        // The draft outlives the screen, password included: this is a new form object filled from
        // what the earlier one held.
        QCOMPARE(child<QLineEdit>(form, "tenant_owner_password_field")->text(), "secret-pass");
        QTest::mouseClick(child(form, "create_tenant_submit"), Qt::LeftButton);
        QTRY_COMPARE(child<FailureBox>(form, "create_tenant_error")->message(), "Username taken");
        const QList<RecordedRequest> posts = f.server.requestsTo("POST", tenantsPath);
        // Two drops and at least one refusal make three posts or more, however they are spread
        // over the two presses.
        QVERIFY(posts.size() >= 3);
        // Retries by the client and the second press must carry one key, so the server can tell
        // that they all mean the same tenant.
        for (const RecordedRequest& post : posts)
            QCOMPARE(post.header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
        // A changed draft is another tenant under a new key.
        QTest::keyClicks(child(form, "tenant_city_field"), " North");
        // The typed text is appended, so the city is now "Madurai North". That differs from the
        // draft sent before, and the old key no longer fits.
        QTest::mouseClick(child(form, "create_tenant_submit"), Qt::LeftButton);
        // Exactly one more post: a 409 is a final answer, which the client does not retry.
        QTRY_COMPARE(f.server.countOf("POST", tenantsPath), int(posts.size()) + 1);
        QVERIFY(f.server.requestsTo("POST", tenantsPath).last().header("Idempotency-Key") !=
                posts.first().header("Idempotency-Key"));

        // Refilled, the password is replaced by what is typed after a click into it.
        const QByteArray keptKey = f.server.requestsTo("POST", tenantsPath).last().header("Idempotency-Key");
        f.window.navigator().back();
        QTRY_VERIFY(!qobject_cast<CreateTenantScreen*>(f.window.current()));
        form = openForm();
        auto* password = child<QLineEdit>(form, "tenant_owner_password_field");
        QTest::mouseClick(password, Qt::LeftButton);
        // Had the click just placed the cursor, the old text would stay and "newpass99" would be
        // added to it. The body checked below must hold the new password alone.
        QTest::keyClicks(password, "newpass99");
        QTest::mouseClick(child(form, "create_tenant_submit"), Qt::LeftButton);
        QTRY_COMPARE(f.server.countOf("POST", tenantsPath), int(posts.size()) + 2);
        const RecordedRequest changed = f.server.requestsTo("POST", tenantsPath).last();
        QCOMPARE(fromStd(changed.json().at("owner_password").get<std::string>()), "newpass99");
        // The password belongs to the draft as well: changing nothing else still calls for a new
        // key.
        QVERIFY(changed.header("Idempotency-Key") != keptKey);
    }

    void detailStatusButtonsAndColours_data()
    {
        QTest::addColumn<QString>("status");
        // Names the one status button expected for the row. Only an active tenant can be
        // suspended; the other two statuses offer reactivation.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("colour");
        QTest::newRow("active") << "ACTIVE" << "tenant_suspend_button" << "#059669";
        QTest::newRow("suspended") << "SUSPENDED" << "tenant_reactivate_button" << "#d97706";
        QTest::newRow("other") << "CLOSED" << "tenant_reactivate_button" << "#e11d48";
    }
    void detailStatusButtonsAndColours()
    {
        QFETCH(QString, status);
        QFETCH(QString, button);
        QFETCH(QString, colour);
        ConsoleFixture f;
        f.server.on("GET", acmePath, FakeReply::ok(detailJson(status)));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        QCOMPARE(text(detail, "tenant_detail_status"), "Current: " + status);
        QVERIFY(child(detail, "tenant_detail_status")->styleSheet().contains(colour));
        QVERIFY(child(detail, button)->isVisible());
        // The pattern matches both possible buttons, so a count of 1 also proves that the opposite
        // one was not created.
        QCOMPARE(detail->findChildren<QPushButton*>(QRegularExpression("tenant_(suspend|reactivate)_button")).size(), 1);
        DialogAnswerer::clickNext("Cancel");
        click(detail, button);
        // An empty queue shows that the confirmation did open and was cancelled. Without this, the
        // missing request below could just mean that the click did nothing.
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        QCOMPARE(countAfterDelays(f.server, "POST", acmePath + "/status"), 0);
    }

    // Each change goes through the screen's one write-then-reload path; three in a row, then the
    // screen closed, leave every shared block it captured alive exactly as long as it is used.
    void statusChangedThreeTimesReloadsEachTime()
    {
        {
            // The inner scope destroys the fixture before the deferred deletes are run at the end
            // of the test.
            ConsoleFixture f;
            f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
            f.server.on("POST", acmePath + "/status", FakeReply::ok(Json::object()));
            auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
            QTRY_VERIFY(!detail->isLoading());
            const QStringList targets{"SUSPENDED", "ACTIVE", "SUSPENDED"};
            for (int i = 0; i < targets.size(); ++i) {
                const bool suspend = targets[i] == QLatin1String("SUSPENDED");
                // The standing reply is replaced before the click, so the reload that follows the
                // change already finds the new status.
                f.server.on("GET", acmePath, FakeReply::ok(detailJson(suspend ? "SUSPENDED" : "ACTIVE")));
                DialogAnswerer::clickNext(suspend ? "Suspend" : "Reactivate");
                click(detail, suspend ? "tenant_suspend_button" : "tenant_reactivate_button");
                QTRY_COMPARE(f.server.countOf("POST", acmePath + "/status"), i + 1);
                // The first load counts as one, so change number i leads to i + 2 reads: after the
                // third change (i = 2) there are 3 posts and 4 reads. The label is checked last,
                // because it follows from the reload.
                QTRY_COMPARE(f.sent(acmePath).size(), i + 2);
                QTRY_COMPARE(text(detail, "tenant_detail_status"), "Current: " + targets[i]);
            }
            const QList<RecordedRequest> posts = f.server.requestsTo("POST", acmePath + "/status");
            for (int i = 0; i < targets.size(); ++i)
                QCOMPARE(fromStd(posts[i].json().at("status").get<std::string>()), targets[i]);
            // Closes the screen while the services and the server are still there.
            f.window.navigator().pushAndRemoveAll(new QWidget);
        }
        // Runs the deletions still pending once the fixture is gone, so anything that wrongly
        // refers to the closed screen comes to light inside this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void detailOverviewShowsDefaultsAndKeepsSwitchOnFailure()
    {
        ConsoleFixture f;
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        f.server.on("PUT", acmePath + "/features", FakeReply::error(422, "VALIDATION_ERROR", "Module not licensed"));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        // The stored instant is still 30 June in UTC; the screen shows the local day.
        QCOMPARE(text(detail, "tenant_expiry_value"), "2025-07-01");
        f.window.saveScreenshot("tenant_detail_overview");
        // Shown without digit grouping here, unlike the counts in the tenant list.
        QCOMPARE(text(detail, "tenant_staff_users_value"), "1500");
        QCOMPARE(text(detail, "tenant_app_name_value"), "(using platform default)");
        QCOMPARE(text(detail, "tenant_logo_url_value"), "(none)");
        // The tenant's JSON says nothing about features, so the switches show the defaults: push
        // notifications on, advanced reports off.
        QVERIFY(child<SwitchButton>(detail, "tenant_feature_switch_push_notifications")->isChecked());
        auto* reports = child<SwitchButton>(detail, "tenant_feature_switch_advanced_reports");
        QVERIFY(!reports->isChecked());
        QTest::mouseClick(reports, Qt::LeftButton);
        QTRY_COMPARE(f.barText(), "Module not licensed");
        QCOMPARE(f.server.requestsTo("PUT", acmePath + "/features").first().body,
                 QByteArray(R"({"feature_code":"advanced_reports","enabled":true})"));
        // The switch is looked up again instead of using the earlier pointer, because the page may
        // have been rebuilt. It must be back at off, as the server refused the change.
        QVERIFY(!child<SwitchButton>(detail, "tenant_feature_switch_advanced_reports")->isChecked());
        // A refused change does not reload the tenant: the one read is the first load.
        QCOMPARE(f.sent(acmePath).size(), 1);
    }

    void detailReloadKeepsTheChosenTab()
    {
        ConsoleFixture f;
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        f.server.on("PUT", acmePath + "/branding", FakeReply::ok(Json::object()));
        f.server.on("GET", acmePath + "/users", FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        // Spaces in the colour field are trimmed away. All three branding keys are sent even when
        // blank, whereas the tenant edit dialog leaves a blank optional field out.
        fillAndSubmitNext({{"branding_app_name_field", ""}, {"branding_logo_url_field", ""}, {"branding_color_field", "  "}},
                          "branding_dialog_submit");
        click(detail, "tenant_edit_branding_button");
        QTRY_COMPARE(f.server.countOf("PUT", acmePath + "/branding"), 1);
        QCOMPARE(f.server.requestsTo("PUT", acmePath + "/branding").first().body,
                 QByteArray(R"({"app_display_name":"","logo_url":"","primary_color":""})"));
        QTRY_COMPARE(f.sent(acmePath).size(), 2);
        QTRY_VERIFY(!detail->isLoading());

        // The users tab keeps what was typed, its list and its focus: the reload asks nothing of it.
        child<QTabBar>(detail, "tenant_detail_tabs")->setCurrentIndex(TenantDetailScreen::usersTab);
        // Tabs are built when first chosen, so the first users request comes now and not with the
        // tenant.
        QTRY_COMPARE(f.sent(acmePath + "/users").size(), 1);
        QCOMPARE(f.sent(acmePath + "/users").first().query, "q=&limit=50&offset=0");
        auto* search = child<QLineEdit>(detail, "platform_user_search_field");
        // A widget can hold keyboard focus only in an active window.
        f.window.window().activateWindow();
        search->setFocus();
        QTRY_VERIFY(search->hasFocus());
        QTest::keyClicks(search, "asha");
        // Four typed letters add one request and not four, because the search waits for a pause in
        // the typing.
        QTRY_COMPARE(f.sent(acmePath + "/users").size(), 2);
        // This is a plain reload without a change to the tenant, so the users tab must not ask the
        // server again. After a change the tabs are refreshed, which is tested separately.
        runTask(detail->load());
        waitPastDelays();
        QCOMPARE(child<QTabBar>(detail, "tenant_detail_tabs")->currentIndex(), int(TenantDetailScreen::usersTab));
        QCOMPARE(f.sent(acmePath + "/users").size(), 2);
        // The same widget must still be there. A rebuilt field with the text copied over would
        // pass the text check but not this one.
        QCOMPARE(child<QLineEdit>(detail, "platform_user_search_field"), search);
        QCOMPARE(search->text(), "asha");
        QVERIFY(search->hasFocus());
    }

    // The focus a reload keeps goes back only to a control on view, and a failed reload forgets it.
    void keptFocusReturnsOnlyToAControlOnView()
    {
        ConsoleFixture f;
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        f.server.on("PUT", acmePath + "/features", FakeReply::ok(Json::object()));
        f.server.on("GET", acmePath + "/users", FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        f.window.window().activateWindow();
        const QString switchKey = QStringLiteral("tenant_feature_switch_advanced_reports");
        // Toggles the switch from the keyboard and returns with the reload stuck at the server, so
        // the caller can act in the middle of it. The reply is taken by value because hold is set
        // on it here.
        const auto toggleWithReloadHeld = [&](FakeReply reload) {
            auto* toggle = child<SwitchButton>(detail, switchKey);
            toggle->setFocus();
            QTRY_VERIFY(toggle->hasFocus());
            reload.hold = true;
            // Used for one read only, so later loads get the standing good reply again.
            f.server.once("GET", acmePath, reload);
            QTest::keyClick(toggle, Qt::Key_Space);
            QTRY_COMPARE(f.server.heldCount(), 1);
        };
        // Compares by object name, because the reload may have put a new switch in place of the
        // focused one.
        const auto switchHasFocus = [&] {
            QWidget* focused = QApplication::focusWidget();
            return focused && focused->objectName() == switchKey;
        };

        // The person moves to the Users tab while the reload runs: the switch stays unfocused.
        toggleWithReloadHeld(FakeReply::ok(detailJson()));
        child<QTabBar>(detail, "tenant_detail_tabs")->setCurrentIndex(TenantDetailScreen::usersTab);
        f.server.releaseHeld();
        QTRY_VERIFY(!detail->isLoading());
        // Focus may be given back through the event loop after loading has ended, so a short wait
        // comes before checking that it was not.
        QTest::qWait(50);
        QVERIFY(!switchHasFocus());
        QWidget* focused = QApplication::focusWidget();
        // Having no focus at all is acceptable; having it on a control that cannot be seen is not.
        QVERIFY(!focused || focused->isVisible());

        // A reload that fails drops the focus it kept: Retry's load leaves it where it is.
        child<QTabBar>(detail, "tenant_detail_tabs")->setCurrentIndex(TenantDetailScreen::overviewTab);
        toggleWithReloadHeld(FakeReply::error(503, "UNAVAILABLE", "Try again", true));
        f.server.releaseHeld();
        // The retry button exists before the failure and is merely hidden, so it can be fetched
        // early and waited for.
        auto* retry = child<QPushButton>(detail, "tenant_detail_error_retry");
        QTRY_VERIFY(retry->isVisible());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(!detail->isLoading());
        // The page must be on view again first. Otherwise the switch would lack focus merely
        // because it is hidden, and the last check would prove nothing.
        QTRY_VERIFY(child<SwitchButton>(detail, switchKey)->isVisible());
        QTest::qWait(50);
        QVERIFY(!switchHasFocus());
    }

    // A change made on the tenant refreshes the tabs built so far in place: each shows the
    // server's new data, and the search typed and the focus in it stay.
    void anOverviewChangeRefreshesTheBuiltTabsInPlace()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        const QString devicesPath = acmePath + "/devices";
        const QString subscriptionPath = acmePath + "/subscription";
        // Replaces the replies for the three tabs with ones carrying the given word, so what is on
        // screen tells which round of replies it came from.
        const auto serve = [&](const std::string& version) {
            f.server.on("GET", usersPath, FakeReply::ok({{"users", {{{"id", "u-1"}, {"username", "asha"},
                                                                     {"display_name", "Asha " + version},
                                                                     {"status", "ACTIVE"}}}},
                                                         {"total", 1}}));
            f.server.on("GET", devicesPath,
                        FakeReply::ok({{"devices", {{{"id", "d-1"}, {"display_name", "Till " + version},
                                                     {"platform", "OTHER"}, {"status", "ACTIVE"},
                                                     {"last_seen_at", nullptr}, {"device_uuid", "u"},
                                                     {"security_state", "OK"},
                                                     {"registered_at", "2025-03-03T10:35:00Z"}}}},
                                       {"total", 1}}));
            f.server.on("GET", subscriptionPath,
                        FakeReply::ok({{"id", "sub-1"}, {"tenant_id", "t-1"}, {"plan_id", "plan-" + version},
                                       {"plan_code", "P"}, {"plan_name", "Plan " + version}, {"plan_price", "999"},
                                       {"status", "ACTIVE"}, {"current_period_start", "2025-06-01T00:00:00Z"},
                                       {"current_period_end", "2025-07-01T00:00:00Z"},
                                       {"grace_period_days_override", nullptr}, {"effective_grace_period_days", 7},
                                       {"past_due_since", nullptr}}));
            f.server.on("GET", subscriptionPath + "/payments", FakeReply::ok({{"payments", Json::array()}, {"total", 0}}));
        };
        serve("one");
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        f.server.on("PUT", acmePath, FakeReply::ok(Json::object()));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        auto* tabs = child<QTabBar>(detail, "tenant_detail_tabs");
        // Visiting a tab builds it. The users tab comes last so that it is the one on view during
        // the change.
        for (const int tab : {TenantDetailScreen::billingTab, TenantDetailScreen::devicesTab, TenantDetailScreen::usersTab})
            tabs->setCurrentIndex(tab);
        // These pointers are used again after the change, so the test relies on the tabs being
        // refreshed and not replaced.
        auto* users = detail->findChild<TenantUsersTab*>();
        auto* devices = detail->findChild<TenantDevicesTab*>();
        auto* billing = detail->findChild<TenantBillingTab*>();
        QTRY_VERIFY(billing->subscription());
        QTRY_VERIFY(!devices->devices().empty());
        QTRY_VERIFY(!users->users().empty());
        auto* search = child<QLineEdit>(detail, "platform_user_search_field");
        f.window.window().activateWindow();
        search->setFocus();
        QTest::keyClicks(search, "as");
        QTRY_COMPARE(f.last(usersPath).query, "q=as&limit=50&offset=0");
        // Lets the search finish first, so the new names seen later can only come from the
        // refresh.
        QTRY_VERIFY(!users->isLoading());
        QVERIFY(search->hasFocus());

        // The new replies are in place before the edit is sent; the refresh must not find the old
        // ones.
        serve("two");
        fillAndSubmitNext({{"tenant_edit_postal_code_field", "625002"}}, "tenant_edit_submit");
        click(detail, "tenant_edit_button");
        QTRY_COMPARE(f.server.countOf("PUT", acmePath), 1);
        // All three tabs must catch up, including the two that are not on view.
        QTRY_COMPARE(users->users().front().displayName, "Asha two");
        QTRY_COMPARE(devices->devices().front().displayName, "Till two");
        QTRY_COMPARE(billing->subscription()->planName, "Plan two");
        // The refresh keeps the search: it asks for q=as again and not for the full list.
        QCOMPARE(f.last(usersPath).query, "q=as&limit=50&offset=0");
        QCOMPARE(child<QLineEdit>(detail, "platform_user_search_field"), search);
        QCOMPARE(search->text(), "as");
        // The edit dialog had the keys meanwhile; the window's own focus is where it was.
        QCOMPARE(f.window.window().focusWidget(), search);
        QCOMPARE(tabs->currentIndex(), int(TenantDetailScreen::usersTab));
    }

    // A password reset while the tenant reloads: its one-time dialog outlives the reload.
    void newPasswordDialogOutlivesAReload()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        FakeReply slowEdit = FakeReply::ok(Json::object());
        // Holding the reply keeps the edit unfinished, so the reload that follows it starts when
        // the test chooses.
        slowEdit.hold = true;
        f.server.on("PUT", acmePath, slowEdit);
        f.server.on("GET", usersPath,
                    FakeReply::ok({{"users", {{{"id", "u-1"}, {"username", "asha"}, {"display_name", "Asha"},
                                               {"status", "ACTIVE"}}}},
                                   {"total", 1}}));
        f.server.on("POST", usersPath + "/u-1/reset-password", FakeReply::ok({{"new_password", "Xy7 pQ2!"}}));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        // No fields are given, so the dialog is submitted as it opened; what matters is the
        // running request, not its content.
        fillAndSubmitNext({}, "tenant_edit_submit");
        click(detail, "tenant_edit_button");
        QTRY_COMPARE(f.server.heldCount(), 1);

        child<QTabBar>(detail, "tenant_detail_tabs")->setCurrentIndex(TenantDetailScreen::usersTab);
        QTRY_VERIFY(detail->findChild<QWidget*>("platform_user_item_u-1"));
        // Confirms the question that comes before the reset. The menu entry below is picked by
        // position, so reordering the user menu breaks this test.
        DialogAnswerer::clickNext("Reset Password");
        child<QToolButton>(detail, "platform_user_menu_u-1")->menu()->actions().at(2)->trigger();
        QTRY_VERIFY(detail->findChild<QDialog*>("platform_reset_password_dialog"));
        // A QPointer turns null if the dialog is deleted, so the check after the reload can tell
        // that safely.
        QPointer<QDialog> shown = detail->findChild<QDialog*>("platform_reset_password_dialog");

        f.server.releaseHeld();
        QTRY_COMPARE(f.sent(acmePath).size(), 2);
        QTRY_VERIFY(!detail->isLoading());
        // Carries out the deletions the reload has queued. A dialog that was about to go with the
        // old page would otherwise still look alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        // The password is shown this one time, so losing the dialog would mean resetting it again.
        QCOMPARE(text(shown, "platform_new_password_text"), "Xy7 pQ2!");
        click(shown, "platform_new_password_acknowledge");
    }

    void editDialogLeavesABlankOptionalOut()
    {
        ConsoleFixture f;
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        f.server.on("PUT", acmePath, FakeReply::ok(Json::object()));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        // The spaces replace the old code 625001. Trimmed, the field is blank, and the body below
        // must lack the key altogether instead of sending an empty value.
        fillAndSubmitNext({{"tenant_edit_postal_code_field", "   "}}, "tenant_edit_submit");
        click(detail, "tenant_edit_button");
        QTRY_COMPARE(f.server.countOf("PUT", acmePath), 1);
        QCOMPARE(f.server.requestsTo("PUT", acmePath).first().body,
                 QByteArray(R"({"legal_name":"Acme Feeds","address_line1":"12 Mill Road","city":"Madurai","state_code":"TN"})"));
    }

    void planPickerStartsAtTodayForAPastExpiryAndKeepsAnUnknownCode()
    {
        ConsoleFixture f;
        // Today is set well after the tenant's expiry of July 2025, so the stored date lies before
        // the first day that may be picked.
        Clock::setForTests(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        Json tenant = detailJson();
        // A plan code the dialog does not list itself must still be shown and sent back, or saving
        // a new date would quietly change the plan.
        tenant["plan_code"] = "ENTERPRISE";
        f.server.on("GET", acmePath, FakeReply::ok(tenant));
        f.server.on("PUT", acmePath + "/plan", FakeReply::ok(Json::object()));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QComboBox*>("plan_dialog_code_field")->currentText(), "ENTERPRISE");
            // The picker opens from within this dialog, so its answer is queued here, after the
            // outer one was taken and before the click on the expiry field.
            DialogAnswerer::answerNext([](QDialog& picker) {
                auto* calendar = picker.findChild<QCalendarWidget*>("date_picker_calendar");
                // The past expiry gives way to today, which is also the earliest choice; the
                // latest is 3650 days on.
                QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 14));
                QCOMPARE(calendar->minimumDate(), QDate(2026, 12, 14));
                QCOMPARE(calendar->maximumDate(), QDate(2026, 12, 14).addDays(3650));
                // Midnight on 1 June 2027 local time is 18:30 UTC on 31 May, which is why the body
                // below carries the day before.
                calendar->setSelectedDate(QDate(2027, 6, 1));
                QTest::mouseClick(picker.findChild<QPushButton*>("date_picker_ok"), Qt::LeftButton);
            });
            QTest::mouseClick(dialog.findChild<QPushButton*>("plan_dialog_expiry_field"), Qt::LeftButton);
            QTRY_COMPARE(dialog.findChild<QPushButton*>("plan_dialog_expiry_field")->text(), "Expires 2027-06-01");
            QTest::mouseClick(dialog.findChild<QPushButton*>("plan_dialog_submit"), Qt::LeftButton);
        });
        click(detail, "tenant_edit_plan_button");
        QTRY_COMPARE(f.server.countOf("PUT", acmePath + "/plan"), 1);
        QCOMPARE(f.server.requestsTo("PUT", acmePath + "/plan").first().body,
                 QByteArray(R"({"plan_code":"ENTERPRISE","plan_expires_at":"2027-05-31T18:30:00.000Z"})"));
    }

    void unreadableTenantShowsTheErrorWithRetry()
    {
        ConsoleFixture f;
        Json tenant = detailJson();
        // 3.0 is a floating-point number in JSON, and the count is accepted only as an integer.
        // The message must name the field that could not be read.
        tenant["user_count"] = 3.0;
        f.server.once("GET", acmePath, FakeReply::ok(tenant));
        f.server.on("GET", acmePath, FakeReply::ok(detailJson()));
        auto* detail = f.open<TenantDetailScreen>(QStringLiteral("t-1"));
        QTRY_VERIFY(!detail->isLoading());
        QVERIFY(child(detail, "tenant_detail_error_retry")->isVisible());
        QVERIFY(child<FailureBox>(detail, "tenant_detail_error")->message().contains("user_count"));
        QTest::mouseClick(child<QPushButton>(detail, "tenant_detail_error_retry"), Qt::LeftButton);
        // This label is not there until a tenant has been read, so the test polls for it before
        // reading its text.
        QTRY_VERIFY(detail->findChild<QLabel*>("tenant_staff_users_value"));
        QCOMPARE(text(detail, "tenant_staff_users_value"), "1500");

        // A refused reload keeps the title, the tabs and the page, with its message above them.
        f.server.on("GET", acmePath, FakeReply::error(403, "FORBIDDEN", "Not allowed"));
        runTask(detail->load());
        QCOMPARE(text(detail, "tenant_detail_error_text"), "Not allowed");
        // A 403 would be refused again, so no Retry is offered, unlike after the unreadable reply
        // above.
        QVERIFY(!child(detail, "tenant_detail_error_retry")->isVisible());
        QVERIFY(child(detail, "tenant_detail_tabs")->isVisible());
        QVERIFY(child(detail, "tenant_staff_users_value")->isVisible());
        QCOMPARE(text(detail, "title_bar_title"), "Acme Feeds");
    }

    void usersShowTheLatestSearchOnly()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        FakeReply slow = FakeReply::ok({{"users", {{{"id", "u-old"}, {"username", "old"}, {"display_name", "Old"},
                                                    {"status", "ACTIVE"}}}},
                                        {"total", 1}});
        slow.hold = true;
        // The held reply goes to the first load; the search typed afterwards gets the standing one
        // at once, so the replies arrive in the wrong order.
        f.server.once("GET", usersPath, slow);
        f.server.on("GET", usersPath, FakeReply::ok({{"users", {{{"id", "u-new"}, {"username", "asha"},
                                                                 {"display_name", ""}, {"status", "INACTIVE"}}}},
                                                     {"total", 1}}));
        auto* tab = f.open<TenantUsersTab>(QStringLiteral("t-1"));
        QTest::keyClicks(child(tab, "platform_user_search_field"), " a&+");
        QTRY_COMPARE(f.sent(usersPath).size(), 2);
        // The search text goes out untrimmed: the leading space becomes +, while & and + are
        // percent-encoded so they cannot be taken for separators or spaces.
        QCOMPARE(f.last(usersPath).query, "q=+a%26%2B&limit=50&offset=0");
        QTRY_VERIFY(tab->findChild<QWidget*>("platform_user_item_u-new"));
        f.server.releaseHeld();
        // Gives the late reply time to arrive and be dropped; checking at once would pass even if
        // it were shown a moment later.
        QTest::qWait(100);
        QVERIFY(!tab->findChild<QWidget*>("platform_user_item_u-old"));
        QWidget* row = child(tab, "platform_user_item_u-new");
        // With an empty display name the line still identifies the user by username, while the
        // badge has no letter to show.
        QCOMPARE(text(row, "platform_user_line"), "@asha · INACTIVE");
        QCOMPARE(text(row, "initial_badge_text"), "?");
    }

    void newPasswordStaysUntilAcknowledgedAndCopiesExactly()
    {
        ConsoleFixture f;
        // Emptied first, so a text left on the clipboard cannot make the copy check pass.
        QGuiApplication::clipboard()->clear();
        auto* dialog = new NewPasswordDialog(&f.window.window(), QStringLiteral("Xy7 pQ2!"));
        dialog->open();
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Neither Escape nor a direct reject() may close it, because the password cannot be shown
        // again. Acknowledging is the way out.
        dialog->reject();
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(child(dialog, "platform_new_password_copy"), Qt::LeftButton);
        // The space inside the password must survive the copy.
        QCOMPARE(QGuiApplication::clipboard()->text(), "Xy7 pQ2!");
        QCOMPARE(f.barText(), "Password copied to clipboard");
        QCOMPARE(f.window.messages().current()->duration, std::chrono::milliseconds(1000));
        click(dialog, "platform_new_password_acknowledge");
        QVERIFY(!dialog->isVisible());
        // The test created the dialog itself and deletes it before the fixture's window, its
        // parent, goes.
        delete dialog;
    }

    // The roles' failure reads the same whatever its kind; only its Retry follows the failure.
    void userFormRolesFailureOffersRetryOnlyWhereItMayHelp_data()
    {
        QTest::addColumn<int>("status");  // 0: the connection closes
        QTest::addColumn<bool>("retryShown");
        // A server fault or a lost connection may pass, so trying again can help; a refusal will
        // not change by itself.
        QTest::newRow("server fault") << 500 << true;
        QTest::newRow("connection closed") << 0 << true;
        QTest::newRow("refused") << 403 << false;
    }

    void userFormRolesFailureOffersRetryOnlyWhereItMayHelp()
    {
        QFETCH(int, status);
        QFETCH(bool, retryShown);
        ConsoleFixture f;
        f.server.on("GET", acmePath + "/users", FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
        f.server.on("GET", acmePath + "/roles",
                    status ? FakeReply::error(status, "REFUSED", "no roles") : FakeReply::closeConnection());
        auto* tab = f.open<TenantUsersTab>(QStringLiteral("t-1"));
        bool looked = false;
        // A failed check inside the answer returns from the lambda alone, so looked is set after
        // the checks and tested outside: it proves that they were all reached and passed.
        DialogAnswerer::answerNext([retryShown, &looked](QDialog& dialog) {
            auto* text = dialog.findChild<QLabel*>("platform_user_roles_error_text");
            // The roles are requested for the open dialog, so their failure has to be waited for.
            QTRY_VERIFY(text->isVisible());
            QCOMPARE(text->text(), "Failed to load roles");
            QCOMPARE(dialog.findChild<QWidget*>("platform_user_roles_error_retry")->isVisible(), retryShown);
            looked = true;
            dialog.reject();
        });
        click(tab, "platform_add_user_fab");
        QTRY_VERIFY(looked);
    }

    void userFormRefusesAShortPasswordAndSendsNoEmptyKeys()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        f.server.on("GET", usersPath, FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
        // Roles that fail to load must not prevent adding a user; the request then simply has no
        // role key.
        f.server.on("GET", acmePath + "/roles", FakeReply::error(500, "INTERNAL", "down"));
        f.server.on("POST", usersPath, FakeReply::json(201, {{"id", "u-9"}}));
        auto* tab = f.open<TenantUsersTab>(QStringLiteral("t-1"));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_user_username_field"), "asha");
            QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_user_display_name_field"), "Asha");
            QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_user_password_field"), "1234567");
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_user_form_submit"), Qt::LeftButton);
            // The short password keeps the dialog open and what was typed in place, so one more
            // character is enough to go on.
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.findChild<QLabel*>("platform_user_password_message")->text(), "At least 8 characters");
            QTRY_VERIFY(dialog.findChild<QLabel*>("platform_user_roles_error_text")->isVisible());
            // Added to the seven digits already there, giving 12345678, exactly the minimum of
            // eight.
            QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_user_password_field"), "8");
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_user_form_submit"), Qt::LeftButton);
        });
        click(tab, "platform_add_user_fab");
        QTRY_COMPARE(f.server.countOf("POST", usersPath), 1);
        // The phone was left blank and no roles were available; neither appears in the body, not
        // even as an empty value.
        QCOMPARE(f.server.requestsTo("POST", usersPath).first().body,
                 QByteArray(R"({"username":"asha","password":"12345678","display_name":"Asha"})"));
        QTRY_COMPARE(f.barText(), "Asha added");
    }

    // A new user whose sending failed comes back in the next "Add User"; sent again it is the same
    // user under the same key, and Cancel on the refilled form drops it.
    void aFailedNewUserIsOfferedAgainUnderItsKeyUntilCancelled()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        f.server.on("GET", usersPath, FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
        f.server.on("GET", acmePath + "/roles", FakeReply::ok({{"roles", Json::array()}}));
        // Every sending fails until this reply is replaced near the end of the test.
        f.server.on("POST", usersPath, FakeReply::closeConnection());
        auto* tab = f.open<TenantUsersTab>(QStringLiteral("t-1"));
        auto* add = child<QPushButton>(tab, "platform_add_user_fab");
        // Checks first that the form opens empty, which is how the test knows that no earlier
        // draft was kept.
        const auto typeNew = [](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QLineEdit*>("platform_user_username_field")->text(), "");
            QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_user_username_field"), "asha");
            QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_user_display_name_field"), "Asha");
            QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_user_password_field"), "12345678");
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_user_form_submit"), Qt::LeftButton);
        };
        // Returns an answer that expects the kept draft and then sends or cancels it. The flag is
        // captured by value, as the answer runs after this call has returned.
        const auto refilled = [](bool send) {
            return [send](QDialog& dialog) {
                QCOMPARE(dialog.findChild<QLineEdit*>("platform_user_username_field")->text(), "asha");
                QCOMPARE(dialog.findChild<QLineEdit*>("platform_user_password_field")->text(), "12345678");
                if (send)
                    QTest::mouseClick(dialog.findChild<QPushButton*>("platform_user_form_submit"), Qt::LeftButton);
                else
                    pressCancel(dialog);
            };
        };
        // Counts from zero over all posts so far, so a total taken before a sending is the index
        // of that sending's first post.
        const auto keyOf = [&f, usersPath](int post) {
            return f.server.requestsTo("POST", usersPath).at(post).header("Idempotency-Key");
        };

        // Each sending may be tried more than once by the client; all its tries carry one key.
        const auto sendingEnds = [&f, usersPath, add](int before) {
            // A wait that runs out shows in the count the caller checks.
            (void)QTest::qWaitFor([&] { return f.server.countOf("POST", usersPath) > before && add->isEnabled(); });
            // The add button is enabled again when a sending is over, so the count includes the
            // client's own retries.
            return f.server.countOf("POST", usersPath);
        };

        DialogAnswerer::answerNext(typeNew);
        add->click();
        const int lost = sendingEnds(0);
        QVERIFY(lost > 0);
        QCOMPARE(f.barText(), "Connection closed");

        // Opens the refilled form and cancels it. This must send nothing and must also throw the
        // draft away, which the next empty form confirms.
        DialogAnswerer::answerNext(refilled(false));
        add->click();
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        QCOMPARE(countAfterDelays(f.server, "POST", usersPath), lost);

        DialogAnswerer::answerNext(typeNew);
        add->click();
        const int lostAgain = sendingEnds(lost);
        QVERIFY(lostAgain > lost);
        // The user typed in is the same, but after the cancel it counts as a new one: the second
        // sending's first post carries a different key from the first sending's.
        QVERIFY(keyOf(lost) != keyOf(0));

        f.server.on("POST", usersPath, FakeReply::json(201, {{"id", "u-9"}}));
        // This time the refilled form is sent, so the draft and its key are used once more, now
        // with success.
        DialogAnswerer::answerNext(refilled(true));
        add->click();
        QTRY_COMPARE(f.barText(), "Asha added");
        const int all = f.server.countOf("POST", usersPath);
        QVERIFY(all > lostAgain);
        // Covers the second sending and the repeat. With, say, 2 posts lost at first, 4 after the
        // second sending and 5 in all, posts 2, 3 and 4 must share one key.
        for (int post = lost; post < all; ++post)
            QCOMPARE(keyOf(post), keyOf(lost));
        // The list is read at the start and once after the success; the failed sendings did not
        // reload it.
        QTRY_COMPARE(f.sent(usersPath).size(), 2);
    }

    void userEditSendsTheRolesAgainEvenWhenTheyFailedToLoad()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        const Json asha = {{"id", "u-1"}, {"username", "asha"}, {"display_name", "Asha"}, {"phone", "+91 98"},
                           {"status", "ACTIVE"}};
        f.server.on("GET", usersPath, FakeReply::ok({{"users", {asha}}, {"total", 1}}));
        Json detail = asha;
        // The roles come with the single user and not with the list. Their order is unsorted on
        // purpose, since it must be sent back as it was read.
        detail["role_ids"] = {"role-b", "role-a"};
        f.server.on("GET", usersPath + "/u-1", FakeReply::ok(detail));
        f.server.on("GET", acmePath + "/roles", FakeReply::closeConnection());
        f.server.on("PUT", usersPath + "/u-1", FakeReply::ok(Json::object()));
        f.server.on("PUT", usersPath + "/u-1/roles", FakeReply::ok(Json::object()));
        auto* tab = f.open<TenantUsersTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(tab->findChild<QWidget*>("platform_user_item_u-1"));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            // An existing user's password is not edited here and the username cannot be changed,
            // so the form has no password field and locks the name.
            QVERIFY(!dialog.findChild<QLineEdit*>("platform_user_password_field"));
            QVERIFY(dialog.findChild<QLineEdit*>("platform_user_username_field")->isReadOnly());
            QTRY_VERIFY(dialog.findChild<QLabel*>("platform_user_roles_error_text")->isVisible());
            // A cleared phone is left out of the update, so the body below holds the display name
            // alone.
            dialog.findChild<QLineEdit*>("platform_user_phone_field")->clear();
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_user_form_submit"), Qt::LeftButton);
        });
        auto* menu = child<QToolButton>(tab, "platform_user_menu_u-1")->menu();
        menu->actions().at(0)->trigger();
        QTRY_COMPARE(f.barText(), "User updated");
        QCOMPARE(f.server.requestsTo("PUT", usersPath + "/u-1").first().body, QByteArray(R"({"display_name":"Asha"})"));
        // With the list of roles missing, the form cannot show the user's roles. It must send back
        // the ids it read, or saving a name would strip them.
        QCOMPARE(f.server.requestsTo("PUT", usersPath + "/u-1/roles").first().body,
                 QByteArray(R"({"role_ids":["role-b","role-a"]})"));
    }

    // The profile change stood when the roles were refused: the list shows it, then the refusal.
    void aRefusedRolesChangeStillShowsTheProfileChange()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        const Json asha = {{"id", "u-1"}, {"username", "asha"}, {"display_name", "Asha"}, {"status", "ACTIVE"}};
        Json renamed = asha;
        renamed["display_name"] = "Asha Devi";
        // The first read gives the old name and later ones the new, so the name in the list tells
        // whether it was read again.
        f.server.once("GET", usersPath, FakeReply::ok({{"users", {asha}}, {"total", 1}}));
        f.server.on("GET", usersPath, FakeReply::ok({{"users", {renamed}}, {"total", 1}}));
        Json detail = asha;
        detail["role_ids"] = {"role-a"};
        f.server.on("GET", usersPath + "/u-1", FakeReply::ok(detail));
        f.server.on("GET", acmePath + "/roles", FakeReply::ok({{"roles", Json::array()}}));
        // The profile and the roles are two separate requests. The first succeeds and the second
        // is refused, which leaves the update half done.
        f.server.on("PUT", usersPath + "/u-1", FakeReply::ok(Json::object()));
        f.server.on("PUT", usersPath + "/u-1/roles", FakeReply::error(422, "VALIDATION_ERROR", "Role not allowed"));
        auto* tab = f.open<TenantUsersTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(tab->findChild<QWidget*>("platform_user_item_u-1"));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("platform_user_display_name_field");
            QTRY_VERIFY(name);
            name->setText("Asha Devi");
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_user_form_submit"), Qt::LeftButton);
        });
        child<QToolButton>(tab, "platform_user_menu_u-1")->menu()->actions().at(0)->trigger();
        QTRY_COMPARE(f.barText(), "Role not allowed");
        // Not polled: by the time the refusal is shown, the second read must already have been
        // sent.
        QCOMPARE(f.server.countOf("GET", usersPath), 2);
        QTRY_COMPARE(tab->users().front().displayName, "Asha Devi");
    }

    // Left while the profile change's reply is held, the tab is gone when it comes: the roles
    // still go out, and nothing is shown or read again for the closed tab.
    void aTabClosedDuringAHeldProfileUpdateTouchesNothingOfIt()
    {
        ConsoleFixture f;
        const QString usersPath = acmePath + "/users";
        const Json asha = {{"id", "u-1"}, {"username", "asha"}, {"display_name", "Asha"}, {"status", "ACTIVE"}};
        f.server.on("GET", usersPath, FakeReply::ok({{"users", {asha}}, {"total", 1}}));
        Json detail = asha;
        detail["role_ids"] = {"role-a"};
        f.server.on("GET", usersPath + "/u-1", FakeReply::ok(detail));
        f.server.on("GET", acmePath + "/roles", FakeReply::ok({{"roles", Json::array()}}));
        FakeReply held = FakeReply::ok(Json::object());
        // Keeps the profile update unanswered, so the tab can be closed between the first request
        // and the roles request that follows it.
        held.hold = true;
        f.server.on("PUT", usersPath + "/u-1", held);
        f.server.on("PUT", usersPath + "/u-1/roles", FakeReply::ok(Json::object()));
        f.server.on("GET", tenantsPath + "/t-2/users", FakeReply::ok({{"users", Json::array()}, {"total", 0}}));
        // A QPointer, because the test waits for this tab to be deleted.
        QPointer<TenantUsersTab> tab = f.open<TenantUsersTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(tab->findChild<QWidget*>("platform_user_item_u-1"));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_user_form_submit"), Qt::LeftButton);
        });
        child<QToolButton>(tab, "platform_user_menu_u-1")->menu()->actions().at(0)->trigger();
        QTRY_COMPARE(f.server.heldCount(), 1);

        // Opening another tenant's tab takes the place of the first one, which is deleted while
        // its update is still running.
        f.open<TenantUsersTab>(QStringLiteral("t-2"));
        QTRY_VERIFY(!tab);
        f.server.releaseHeld();
        // Someone who leaves early must not end up with half an update, so the roles are sent even
        // with the tab gone.
        QTRY_COMPARE(f.server.countOf("PUT", usersPath + "/u-1/roles"), 1);
        // The one read is the first load. The other tab reads a different path, so it does not
        // disturb this count.
        QCOMPARE(countAfterDelays(f.server, "GET", usersPath), 1);
        QCOMPARE(f.barText(), QString());
    }

    void revokeWithAReasonOfSpacesSendsAnEmptyBody()
    {
        ConsoleFixture f;
        const QString devicesPath = acmePath + "/devices";
        // One device can still be revoked and has never been seen; the other is already revoked
        // and has a last-seen time.
        f.server.on("GET", devicesPath,
                    FakeReply::ok({{"devices",
                                    {{{"id", "d-1"}, {"display_name", "Till 1"}, {"platform", "OTHER"}, {"status", "PENDING"},
                                      {"last_seen_at", nullptr}, {"device_uuid", "u"}, {"security_state", "OK"},
                                      {"registered_at", "2025-03-03T10:35:00Z"}},
                                     {{"id", "d-2"}, {"display_name", "Old"}, {"platform", "OTHER"}, {"status", "REVOKED"},
                                      {"last_seen_at", "2025-03-03T10:35:00Z"}, {"device_uuid", "v"},
                                      {"security_state", "OK"}, {"registered_at", "2025-03-03T10:35:00Z"}}}},
                                   {"total", 2}}));
        // The first try meets no answer it can use: the one asked again goes under its key.
        f.server.once("POST", devicesPath + "/d-1/revoke", FakeReply::error(503, "UNAVAILABLE", "Try again shortly"));
        f.server.on("POST", devicesPath + "/d-1/revoke", FakeReply::ok(Json::object()));
        auto* tab = f.open<TenantDevicesTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(tab->findChild<QWidget*>("platform_device_item_d-1"));
        // A revoked device offers no revoke button.
        QVERIFY(!tab->findChild<QWidget*>("platform_revoke_device_d-2"));
        // 10:35 UTC is 16:05 in the test zone, shown as 4:05 PM.
        QCOMPARE(text(child(tab, "platform_device_item_d-2"), "platform_device_line"),
                 "OTHER · Last seen 03 Mar 2025, 4:05 PM");
        QVERIFY(child(child(tab, "platform_device_item_d-2"), "platform_device_status")->styleSheet().contains("#e11d48"));
        // The same steps run twice: the first press meets the 503 and shows its message, the
        // second succeeds.
        for (const char* expected : {"Try again shortly", "Till 1 has been revoked"}) {
            DialogAnswerer::answerNext([](QDialog& dialog) {
                QTest::keyClicks(dialog.findChild<QLineEdit*>("platform_revoke_reason_field"), "   ");
                QTest::mouseClick(dialog.findChild<QPushButton*>("platform_revoke_confirm_button"), Qt::LeftButton);
            });
            click(tab, "platform_revoke_device_d-1");
            QTRY_COMPARE(f.barText(), expected);
        }
        const QList<RecordedRequest> revokes = f.server.requestsTo("POST", devicesPath + "/d-1/revoke");
        // One request for each press: the client does not repeat this 503 by itself, so the second
        // request is the person's own.
        QCOMPARE(revokes.size(), 2);
        // A reason made of spaces counts as none, and the key is left out instead of being sent
        // blank.
        QCOMPARE(revokes.first().body, QByteArray("{}"));
        QVERIFY(!revokes.first().header("Idempotency-Key").isEmpty());
        // Asking again to revoke the same device with the same reason is the same request, so the
        // server may treat it as a repeat.
        QCOMPARE(revokes.last().header("Idempotency-Key"), revokes.first().header("Idempotency-Key"));
        // The devices are read at the start and after the success; the failed try does not reload
        // them.
        QTRY_COMPARE(f.sent(devicesPath).size(), 2);
    }

    void pairingCountdownFollowsTheClock()
    {
        ConsoleFixture f;
        const QString codesPath = acmePath + "/devices/pairing-codes";
        // The seconds matter: 14:30:55 plus 65 seconds is exactly 14:32:00, giving "1:05" left and
        // an end at 14:32.
        const QDateTime now(QDate(2025, 3, 1), QTime(14, 30, 55), Qt::LocalTime);
        Clock::setForTests(now);
        f.server.on("POST", codesPath,
                    FakeReply::json(201, {{"code", "7K89M"}, {"expires_at", now.addSecs(65).toUTC().toString(Qt::ISODate).toStdString()}}));
        auto* dialog = new PairingCodeDialog((*f.services)->platformApiClient(), QStringLiteral("t-1"), &f.window.window());
        dialog->open();
        QTRY_COMPARE(text(dialog, "platform_pairing_code_text"), "7K89M");
        QCOMPARE(text(dialog, "platform_pairing_code_expiry"), "Expires in 1:05 (at 14:32)");
        QVERIFY(!child(dialog, "platform_pairing_code_regenerate")->isVisible());
        QVERIFY(dialog->countdownRunning());
        // One second past the end. The dialog is not told of the jump; its next tick has to notice
        // it by reading the clock again.
        Clock::setForTests(now.addSecs(66));
        QTRY_COMPARE(text(dialog, "platform_pairing_code_expiry"), "Expired — generate a new code");
        // Once expired there is nothing left to count, so the timer must stop, and the button for
        // a new code takes over.
        QVERIFY(!dialog->countdownRunning());
        QVERIFY(child(dialog, "platform_pairing_code_regenerate")->isVisible());
        QVERIFY(!f.server.requestsTo("POST", codesPath).first().header("Idempotency-Key").isEmpty());
        delete dialog;
    }

    void pairingCodeExpiredOnArrivalAndUnreadableKeepsTheCode()
    {
        ConsoleFixture f;
        const QString codesPath = acmePath + "/devices/pairing-codes";
        const QDateTime now(QDate(2025, 3, 1), QTime(14, 30), Qt::LocalTime);
        Clock::setForTests(now);
        // 08:00 UTC is 13:30 in the test zone, an hour before the fixed time, so this code has
        // expired on arrival.
        f.server.once("POST", codesPath, FakeReply::json(201, {{"code", "OLD42"}, {"expires_at", "2025-03-01T08:00:00Z"}}));
        // A good code with an expiry that is no date: the reply as a whole is unreadable, so its
        // code must not be shown either.
        f.server.on("POST", codesPath, FakeReply::json(201, {{"code", "NEW11"}, {"expires_at", "soon"}}));
        auto* dialog = new PairingCodeDialog((*f.services)->platformApiClient(), QStringLiteral("t-1"), &f.window.window());
        dialog->open();
        QTRY_COMPARE(text(dialog, "platform_pairing_code_expiry"), "Expired — generate a new code");
        click(dialog, "platform_pairing_code_regenerate");
        QTRY_COMPARE(f.server.countOf("POST", codesPath), 2);
        // The request being counted does not mean that its reply has been handled; the dialog must
        // be idle before the code is compared.
        QTRY_VERIFY(!dialog->isBusy());
        // A failed renewal leaves the previous code on view instead of an empty field.
        QCOMPARE(text(dialog, "platform_pairing_code_text"), "OLD42");
        delete dialog;
    }

    void pairingDialogClosedDuringTheRequestReloadsTheDevices()
    {
        ConsoleFixture f;
        const QString devicesPath = acmePath + "/devices";
        f.server.on("GET", devicesPath, FakeReply::ok({{"devices", Json::array()}, {"total", 0}}));
        FakeReply held = FakeReply::json(201, {{"code", "LATE1"}, {"expires_at", "2030-01-01T00:00:00Z"}});
        // The reply is held so that the dialog can be closed before its code arrives.
        held.hold = true;
        f.server.on("POST", devicesPath + "/pairing-codes", held);
        auto* tab = f.open<TenantDevicesTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(child(tab, "platform_device_results_empty")->isVisible());
        DialogAnswerer::answerNext([](QDialog& dialog) {
            // Waits until the request is running, so the close really falls in the middle of it.
            // The cast relies on the next dialog opened being the pairing dialog.
            QTRY_VERIFY(static_cast<PairingCodeDialog&>(dialog).isBusy());
            QTest::mouseClick(dialog.findChild<QPushButton*>("platform_pairing_code_close"), Qt::LeftButton);
        });
        click(tab, "platform_generate_pairing_code_fab");
        // The server may have made a code although the dialog never showed it, so closing reloads
        // the devices even without a result.
        QTRY_COMPARE(f.sent(devicesPath).size(), 2);
        f.server.releaseHeld();
        // Time for the late reply to come in; it must neither bring the dialog back nor reach the
        // closed one.
        QTest::qWait(100);
        QVERIFY(!tab->findChild<PairingCodeDialog*>());
    }
};

QTEST_MAIN(TenantScreensTest)
#include "test_tenant_screens.moc"
