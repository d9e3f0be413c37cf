/*
 * Checks the tenant billing tab from the outside: a ConsoleFixture stands in for the server, the
 * tab is opened on tenant t-1, and the tests compare what the widgets show and which requests went
 * out. The helpers at the top build the JSON replies and fill in the payment dialog, and the tests
 * change single fields where a case needs it. Order matters throughout: a reply is registered
 * before the step that asks for it, and a dialog's answer is queued with answerNext before the
 * click that opens the dialog. Steps that depend on a reply are waited for with the QTRY macros.
 * The process time zone is set once for all tests, while the clock and any queued dialog answers
 * are reset after each one.
 */
#include "console_fixture.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/form_dialog.h"
#include "core/widgets/failure_box.h"
#include "features/platform/tenant_billing_tab.h"
#include "quiet_wait.h"
#include "widget_keys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <ctime>

using namespace trovel;
using namespace trovel::test;

namespace {

// The next two paths are built from this one during start-up, so it has to stay above them:
// objects in one source file are initialised in order of declaration.
const QString subscriptionPath = QStringLiteral("/api/v1/platform/tenants/t-1/subscription");
const QString paymentsPath = subscriptionPath + "/payments";
const QString planPath = subscriptionPath + "/plan";
const QString plansPath = QStringLiteral("/api/v1/platform/plans");

// Only the plan id and status vary; plan_code and plan_name stay "BASIC" and "Basic" whatever id
// is passed. The period bounds are midnight UTC, which is what makes the date checks sensitive to
// the time zone.
Json subscriptionJson(const std::string& planId = "plan-basic", const std::string& status = "ACTIVE")
{
    return {{"id", "sub-1"},
            {"tenant_id", "t-1"},
            {"plan_id", planId},
            {"plan_code", "BASIC"},
            {"plan_name", "Basic"},
            {"plan_price", "999"},
            {"status", status},
            {"current_period_start", "2025-06-01T00:00:00Z"},
            {"current_period_end", "2025-07-01T00:00:00Z"},
            {"grace_period_days_override", nullptr},
            {"effective_grace_period_days", 7},
            {"past_due_since", nullptr}};
}

// The amount is a string, which is the form the tab accepts. paid_at is 02:00 UTC on 1 June, which
// is 22:00 on 31 May in New York, so the payment's local day differs from its UTC day.
Json paymentJson(int number)
{
    return {{"id", "pay-" + std::to_string(number)},
            {"amount", "999.5"},
            {"period_start", "2025-06-01T00:00:00Z"},
            {"period_end", "2025-07-01T00:00:00Z"},
            {"method", "UPI"},
            {"paid_at", "2025-06-01T02:00:00Z"},
            {"reference", nullptr},
            {"notes", nullptr}};
}

// The page of a history of total payments from offset.
Json pageJson(int offset, int total)
{
    // An explicit array keeps an empty history as [] in the reply; a default Json would be written
    // as null.
    Json payments = Json::array();
    // Offsets count from 0 and payment ids from 1: offset 40 of 45 runs i from 40 to 44 and yields
    // pay-41 to pay-45. With total 0 the loop adds nothing.
    for (int i = offset; i < std::min(total, offset + 20); ++i)
        payments.push_back(paymentJson(i + 1));
    return {{"payments", payments}, {"total", total}};
}

// The name doubles as the code, and the price is a string, so a test can see how "2499.50" is
// displayed.
Json planJson(const std::string& id, const std::string& name, const std::string& price, bool active)
{
    return {{"id", id},       {"code", name},     {"name", name},    {"price", price},
            {"currency_code", "INR"}, {"billing_period", "MONTHLY"}, {"grace_period_days", 7}, {"active", active}};
}

Json plansJson(std::initializer_list<Json> plans)
{
    // Starts as an array for the same reason as in pageJson: a catalogue without plans must still
    // be a list.
    Json list = Json::array();
    for (const Json& plan : plans)
        list.push_back(plan);
    return {{"plans", list}};
}

// Empty while no pager is shown.
QString pagerText(TenantBillingTab* tab)
{
    // The pager can be missing for a moment while a page is being replaced. Returning an empty
    // string then lets a QTRY_COMPARE go on polling instead of following a null pointer.
    auto* pager = tab->findChild<QLabel*>("tenant_billing_history_summary");
    return pager ? pager->text() : QString();
}

// Fills the payment dialog with amount and reference and presses "Record"; a form that stays
// open is cancelled, the message under its amount kept in refusedWith.
void recordNext(QString amount, QString reference = {}, QString* refusedWith = nullptr)
{
    // The lambda runs after recordNext has returned, so it captures by value. The pointer
    // refusedWith is copied too, and the string it points to must therefore outlive the dialog.
    DialogAnswerer::answerNext([=](QDialog& dialog) {
        auto* amountField = dialog.findChild<QLineEdit*>("billing_payment_amount_field");
        // The dialog may open filled from an earlier draft; without clearing it, the typed
        // characters would be added to the old amount.
        amountField->clear();
        QTest::keyClicks(amountField, amount);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("billing_payment_reference_field"), reference);
        QTest::mouseClick(dialog.findChild<QPushButton*>("billing_payment_submit"), Qt::LeftButton);
        // The cast is unchecked, so the next dialog to open has to be a FormDialog.
        auto& form = static_cast<FormDialog&>(dialog);
        // An accepted form has closed by now. One that is still visible refused the input and has
        // to be cancelled, or it would stay open after this answer.
        if (form.isVisible()) {
            auto* message = dialog.findChild<QLabel*>("billing_payment_amount_message");
            // isVisibleTo asks whether the message would show inside the dialog, so a hidden
            // message is not mistaken for a refusal.
            if (refusedWith && message->isVisibleTo(&dialog)) {
                *refusedWith = message->text();
                // Under the amount, above the method.
                const auto top = [&dialog](const QString& key) {
                    // mapTo turns each position into dialog coordinates, so widgets with different
                    // parents can be compared.
                    return dialog.findChild<QWidget*>(key)->mapTo(&dialog, QPoint()).y();
                };
                // Polled because the layout may move the fields only after the message has
                // appeared.
                QTRY_VERIFY(top("billing_payment_amount_field") < top("billing_payment_amount_message") &&
                            top("billing_payment_amount_message") < top("billing_payment_method_field"));
            }
            QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        }
    });
}

}  // namespace

// QTest runs each private slot as a test, apart from the reserved names: initTestCase runs once at
// the start, cleanup after every test and every data row, and a _data slot supplies the rows for
// the slot it is named after.
class TenantBillingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // West of UTC, where a period starting at midnight UTC would read as the day before.
        qputenv("TZ", "America/New_York");
        // Makes the C library read the changed TZ now instead of keeping a zone it may have loaded
        // earlier.
        tzset();
        AppTheme::lightTheme().apply(*qApp);
    }

    // Runs after a failed test as well, so a fixed clock or an unused dialog answer cannot leak
    // into the next one.
    void cleanup()
    {
        Clock::reset();
        clearDialogAnswers();
    }

    void noSubscriptionAsksNoHistoryAndAssignsTheFirstActivePlan()
    {
        ConsoleFixture f;
        // A 404 here means that the tenant has no subscription yet: the tab answers it with the
        // assign button, where the 403 in
        // failedLoadsShowTheirMessageAndRetryOnlyForAnUnreadableReply brings up an error.
        f.server.on("GET", subscriptionPath, FakeReply::error(404, "NOT_FOUND", "No subscription"));
        f.server.on("GET", plansPath,
                    FakeReply::ok(plansJson({planJson("plan-old", "Old", "10", false),
                                             planJson("plan-basic", "Basic", "999", true),
                                             planJson("plan-pro", "Pro", "2499.50", true)})));
        f.server.on("PUT", planPath, FakeReply::ok(Json::object()));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        QVERIFY(child(tab, "tenant_billing_assign_plan_button")->isVisible());
        QCOMPARE(countAfterDelays(f.server, "GET", paymentsPath), 0);

        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* plan = dialog.findChild<QComboBox*>("billing_plan_dialog_plan_field");
            // Three plans are served, but the inactive "Old" is left out, so "Basic" comes first
            // and is preselected.
            QCOMPARE(plan->count(), 2);
            QCOMPARE(plan->currentText(), "Basic (999)");
            // The price "2499.50" is shown without its trailing zero.
            QCOMPARE(plan->itemText(1), "Pro (2499.5)");
            QCOMPARE(dialog.findChild<QPushButton*>("billing_plan_dialog_period_start_field")->text(),
                     "Starting today");
            QTest::mouseClick(dialog.findChild<QPushButton*>("billing_plan_dialog_submit"), Qt::LeftButton);
        });
        click(tab, "tenant_billing_assign_plan_button");
        QTRY_COMPARE(f.server.countOf("PUT", planPath), 1);
        // With the start left at "Starting today" the body has no period_start at all, rather than
        // today's date.
        QCOMPARE(f.server.requestsTo("PUT", planPath).first().body, QByteArray(R"({"plan_id":"plan-basic"})"));
        QTRY_COMPARE(f.barText(), "Plan updated");
    }

    void catalogueWithNothingSelectableOffersNoSave()
    {
        ConsoleFixture f;
        f.server.on("GET", subscriptionPath, FakeReply::error(404, "NOT_FOUND", "No subscription"));
        f.server.on("GET", plansPath, FakeReply::ok(plansJson({planJson("plan-old", "Old", "10", false)})));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        // The checks in the lambda prove nothing if the dialog never opens. The flag is set before
        // them and waited for after the click, so a missing dialog fails the test.
        bool answered = false;
        DialogAnswerer::answerNext([&answered](QDialog& dialog) {
            answered = true;
            // The combo box is not created at all in this case; a label takes its place and the
            // submit button is disabled, which leaves cancelling as the way out.
            QVERIFY(!dialog.findChild<QComboBox*>("billing_plan_dialog_plan_field"));
            QCOMPARE(dialog.findChild<QLabel*>("billing_plan_dialog_no_plans")->text(),
                     "No plans available. Create one in the Plans catalogue first.");
            QVERIFY(!dialog.findChild<QPushButton*>("billing_plan_dialog_submit")->isEnabled());
            QTest::mouseClick(static_cast<FormDialog&>(dialog).cancelButton(), Qt::LeftButton);
        });
        click(tab, "tenant_billing_assign_plan_button");
        QTRY_VERIFY(answered);
        QCOMPARE(countAfterDelays(f.server, "PUT", planPath), 0);
    }

    void currentPlanIsChosenEvenWhenInactiveOrUnknown_data()
    {
        QTest::addColumn<QString>("currentPlan");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("chosen");
        // Two active plans plus the inactive current one make 3 entries, with the current one
        // chosen.
        QTest::newRow("inactive current plan kept") << "plan-old" << 3 << "Old (10)";
        // An id that the catalogue lacks adds no entry: the 2 active plans remain and the choice
        // falls back to the first.
        QTest::newRow("unknown current plan") << "plan-gone" << 2 << "Basic (999)";
    }
    void currentPlanIsChosenEvenWhenInactiveOrUnknown()
    {
        QFETCH(QString, currentPlan);
        QFETCH(int, entries);
        QFETCH(QString, chosen);
        ConsoleFixture f;
        // The plan name in this reply stays "Basic" in both rows, so "Old (10)" can only come from
        // matching the plan id against the catalogue.
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson(currentPlan.toStdString())));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 0)));
        f.server.on("GET", plansPath,
                    FakeReply::ok(plansJson({planJson("plan-basic", "Basic", "999", true),
                                             planJson("plan-old", "Old", "10", false),
                                             planJson("plan-pro", "Pro", "2499.50", true)})));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        // The dialog's values are carried out and compared after it closes. A failed QCOMPARE
        // returns from the function it stands in, so inside the lambda it would skip the cancel
        // click.
        int shownEntries = 0;
        QString shownChoice;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            auto* plan = dialog.findChild<QComboBox*>("billing_plan_dialog_plan_field");
            shownEntries = plan->count();
            shownChoice = plan->currentText();
            QTest::mouseClick(static_cast<FormDialog&>(dialog).cancelButton(), Qt::LeftButton);
        });
        click(tab, "tenant_billing_change_plan_button");
        QTRY_COMPARE(shownChoice, chosen);
        QCOMPARE(shownEntries, entries);
    }

    void pickedStartIsSentAsItsDateAndThePlanChangeReturnsToPageOne()
    {
        ConsoleFixture f;
        // Pins today to 1 June 2025, from which the picker takes its preselected date and its
        // range of one year either way.
        Clock::setForTests(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson()));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 45)));
        f.server.on("GET", plansPath, FakeReply::ok(plansJson({planJson("plan-basic", "Basic", "999", true),
                                                               planJson("plan-pro", "Pro", "2499.50", true)})));
        f.server.on("PUT", planPath, FakeReply::ok(Json::object()));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        // A registered reply is the same whatever offset is asked for, so the matching page has to
        // be put in place before each click.
        for (int offset : {20, 40}) {
            f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(offset, 45)));
            click(tab, "tenant_billing_history_next");
            QTRY_COMPARE(pagerText(tab), offset == 20 ? "21-40 of 45" : "41-45 of 45");
        }
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 45)));
        // Taken before the dialog opens, as the base for telling the reload after the plan change
        // from the pages already read.
        const int pagesRead = f.server.countOf("GET", paymentsPath);
        DialogAnswerer::answerNext([](QDialog& dialog) {
            dialog.findChild<QComboBox*>("billing_plan_dialog_plan_field")->setCurrentIndex(1);
            // The picker opens while the plan dialog is still being answered, so its answer is
            // queued from inside the outer one, before the click on the start field.
            DialogAnswerer::answerNext([](QDialog& picker) {
                auto* calendar = picker.findChild<QCalendarWidget*>("date_picker_calendar");
                QCOMPARE(calendar->selectedDate(), QDate(2025, 6, 1));
                QCOMPARE(calendar->minimumDate(), QDate(2024, 6, 1));
                QCOMPARE(calendar->maximumDate(), QDate(2026, 6, 1));
                calendar->setSelectedDate(QDate(2025, 6, 5));
                QTest::mouseClick(picker.findChild<QPushButton*>("date_picker_ok"), Qt::LeftButton);
            });
            auto* start = dialog.findChild<QPushButton*>("billing_plan_dialog_period_start_field");
            QTest::mouseClick(start, Qt::LeftButton);
            // Waits until the picked date has reached the form, so the submit below cannot send
            // the old start.
            QTRY_COMPARE(start->text(), "Starts 2025-06-05");
            QTest::mouseClick(dialog.findChild<QPushButton*>("billing_plan_dialog_submit"), Qt::LeftButton);
        });
        click(tab, "tenant_billing_change_plan_button");
        QTRY_COMPARE(f.server.countOf("PUT", planPath), 1);
        // The date goes out as a plain day without time or zone. The body is compared byte for
        // byte, so the order of the keys counts too.
        QCOMPARE(f.server.requestsTo("PUT", planPath).first().body,
                 QByteArray(R"({"plan_id":"plan-pro","period_start":"2025-06-05"})"));
        // The reload the plan change starts, not the page read before it.
        QTRY_COMPARE(f.server.countOf("GET", paymentsPath), pagesRead + 1);
        // The tab stood at offset 40, so offset=0 shows that the plan change moved it back.
        QCOMPARE(f.server.requestsTo("GET", paymentsPath).last().query, "limit=20&offset=0");
        QTRY_COMPARE(pagerText(tab), "1-20 of 45");
        QCOMPARE(tab->historyOffset(), 0);
    }

    void pagerShowsOnlyAboveTwentyAndAFailedPageStaysAskedFor()
    {
        ConsoleFixture f;
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson()));
        // Exactly 20 payments still fit on one page: the last row, pay-20, is there and no pager
        // is.
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 20)));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        QVERIFY(!tab->findChild<QLabel*>("tenant_billing_history_summary"));
        QVERIFY(tab->findChild<QWidget*>("tenant_billing_payment_item_pay-20"));

        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 45)));
        QTest::keyClick(tab, Qt::Key_F5);
        QTRY_COMPARE(pagerText(tab), "1-20 of 45");
        QVERIFY(!child(tab, "tenant_billing_history_prev")->isEnabled());

        // The page that failed stays asked for, over the rows still shown.
        f.server.on("GET", paymentsPath, FakeReply::error(503, "UNAVAILABLE", "Try again later"));
        click(tab, "tenant_billing_history_next");
        QTRY_COMPARE(f.barText(), "Try again later");
        // The offset moves when the page is asked for, not when it arrives, so pager and offset
        // already say 20 while the rows, pay-1 among them, are still those of the first page.
        QCOMPARE(tab->historyOffset(), 20);
        QCOMPARE(pagerText(tab), "21-40 of 45");
        QVERIFY(child(tab, "tenant_billing_history_prev")->isEnabled());
        QVERIFY(tab->findChild<QWidget*>("tenant_billing_payment_item_pay-1"));

        // The bar's Retry asks for it again, and so does a refresh.
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(20, 45)));
        const MessageBar* bar = f.window.messages().current();
        QCOMPARE(bar->actionLabel, "Retry");
        // Calls the action behind the Retry button directly; it must ask for offset 20 again, not
        // for the first page.
        bar->action();
        QTRY_VERIFY(tab->findChild<QWidget*>("tenant_billing_payment_item_pay-21"));
        QCOMPARE(f.server.requestsTo("GET", paymentsPath).last().query, "limit=20&offset=20");
        QTest::keyClick(tab, Qt::Key_F5);
        QTRY_VERIFY(!tab->isLoading());
        QCOMPARE(f.server.requestsTo("GET", paymentsPath).last().query, "limit=20&offset=20");
    }

    // The pager is built again with every page: the focus stays on the button pressed, or on
    // the other one once the pressed one is disabled.
    void pagerKeepsTheKeyboardFocus()
    {
        ConsoleFixture f;
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson()));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 45)));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        // Qt reports a focus widget only while one of the application's windows is active.
        f.window.window().activateWindow();
        for (int offset : {20, 40}) {
            f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(offset, 45)));
            // Looked up anew in each round, because the button of the previous round went away
            // with its pager.
            auto* next = child(tab, "tenant_billing_history_next");
            next->setFocus();
            QTest::keyClick(next, Qt::Key_Space);
            QTRY_COMPARE(pagerText(tab), offset == 20 ? "21-40 of 45" : "41-45 of 45");
            // After offset 20 there is a further page and "next" keeps the focus. Offset 40 shows
            // 41-45 of 45, the last page, so "next" is disabled and "prev" takes it.
            const QString focused = offset == 20 ? "tenant_billing_history_next" : "tenant_billing_history_prev";
            // The focus may be nowhere while the pager is rebuilt; the empty name lets the polling
            // go on.
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
        }
    }

    void aSlowOlderPageIsNotShownOverANewerOne()
    {
        ConsoleFixture f;
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson()));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 45)));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        FakeReply slow = FakeReply::ok(pageJson(20, 45));
        slow.hold = true;
        // One-off replies are used up in the order registered: the first click, for offset 20,
        // gets the held reply and the second, for offset 40, the immediate one.
        f.server.once("GET", paymentsPath, slow);
        f.server.once("GET", paymentsPath, FakeReply::ok(pageJson(40, 45)));
        click(tab, "tenant_billing_history_next");
        // Waits until the first request has reached the server; otherwise the second click might
        // draw the held reply.
        QTRY_COMPARE(f.server.heldCount(), 1);
        click(tab, "tenant_billing_history_next");
        QTRY_COMPARE(pagerText(tab), "41-45 of 45");
        QVERIFY(!child(tab, "tenant_billing_history_next")->isEnabled());
        f.server.releaseHeld();
        // The expected result is that nothing changes, so there is no condition to poll for; the
        // pause gives the late reply time to arrive and be dropped.
        QTest::qWait(100);
        QCOMPARE(pagerText(tab), "41-45 of 45");
        QVERIFY(tab->findChild<QWidget*>("tenant_billing_payment_item_pay-45"));
    }

    void cardShowsPeriodDatesAsWrittenAndMomentsLocally()
    {
        ConsoleFixture f;
        Json subscription = subscriptionJson("plan-basic", "PAST_DUE");
        // 01:00 UTC on 3 June is 21:00 on 2 June in New York, hence the "02 Jun 2025" expected
        // below.
        subscription["past_due_since"] = "2025-06-03T01:00:00Z";
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscription));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 1)));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        // The bounds are midnight UTC and would read 31 May and 30 June if converted to local
        // time; a billing period keeps the days as written.
        QCOMPARE(text(tab, "tenant_billing_period"), "01 Jun 2025 – 01 Jul 2025");
        QCOMPARE(text(tab, "tenant_billing_past_due"), "02 Jun 2025");
        QCOMPARE(text(tab, "tenant_billing_plan_price"), "BASIC · 999/period");
        // The override is null in the reply, so the 7 comes from effective_grace_period_days.
        QCOMPARE(text(tab, "tenant_billing_grace"), "7 days");
        auto* badge = child<QLabel>(tab, "tenant_billing_status_badge");
        QCOMPARE(badge->accessibleName(), "PAST_DUE");
        // name() gives lower-case "#d97706", so the style sheet has to spell the colour that way.
        QVERIFY(badge->styleSheet().contains(QColor(0xD97706).name()));
        // The labels inside a row carry the same object names for every payment, so they are
        // looked up within the row and not in the whole tab.
        QWidget* row = child(tab, "tenant_billing_payment_item_pay-1");
        QCOMPARE(text(row, "tenant_billing_payment_date"), "31 May 2025");
        QCOMPARE(text(row, "tenant_billing_payment_period"), "01 Jun 2025 – 01 Jul 2025");
        QCOMPARE(text(row, "tenant_billing_payment_amount"), "999.5");
    }

    void failedLoadsShowTheirMessageAndRetryOnlyForAnUnreadableReply()
    {
        ConsoleFixture f;
        f.server.on("GET", subscriptionPath, FakeReply::error(403, "FORBIDDEN", "Server trouble"));
        auto* refused = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!refused->isLoading());
        QCOMPARE(text(refused, "tenant_billing_error_text"), "Server trouble");
        QVERIFY(!child(refused, "tenant_billing_error_retry")->isVisible());

        Json page = pageJson(0, 1);
        // Still valid JSON, but the amount is now a number where a string is expected, so the
        // reply arrives and cannot be read.
        page["payments"][0]["amount"] = 999.5;
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson()));
        // The one-off reply is served before the standing one: the first load gets the unreadable
        // page and the retry the good one.
        f.server.once("GET", paymentsPath, FakeReply::ok(page));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 1)));
        auto* unreadable = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!unreadable->isLoading());
        auto* failure = child<FailureBox>(unreadable, "tenant_billing_error");
        QVERIFY(failure->retryButton()->isVisible());
        // The message names the field that could not be read.
        QVERIFY(failure->message().contains("amount"));
        QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(unreadable->findChild<QWidget*>("tenant_billing_payment_item_pay-1"));
    }

    void paymentAmountsAreCheckedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << "" << "Required";
        // Blanks are trimmed before the check, so spaces count as empty and not as an invalid
        // number.
        QTest::newRow("spaces only") << "   " << "Required";
        QTest::newRow("zero") << "0" << "Enter a valid amount";
        QTest::newRow("negative") << "-5" << "Enter a valid amount";
        // The whole text has to be a number; a leading "12" is not enough.
        QTest::newRow("not a number") << "12abc" << "Enter a valid amount";
    }
    void paymentAmountsAreCheckedBeforeAnythingIsSent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        ConsoleFixture f;
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson()));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 0)));
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        QString refusedWith;
        recordNext(typed, {}, &refusedWith);
        click(tab, "tenant_billing_record_payment_button");
        QTRY_COMPARE(refusedWith, refusal);
        QCOMPARE(countAfterDelays(f.server, "POST", paymentsPath), 0);
    }

    void aLostPaymentIsRetriedUnderItsKeyAndAnotherPaymentGetsItsOwn()
    {
        ConsoleFixture f;
        f.server.on("GET", subscriptionPath, FakeReply::ok(subscriptionJson()));
        f.server.on("GET", paymentsPath, FakeReply::ok(pageJson(0, 0)));
        // The connection drops without an answer, so the tab cannot know whether the payment was
        // recorded. That is why a repeat must carry the same key.
        f.server.on("POST", paymentsPath, FakeReply::closeConnection());
        auto* tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());

        recordNext(" 12.5 ", "   ");
        click(tab, "tenant_billing_record_payment_button");
        // At least one, not exactly one: a request whose connection is lost may be sent more than
        // once.
        QTRY_VERIFY(f.server.countOf("POST", paymentsPath) >= 1);
        // The button is disabled while a payment is being sent, so its return marks the end of the
        // attempt.
        QTRY_VERIFY(child(tab, "tenant_billing_record_payment_button")->isEnabled());
        const Json first = f.server.requestsTo("POST", paymentsPath).first().json();
        // The draft outlives the tab: a tab opened afresh refills it.
        tab = f.open<TenantBillingTab>(QStringLiteral("t-1"));
        QTRY_VERIFY(!tab->isLoading());
        // The key is generated, so the expected body borrows it from the request. Comparing the
        // whole body shows that " 12.5 " was trimmed and that the blank reference was left out.
        QCOMPARE(first.dump(), Json({{"amount", "12.5"}, {"method", "UPI"}, {"idempotency_key", first["idempotency_key"]}})
                                   .dump());

        // The dialog opens with what was sent; sent unchanged it repeats the key.
        FakeReply held = FakeReply::ok({{"payment_id", "pay-1"}, {"duplicate", true}});
        // Holding the reply keeps the payment under way long enough to see the button disabled.
        held.hold = true;
        f.server.on("POST", paymentsPath, held);
        // Forgets the lost attempt, so that first() below is the repeated payment.
        f.server.clearRequests();
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QLineEdit*>("billing_payment_amount_field")->text(), "12.5");
            QCOMPARE(dialog.findChild<QComboBox*>("billing_payment_method_field")->currentText(), "UPI");
            QTest::mouseClick(dialog.findChild<QPushButton*>("billing_payment_submit"), Qt::LeftButton);
        });
        click(tab, "tenant_billing_record_payment_button");
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(!child(tab, "tenant_billing_record_payment_button")->isEnabled());
        f.server.releaseHeld();
        QTRY_COMPARE(f.barText(), "Payment already recorded (duplicate ignored)");
        QCOMPARE(f.server.requestsTo("POST", paymentsPath).first().json()["idempotency_key"], first["idempotency_key"]);
        // The key travels in the body alone, not in a header as well.
        QVERIFY(!f.server.requestsTo("POST", paymentsPath).first().hasHeader("Idempotency-Key"));
        QTRY_VERIFY(!tab->isLoading());

        // A success dropped the draft: the next payment starts empty under a new key.
        f.server.on("POST", paymentsPath, FakeReply::json(201, {{"payment_id", "pay-2"}}));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QLineEdit*>("billing_payment_amount_field")->text(), "");
            // The same amount as before, so a new key cannot be put down to different content.
            QTest::keyClicks(dialog.findChild<QLineEdit*>("billing_payment_amount_field"), "12.5");
            QTest::mouseClick(dialog.findChild<QPushButton*>("billing_payment_submit"), Qt::LeftButton);
        });
        click(tab, "tenant_billing_record_payment_button");
        QTRY_COMPARE(f.barText(), "Payment recorded");
        const QList<RecordedRequest> posts = f.server.requestsTo("POST", paymentsPath);
        // The repeat and the new payment, counted since clearRequests.
        QCOMPARE(posts.size(), 2);
        QVERIFY(posts.last().json()["idempotency_key"] != first["idempotency_key"]);
    }

};

// Supplies main() with a QApplication, which widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TenantBillingTest)
#include "test_tenant_billing.moc"
