/*
 * Drives the platform audit log and error log screens through their widgets against a fake API
 * server, checking what they show and what they request. A test usually prepares replies, opens a
 * screen, waits for its load to end, acts on child widgets found by object name, then reads labels
 * and the last recorded query. Replies have to be in place before the open or click that asks for
 * them. The time zone is set once for the whole run, while the test clock and the queued dialog
 * answers are shared state cleared after each test.
 */
#include "console_fixture.h"
#include "core/json/pretty_json.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/elided_label.h"
#include "fake_api_server.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/platform_audit_log_screen.h"
#include "features/platform/platform_error_log_screen.h"
#include "features/platform/platform_log_common.h"
#include "run_task.h"
#include "test_app.h"
#include "widget_keys.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString auditPath = QStringLiteral("/api/v1/platform/audit-logs");
const QString errorPath = QStringLiteral("/api/v1/platform/error-logs");
// The filter tests derive their upper-case, hyphenless and 31-digit ids from this one value.
const QString uuid = QStringLiteral("3f2a9c1e-7b4d-4e8a-9c21-5d6e7f8a9b0c");

// The smallest audit entry the tests use, without tenant, actor, reason or JSON bodies, so a test
// adds just the fields it is about. The id ends up in the card's object name: number 20 gives
// "a-20" and the card "platform_audit_entry_a-20".
Json auditEntry(int number)
{
    return {{"id", QStringLiteral("a-%1").arg(number).toStdString()},
            {"action_code", "TENANT_CREATED"},
            {"entity_type", "tenant"},
            {"created_at", "2025-03-01T10:15:00Z"}};
}

// Takes the status separately because the card tests compare a 500, a 404 and a 502 side by side.
Json errorWithStatus(int number, int status)
{
    return {{"id", QStringLiteral("e-%1").arg(number).toStdString()},
            {"status_code", status},
            {"message", "Upstream unavailable"},
            {"created_at", "2025-03-01T10:15:00Z"}};
}

// Fixes the status so that the function takes one number, which is the form page() calls.
Json errorEntry(int number)
{
    return errorWithStatus(number, 503);
}

// A page of `count` entries made by `make`, numbered from `first`, with the total.
template <class Make>
FakeReply page(Make make, int first, int count, int total)
{
    // Starts as an explicit array so that a count of zero sends an empty list instead of null.
    Json entries = Json::array();
    // page(auditEntry, 40, 5, 45) holds a-40 to a-44. The total is passed on unchecked, so a test
    // can claim more entries than it sends, as with one entry and a total of 30.
    for (int i = 0; i < count; ++i)
        entries.push_back(make(first + i));
    return FakeReply::ok({{"entries", entries}, {"total", total}});
}

// Splits the recorded query into names and values without decoding them, so expectations are
// written in percent-encoded form. A value keeps any further '=' it contains, a name without '='
// maps to an empty value, and a repeated name keeps its last value.
QMap<QString, QString> queryOf(const RecordedRequest& request)
{
    QMap<QString, QString> pairs;
    for (const QString& pair : request.query.split('&', Qt::SkipEmptyParts))
        pairs.insert(pair.section('=', 0, 0), pair.section('=', 1));
    return pairs;
}

using Fixture = ConsoleFixture;

// Runs the event loop until the screen stops loading, and returns false if the default timeout
// passes first. It returns true at once when no load is running, which is why many tests wait for
// the request to be recorded before calling it.
bool settled(PlatformLogScreen* screen)
{
    return QTest::qWaitFor([screen] { return !screen->isLoading(); });
}

// The prefix selects the screen, since both name their widgets alike: "audit_log_" or
// "error_log_".
QString summary(QWidget* screen, const QString& prefix)
{
    return child<QLabel>(screen, prefix + "page_summary")->text();
}

// Answers the next date picker with this day.
void pickNext(QDate day)
{
    // Has to be queued before the click that opens the picker. The day is captured by value
    // because the answer runs after pickNext has returned.
    DialogAnswerer::answerNext([day](QDialog& dialog) {
        dialog.findChild<QCalendarWidget*>("date_picker_calendar")->setSelectedDate(day);
        QTest::mouseClick(dialog.findChild<QPushButton*>("date_picker_ok"), Qt::LeftButton);
    });
}

}  // namespace

// Qt Test runs the private slots in order of declaration and runs a test once for each row of the
// slot with the same name plus "_data".
class PlatformLogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test. The zone is five and a half hours ahead of
    // UTC with no daylight saving, so 10:15 UTC is shown as 3:45 PM and a local day starts at
    // 18:30 UTC on the day before.
    void initTestCase()
    {
        // Dates are picked and shown in local time; fix the zone so the instants are known.
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library read TZ again; setting the variable alone may leave an earlier zone
        // in use.
        tzset();
        AppTheme::lightTheme().apply(*qApp);
    }

    // Runs after each test and each data row, also after a failed one, so a fixed clock or an
    // unused dialog answer can't reach the next test.
    void cleanup()
    {
        Clock::reset();
        clearDialogAnswers();
    }

    // Empty parts between underscores must vanish: "DEVICE__REVOKED" gets a single space, and "_"
    // gives an empty string instead of a blank.
    void formatActionCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("plain") << "TENANT_CREATED" << "Tenant Created";
        QTest::newRow("mixed case") << "plan_grace_EXTENDED" << "Plan Grace Extended";
        QTest::newRow("doubled underscore") << "DEVICE__REVOKED" << "Device Revoked";
        QTest::newRow("only an underscore") << "_" << "";
        QTest::newRow("empty") << "" << "";
    }

    void formatActionCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, words);
        QCOMPARE(PlatformLogCommon::formatActionCode(code), words);
    }

    // The colour follows the suffix with its underscore, in either case. "_CLOSED" alone is
    // therefore red, while "CREATED" has no underscore and falls back to indigo like an unknown
    // action.
    void actionColor_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QRgb>("colour");
        // The leading FF is full opacity; it has to be there because the comparison uses rgba(),
        // which includes alpha.
        const QRgb red = 0xFFE11D48, green = 0xFF059669, indigo = 0xFF4F46E5;
        QTest::newRow("lower-case suspended") << "tenant_suspended" << red;
        QTest::newRow("revoked") << "DEVICE_REVOKED" << red;
        QTest::newRow("suffix alone") << "_CLOSED" << red;
        QTest::newRow("deleted") << "PLAN_DELETED" << red;
        QTest::newRow("disabled") << "FEATURE_DISABLED" << red;
        QTest::newRow("created") << "TENANT_CREATED" << green;
        QTest::newRow("registered") << "DEVICE_REGISTERED" << green;
        QTest::newRow("opened") << "CASH_DAY_OPENED" << green;
        QTest::newRow("activated") << "user_activated" << green;
        QTest::newRow("no underscore before the suffix") << "CREATED" << indigo;
        QTest::newRow("other") << "USER_PASSWORD_RESET" << indigo;
    }

    void actionColor()
    {
        QFETCH(QString, code);
        QFETCH(QRgb, colour);
        QCOMPARE(PlatformLogCommon::actionColor(code).rgba(), colour);
    }

    void prettyJsonKeepsOrderAndNeverFails()
    {
        // "zeta" stands before "alpha" on purpose: output sorted by key would swap them and fail
        // the comparison.
        const Json value = {{"zeta", 1}, {"alpha", {{"b", true}}}};
        QCOMPARE(prettyJson(value), "{\n  \"zeta\": 1,\n  \"alpha\": {\n    \"b\": true\n  }\n}");
        // The byte FF can't occur in valid UTF-8, so a strict serialiser would refuse this string.
        // The readable part must still come out, because log entries may carry arbitrary text.
        const Json broken = {{"name", std::string("bad \xFF byte")}};
        QVERIFY(prettyJson(broken).contains("bad "));
    }

    // Both limits fit 18 pixels a line plus 24: 24 lines give 432 + 24 = 456, and 20 lines give
    // 360 + 24 = 384. A change to the block's font or padding would move both.
    void monoBlockHeightIsCapped_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("limit");
        QTest::newRow("stack trace") << 24 << 456;
        QTest::newRow("default") << 20 << 384;
    }

    void monoBlockHeightIsCapped()
    {
        QFETCH(int, maxLines);
        QFETCH(int, limit);
        QStringList lines;
        // 3000 lines overflow either cap by far. One arg() call fills both %1 places.
        for (int i = 0; i < 3000; ++i)
            lines << QStringLiteral("frame %1 at server.go:%1").arg(i);
        std::unique_ptr<QWidget> block(PlatformLogCommon::monoBlock("Stack trace", lines.join('\n'), {}, {}, maxLines));
        auto* text = child<QPlainTextEdit>(block.get(), "mono_block_text");
        QCOMPARE(text->height(), limit);
        QCOMPARE(text->toPlainText(), lines.join('\n'));  // whole, scrolling inside the block
        // A one-line body has to stay below the cap, which shows that the height follows the text
        // until the limit is reached.
        std::unique_ptr<QWidget> small(PlatformLogCommon::monoBlock("Body", "{}", {}, {}, maxLines));
        QVERIFY(child<QPlainTextEdit>(small.get(), "mono_block_text")->height() < limit);
    }

    // 45 entries end in a short page of five. 20 fill one page exactly, which must not offer an
    // empty second page.
    void pagerWalksThePages_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("summaries");
        QTest::newRow("45") << 45 << QStringList{"1-20 of 45", "21-40 of 45", "41-45 of 45"};
        QTest::newRow("20") << 20 << QStringList{"1-20 of 20"};
    }

    void pagerWalksThePages()
    {
        QFETCH(int, total);
        QFETCH(QStringList, summaries);
        Fixture f;
        // Queues one reply for each page before the screen opens, since opening sends the first
        // request. For 45 the offsets are 0, 20 and 40, with 20, 20 and 5 entries.
        for (int offset = 0; offset < total; offset += 20)
            f.server.once("GET", auditPath, page(auditEntry, offset, qMin(20, total - offset), total));
        auto* screen = f.open<PlatformAuditLogScreen>();
        for (int i = 0; i < summaries.size(); ++i) {
            QVERIFY(settled(screen));
            QCOMPARE(summary(screen, "audit_log_"), summaries[i]);
            // Previous is off on the first page alone and Next on the last alone. With 45 entries,
            // the middle page has both enabled and asks for offset 20.
            QCOMPARE(child(screen, "audit_log_page_prev")->isEnabled(), i > 0);
            QCOMPARE(child(screen, "audit_log_page_next")->isEnabled(), i + 1 < summaries.size());
            QCOMPARE(queryOf(f.last(auditPath)).value("offset"), QString::number(i * 20));
            // A card added to a shown list is shown by the next turn of the event loop.
            QTRY_VERIFY(child(screen, QStringLiteral("platform_audit_entry_a-%1").arg(i * 20))->isVisible());
            if (i + 1 < summaries.size())
                click(screen, "audit_log_page_next");
        }
    }

    void noEntriesShowTheEmptyStateAndNoPager()
    {
        Fixture f;
        f.server.once("GET", errorPath, page(errorEntry, 0, 0, 0));
        auto* screen = f.open<PlatformErrorLogScreen>();
        // Checked before anything runs the event loop again, while the first load is still under
        // way.
        QVERIFY(child(screen, "error_log_progress")->isVisible());
        QVERIFY(settled(screen));
        QVERIFY(!child(screen, "error_log_progress")->isVisible());
        QVERIFY(child(screen, "error_log_empty")->isVisible());
        QVERIFY(!child(screen, "error_log_page_next")->isVisible());
    }

    // A page change runs under the progress bar over the entries on show; a refused load shows
    // its message alone, since asking again would meet the same answer.
    void aRunningLoadKeepsTheEntriesAndARefusalOffersNoRetry()
    {
        Fixture f;
        f.server.once("GET", auditPath, page(auditEntry, 0, 20, 45));
        auto* screen = f.open<PlatformAuditLogScreen>();
        QVERIFY(settled(screen));
        FakeReply slow = page(auditEntry, 20, 20, 45);
        // The server keeps a held reply back until releaseHeld(), which leaves the load running
        // long enough to look at the screen.
        slow.hold = true;
        f.server.once("GET", auditPath, slow);
        click(screen, "audit_log_page_next");
        // Waits until the request has reached the server, so that the checks below fall in the
        // middle of the load and not before it.
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(child(screen, "audit_log_progress")->isVisible());
        QVERIFY(child(screen, "audit_log_list")->isVisible());
        f.server.releaseHeld();
        QVERIFY(settled(screen));

        f.server.once("GET", auditPath, FakeReply::error(403, "FORBIDDEN", "Not allowed"));
        click(screen, "audit_log_apply_filters");
        // The three requests are the opening load, the next page and this filter load. Waiting for
        // the third keeps settled() from passing before it has been sent.
        QTRY_COMPARE(f.sent(auditPath).size(), 3);
        QVERIFY(settled(screen));
        QCOMPARE(child<QLabel>(screen, "audit_log_error_text")->text(), "Not allowed");
        QVERIFY(child(screen, "audit_log_error")->isVisible());
        QVERIFY(!child(screen, "audit_log_error_retry")->isVisible());
        QVERIFY(!child(screen, "audit_log_list")->isVisible());
    }

    void datesAreBoundedByTheClock()
    {
        Clock::setForTests(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
        const auto [first, last] = PlatformLogScreen::pickableDays();
        // The span crosses 29 February 2024, so 1095 days back from 10 March 2025 is 11 March 2022
        // and not 10 March.
        QCOMPARE(first, QDate(2022, 3, 11));  // 1095 days back
        QCOMPARE(last, QDate(2025, 3, 11));
        // One minute before midnight the last day is still the 11th: the bound is tomorrow's date
        // and doesn't depend on the time of day.
        Clock::setForTests(QDateTime(QDate(2025, 3, 10), QTime(23, 59)));
        QCOMPARE(PlatformLogScreen::pickableDays().second, QDate(2025, 3, 11));
    }

    void pickedDaysCoverWholeDaysAndApplyWithTheFilters()
    {
        Clock::setForTests(QDateTime(QDate(2025, 3, 12), QTime(11, 0)));
        Fixture f;
        // Registered with on() instead of once(), because the same reply serves both the opening
        // load and the later filter load.
        f.server.on("GET", auditPath, page(auditEntry, 0, 1, 1));
        auto* screen = f.open<PlatformAuditLogScreen>();
        QVERIFY(settled(screen));

        // The picker opens on today within its bounds; a cancelled one changes nothing.
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* calendar = dialog.findChild<QCalendarWidget*>("date_picker_calendar");
            QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 12));
            QCOMPARE(calendar->minimumDate(), QDate(2022, 3, 13));
            QCOMPARE(calendar->maximumDate(), QDate(2025, 3, 13));
            QTest::mouseClick(dialog.findChild<QPushButton*>("date_picker_cancel"), Qt::LeftButton);
        });
        click(screen, "audit_log_filter_from_date");
        // Waits for the answer to be used up. The button reads "From" before the dialog opens as
        // well, so checking the text alone would pass too early.
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        QCOMPARE(child<QPushButton>(screen, "audit_log_filter_from_date")->text(), "From");

        pickNext(QDate(2025, 3, 10));
        click(screen, "audit_log_filter_from_date");
        QTRY_COMPARE(child<QPushButton>(screen, "audit_log_filter_from_date")->text(), "10 Mar 2025");
        pickNext(QDate(2025, 3, 10));
        click(screen, "audit_log_filter_to_date");
        QTRY_COMPARE(child<QPushButton>(screen, "audit_log_filter_to_date")->text(), "10 Mar 2025");
        QCOMPARE(f.sent(auditPath).size(), 1);  // picking loads nothing

        click(screen, "audit_log_apply_filters");
        QTRY_COMPARE(f.sent(auditPath).size(), 2);
        const QMap<QString, QString> query = queryOf(f.last(auditPath));
        // One local day picked for both ends covers 00:00:00 to 23:59:59. Taking off five and a
        // half hours gives 18:30:00 on 9 March to 18:29:59 on 10 March in UTC. The colons appear
        // as %3A because queryOf does not decode.
        QCOMPARE(query.value("from"), "2025-03-09T18%3A30%3A00.000Z");
        QCOMPARE(query.value("to"), "2025-03-10T18%3A29%3A59.000Z");
    }

    // One text field serves both ids and names: 32 hex digits, with or without hyphens and in
    // either case, go out as tenant_id exactly as typed, and other text joins the search.
    void auditFiltersAreReadAsTheyStand_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("tenantId");
        QTest::addColumn<QString>("q");
        QTest::newRow("lower-case id") << uuid << "" << uuid << "";
        QTest::newRow("upper-case id") << uuid.toUpper() << "" << uuid.toUpper() << "";
        QTest::newRow("id without hyphens") << QString(uuid).remove('-') << "reason" << QString(uuid).remove('-')
                                            << "reason";
        // Both parts are trimmed and the search text comes first, so " overdue " and " Sri Murugan
        // " become "overdue Sri Murugan", with each space sent as '+'.
        QTest::newRow("name joins the search") << " Sri Murugan " << " overdue " << "" << "overdue+Sri+Murugan";
        // One digit short of an id, so it is searched for as a name.
        QTest::newRow("31 hex digits") << QString(uuid).remove('-').left(31) << "" << ""
                                       << QString(uuid).remove('-').left(31);
        QTest::newRow("only spaces") << "   " << "  " << "" << "";
        // A typed '&' must go out as %26 and a typed '+' as %2B. Left raw, the first would end the
        // parameter and the second would read as a space. The Tamil name is sent as
        // percent-encoded UTF-8 bytes.
        QTest::newRow("Tamil, & and +") << QString::fromUtf8("முருகன்") << "a&b+c" << ""
                                       << "a%26b%2Bc+%E0%AE%AE%E0%AF%81%E0%AE%B0%E0%AF%81%E0%AE%95%E0%AE%A9%E0%AF%8D";
    }

    void auditFiltersAreReadAsTheyStand()
    {
        QFETCH(QString, tenant);
        QFETCH(QString, search);
        QFETCH(QString, tenantId);
        QFETCH(QString, q);
        Fixture f;
        // A total of 30 exceeds the page size of 20, so Next is enabled although a single entry is
        // sent.
        f.server.on("GET", auditPath, page(auditEntry, 0, 1, 30));
        auto* screen = f.open<PlatformAuditLogScreen>();
        QVERIFY(settled(screen));
        // A filter of blanks alone has to be left out of the query, not sent empty.
        QTest::keyClicks(child(screen, "audit_log_filter_action_code"), "  ");
        QTest::keyClicks(child(screen, "audit_log_filter_entity_type"), " tenant ");
        // Typed as a paste would: QTest::keyClicks takes only Latin-1 keys.
        child<QLineEdit>(screen, "audit_log_filter_tenant")->insert(tenant);
        child<QLineEdit>(screen, "audit_log_filter_search")->insert(search);
        // Not applied: the next page uses them all the same.
        click(screen, "audit_log_page_next");
        QTRY_COMPARE(f.sent(auditPath).size(), 2);
        const QMap<QString, QString> query = queryOf(f.last(auditPath));
        QCOMPARE(query.value("offset"), "20");
        QVERIFY(!query.contains("action_code"));
        QCOMPARE(query.value("entity_type"), "tenant");
        QCOMPARE(query.value("tenant_id"), tenantId);
        // value() gives an empty string for a missing name too, so contains() is needed to tell an
        // omitted parameter from one sent empty.
        QCOMPARE(query.contains("tenant_id"), !tenantId.isEmpty());
        QCOMPARE(query.value("q"), q);
        QCOMPARE(query.contains("q"), !q.isEmpty());
    }

    void auditCardsAndDetail()
    {
        Fixture f;
        // Has neither a tenant name nor an actor name, so its card must fall back to
        // "Platform-level" and "System". The second entry names both and has no reason, which
        // covers the opposite case.
        Json platformLevel = auditEntry(1);
        platformLevel["action_code"] = "PLAN_DELETED";
        platformLevel["reason"] = "No tenant on it";
        platformLevel["after_json"] = {{"code", "LEGACY"}};
        platformLevel["entity_id"] = "plan-9";
        Json byAdmin = auditEntry(2);
        byAdmin["tenant_name"] = "Sri Murugan Feeds";
        byAdmin["actor_platform_admin_name"] = "Anitha Rajan";
        byAdmin["before_json"] = {{"status", "ACTIVE"}};
        byAdmin["after_json"] = {{"status", "SUSPENDED"}};
        // Braces around two objects make a JSON array, so "entries" arrives as a list.
        f.server.on("GET", auditPath, FakeReply::ok({{"entries", {platformLevel, byAdmin}}, {"total", 2}}));
        auto* screen = f.open<PlatformAuditLogScreen>();
        QVERIFY(settled(screen));

        QWidget* first = child(screen, "platform_audit_entry_a-1");
        QCOMPARE(child<QLabel>(first, "audit_entry_action")->text(), "Plan Deleted");
        QVERIFY(child<QLabel>(first, "audit_entry_action")->styleSheet().contains("#e11d48"));
        QCOMPARE(child<QLabel>(first, "audit_entry_who")->text(), "Platform-level · by System");
        QCOMPARE(child<QLabel>(first, "audit_entry_reason")->text(), "No tenant on it");
        QWidget* second = child(screen, "platform_audit_entry_a-2");
        QCOMPARE(child<QLabel>(second, "audit_entry_who")->text(), "Sri Murugan Feeds · by Anitha Rajan");
        // A missing reason leaves the label out altogether instead of leaving an empty one.
        QVERIFY(!second->findChild<QLabel*>("audit_entry_reason"));

        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_COMPARE(f.window.current()->objectName(), "audit_log_detail_screen");
        QWidget* detail = f.window.current();
        QCOMPARE(child<QLabel>(detail, "log_detail_pill")->text(), "PLAN_DELETED");
        // The entry's 10:15 UTC in the zone set by initTestCase.
        QCOMPARE(child<QLabel>(detail, "log_detail_time")->text(), "01 Mar 2025, 3:45:00 PM");
        // This entry has an after_json but no before_json, so one block is expected without the
        // other.
        QVERIFY(!detail->findChild<QWidget*>("audit_log_detail_before_json"));
        QCOMPARE(child<QPlainTextEdit>(child(detail, "audit_log_detail_after_json"), "mono_block_text")->toPlainText(),
                 "{\n  \"code\": \"LEGACY\"\n}");
        QVERIFY(!detail->findChild<QWidget*>("audit_log_detail_copy_request_id"));
        QStringList labels;
        for (QLabel* label : detail->findChildren<QLabel*>("kv_label"))
            labels << label->text();
        // Tenant and Actor keep their rows although the entry names neither, while the absent
        // request id gets no row. The comparison also fixes the order of the rows.
        QCOMPARE(labels, (QStringList{"Entity type", "Entity ID", "Tenant", "Actor", "Reason"}));
        click(detail, "audit_log_detail_copy_entity_id");
        QCOMPARE(QGuiApplication::clipboard()->text(), "plan-9");
        QCOMPARE(f.barText(), "Entity ID copied");
        QVERIFY(f.server.requestsTo("GET", auditPath).size() == 1);  // the page sends nothing
    }

    // A status that isn't a usable number is dropped without holding back the method: "40x" with
    // GET sends the method alone. 99999999999 is all digits but too large for a 32-bit integer,
    // and is dropped as well. "ANY" means that no method is sent.
    void errorFiltersAreReadAsTheyStand_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("expected");  // status_code and method as sent, "-" when not
        QTest::newRow("spaces around 404") << " 404 " << "ANY" << "404 -";
        QTest::newRow("40x") << "40x" << "GET" << "- GET";
        QTest::newRow("too many digits") << "99999999999" << "PATCH" << "- PATCH";
        QTest::newRow("nothing") << "" << "ANY" << "- -";
    }

    void errorFiltersAreReadAsTheyStand()
    {
        QFETCH(QString, status);
        QFETCH(QString, method);
        QFETCH(QString, expected);
        Fixture f;
        f.server.on("GET", errorPath, page(errorEntry, 0, 1, 1));
        auto* screen = f.open<PlatformErrorLogScreen>();
        QVERIFY(settled(screen));
        QTest::keyClicks(child(screen, "error_log_filter_status_code"), status);
        child<QComboBox>(screen, "error_log_filter_method")->setCurrentText(method);
        QCOMPARE(f.sent(errorPath).size(), 1);  // choosing a method loads nothing
        click(screen, "error_log_apply_filters");
        QTRY_COMPARE(f.sent(errorPath).size(), 2);
        const QMap<QString, QString> query = queryOf(f.last(errorPath));
        // The "-" default stands for a parameter that was not sent, so " 404 " with ANY reads "404
        // -".
        QCOMPARE(query.value("status_code", "-") + " " + query.value("method", "-"), expected);
    }

    void clearReturnsToTheFirstPageWithoutFilters()
    {
        Fixture f;
        f.server.on("GET", errorPath, page(errorEntry, 0, 20, 45));
        auto* screen = f.open<PlatformErrorLogScreen>();
        QVERIFY(settled(screen));
        child<QComboBox>(screen, "error_log_filter_method")->setCurrentText("POST");
        QTest::keyClicks(child(screen, "error_log_filter_search"), "payments");
        // The clock isn't fixed in this test, so the real current day is picked; it lies within
        // the picker's bounds whenever the test runs.
        pickNext(QDate::currentDate());
        click(screen, "error_log_filter_from_date");
        // The dialog is answered from the event loop, so the date has to arrive before the next
        // click for the page request to carry it.
        QTRY_VERIFY(screen->fromDate().has_value());
        click(screen, "error_log_page_next");
        QTRY_COMPARE(f.sent(errorPath).size(), 2);
        QVERIFY(settled(screen));

        click(screen, "error_log_clear_filters");
        QTRY_COMPARE(f.sent(errorPath).size(), 3);
        // Compares the whole query, so any leftover filter would show. The offset falls back from
        // 20 to 0 because Clear also leaves the second page.
        QCOMPARE(f.last(errorPath).query, "limit=20&offset=0");
        QCOMPARE(child<QComboBox>(screen, "error_log_filter_method")->currentText(), "ANY");
        QCOMPARE(child<QPushButton>(screen, "error_log_filter_from_date")->text(), "From");
        QVERIFY(child<QLineEdit>(screen, "error_log_filter_search")->text().isEmpty());
    }

    // One sample for each class: red for 503, amber for 404, green for 201. The redirect and 0
    // share the neutral slate colours, so a status outside those classes still gets a full set.
    void statusClasses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QRgb>("accent");
        QTest::addColumn<QRgb>("pillFill");
        QTest::addColumn<QRgb>("pillText");
        QTest::newRow("503") << 503 << QRgb(0xFFE11D48) << QRgb(0xFFFFE4E6) << QRgb(0xFF9F1239);
        QTest::newRow("404") << 404 << QRgb(0xFFD97706) << QRgb(0xFFFEF3C7) << QRgb(0xFF92400E);
        QTest::newRow("201") << 201 << QRgb(0xFF059669) << QRgb(0xFFD1FAE5) << QRgb(0xFF065F46);
        QTest::newRow("302") << 302 << QRgb(0xFF64748B) << QRgb(0xFFF1F5F9) << QRgb(0xFF64748B);
        QTest::newRow("0") << 0 << QRgb(0xFF64748B) << QRgb(0xFFF1F5F9) << QRgb(0xFF64748B);
    }

    void statusClasses()
    {
        QFETCH(int, status);
        QFETCH(QRgb, accent);
        QFETCH(QRgb, pillFill);
        QFETCH(QRgb, pillText);
        const StatusColors colours = PlatformErrorLogScreen::statusColors(status);
        QCOMPARE(colours.accent.rgba(), accent);
        QCOMPARE(colours.pillFill.rgba(), pillFill);
        QCOMPARE(colours.pillText.rgba(), pillText);
    }

    void errorCardsAndDetail()
    {
        Fixture f;
        // The fullest entry: a 500 with method, path, code, body and stack trace, expected to show
        // the panic badge. The 404 below has no trace and must not show it.
        Json crash = errorWithStatus(1, 500);
        crash["method"] = "POST";
        crash["path"] = "/api/v1/pos/quote";
        crash["code"] = "INTERNAL";
        crash["request_id"] = "req-9";
        crash["request_body"] = {{"z", 1}, {"a", 2}};
        QStringList frames;
        for (int i = 0; i < 2000; ++i)
            frames << QStringLiteral("frame %1").arg(i);
        crash["stack_trace"] = frames.join('\n').toStdString();
        // Without a path there is no request line to show, so the message becomes the headline and
        // the separate message label is left out, which avoids showing it twice.
        Json methodOnly = errorWithStatus(2, 404);
        methodOnly["method"] = "GET";
        Json wordy = errorWithStatus(3, 502);
        wordy["method"] = "GET";
        wordy["path"] = "/api/v1/reports/sales";
        // The <b> tags are part of the message text. They reveal whether the tooltip escapes
        // markup, and the repeated shards make the text too long for two lines.
        QString longMessage = QStringLiteral("Upstream <b>reporting</b> service refused the query:");
        for (int i = 0; i < 40; ++i)
            longMessage += QStringLiteral(" shard %1 timed out;").arg(i);
        wordy["message"] = longMessage.toStdString();
        f.server.on("GET", errorPath, FakeReply::ok({{"entries", {crash, methodOnly, wordy}}, {"total", 3}}));
        auto* screen = f.open<PlatformErrorLogScreen>();
        QVERIFY(settled(screen));

        QWidget* first = child(screen, "platform_error_entry_e-1");
        QVERIFY(first->findChild<QWidget*>("platform_error_panic_badge_e-1"));
        QCOMPARE(child<QLabel>(first, "error_entry_headline")->text(), "POST /api/v1/pos/quote");
        QCOMPARE(child<ElidedLabel>(first, "error_entry_message")->shownText(), "Upstream unavailable");
        QCOMPARE(child<QLabel>(first, "error_entry_code")->text(), "INTERNAL");
        QWidget* second = child(screen, "platform_error_entry_e-2");
        QVERIFY(!second->findChild<QWidget*>("platform_error_panic_badge_e-2"));
        QCOMPARE(child<QLabel>(second, "error_entry_headline")->text(), "Upstream unavailable");
        QVERIFY(!second->findChild<QWidget*>("error_entry_message"));

        // A long message: two whole lines, the second cut with an ellipsis, measured in the
        // font it is painted in; the tooltip shows all of it as written.
        auto* message = child<ElidedLabel>(child(screen, "platform_error_entry_e-3"), "error_entry_message");
        // Retried because where the text is cut depends on the label's width, which is settled
        // once the layout has run. One line break means two lines.
        QTRY_COMPARE(message->shownText().count('\n'), 1);
        QVERIFY2(message->shownText().endsWith(QChar(0x2026)), qPrintable(message->shownText()));
        QVERIFY(message->height() >= 2 * message->fontMetrics().lineSpacing());
        QTextDocument tip;
        // Reads the tooltip as rich text, the way it is displayed. Unescaped tags would be taken
        // as formatting and be missing from the plain text compared below.
        tip.setHtml(message->toolTip());
        QCOMPARE(tip.toPlainText(), longMessage);

        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_COMPARE(f.window.current()->objectName(), "error_log_detail_screen");
        QWidget* detail = f.window.current();
        QCOMPARE(child<QPlainTextEdit>(child(detail, "error_log_detail_request_body"), "mono_block_text")->toPlainText(),
                 "{\n  \"z\": 1,\n  \"a\": 2\n}");
        QWidget* trace = child(detail, "error_log_detail_stack_trace");
        // 456 is the height of the 24-line cap, so the detail page asks for the larger of the two
        // limits tested above.
        QCOMPARE(child<QPlainTextEdit>(trace, "mono_block_text")->height(), 456);
        click(detail, "error_log_detail_copy_stack_trace");
        // The copy must hold the 2000 frames in full, not just the part that fits in the capped
        // block.
        QCOMPARE(QGuiApplication::clipboard()->text(), frames.join('\n'));
        QCOMPARE(f.barText(), "Stack trace copied");

        f.window.navigator().back();
        // The same screen object has to come back, because the click below uses a card pointer
        // taken before the detail page was opened.
        QTRY_VERIFY(f.window.current() == screen);
        QTest::mouseClick(second, Qt::LeftButton);
        QTRY_COMPARE(f.window.current()->objectName(), "error_log_detail_screen");
        detail = f.window.current();
        QVERIFY(!detail->findChild<QWidget*>("error_log_detail_request_body"));
        QVERIFY(!detail->findChild<QWidget*>("error_log_detail_stack_trace"));
    }

    void aPagePastTheEndLoadsTheLastPage()
    {
        Fixture f;
        f.server.once("GET", auditPath, page(auditEntry, 0, 20, 45));
        f.server.once("GET", auditPath, page(auditEntry, 20, 20, 45));
        f.server.once("GET", auditPath, page(auditEntry, 40, 5, 45));
        auto* screen = f.open<PlatformAuditLogScreen>();
        QVERIFY(settled(screen));
        click(screen, "audit_log_page_next");
        QTRY_COMPARE(f.sent(auditPath).size(), 2);
        QVERIFY(settled(screen));
        click(screen, "audit_log_page_next");
        QTRY_COMPARE(f.sent(auditPath).size(), 3);
        QVERIFY(settled(screen));
        QCOMPARE(summary(screen, "audit_log_"), "41-45 of 45");
        // Fewer entries match by the time of a refresh: page 3 now lies past the end of 12.
        f.server.once("GET", auditPath, page(auditEntry, 0, 0, 12));
        f.server.once("GET", auditPath, page(auditEntry, 0, 12, 12));
        click(screen, "audit_log_refresh");
        // Three page loads, the refresh, and one more request that the screen sends by itself
        // after finding its page empty.
        QTRY_COMPARE(f.sent(auditPath).size(), 5);
        QVERIFY(settled(screen));
        // The fourth request is the refresh, still at offset 40. With 12 entries left the last
        // page starts at 0, which is what the fifth asks for.
        QCOMPARE(queryOf(f.sent(auditPath).at(3)).value("offset"), "40");
        QCOMPARE(queryOf(f.last(auditPath)).value("offset"), "0");
        QCOMPARE(summary(screen, "audit_log_"), "1-12 of 12");
    }

    void onlyTheLatestLoadIsShown()
    {
        Fixture f;
        f.server.once("GET", errorPath, page(errorEntry, 0, 20, 45));
        auto* screen = f.open<PlatformErrorLogScreen>();
        QVERIFY(settled(screen));
        FakeReply slow = page(errorEntry, 20, 20, 45);
        slow.hold = true;
        f.server.once("GET", errorPath, slow);
        // Queued second, so it answers the filter load while the page load is held. Its entries
        // start at e-100 and the held ones at e-20, so the ids tell which reply is on show.
        f.server.once("GET", errorPath, page(errorEntry, 100, 3, 3));
        click(screen, "error_log_page_next");
        // The page request has to take the held reply before the filter load starts; otherwise the
        // two could swap replies.
        QTRY_COMPARE(f.server.heldCount(), 1);
        click(screen, "error_log_apply_filters");
        QTRY_COMPARE(summary(screen, "error_log_"), "1-3 of 3");
        f.server.releaseHeld();
        // Nothing should change on screen, so there is no condition to wait for. The pause gives
        // the released reply time to arrive and be ignored.
        QTest::qWait(100);
        QCOMPARE(summary(screen, "error_log_"), "1-3 of 3");
        QVERIFY(screen->findChild<QWidget*>("platform_error_entry_e-100"));
        QVERIFY(!screen->findChild<QWidget*>("platform_error_entry_e-20"));
    }

    // A page that fails stays the page asked for: the pager reads it and Retry asks for it again.
    void aFailedPageStaysAskedForAndRetryLoadsIt()
    {
        Fixture f;
        f.server.once("GET", auditPath, page(auditEntry, 0, 20, 45));
        auto* screen = f.open<PlatformAuditLogScreen>();
        QVERIFY(settled(screen));

        // The status is a success, but the total is a floating-point number, and the screen is
        // expected to treat that as a failed load that can be retried. It must not be taken for an
        // empty page past the end, which would move the offset.
        f.server.once("GET", auditPath, FakeReply::ok({{"entries", Json::array()}, {"total", 20.0}}));
        click(screen, "audit_log_page_next");
        QTRY_COMPARE(f.sent(auditPath).size(), 2);
        QVERIFY(settled(screen));
        QVERIFY(screen->errorText());
        QVERIFY(child(screen, "audit_log_error_retry")->isVisible());
        QCOMPARE(screen->offset(), 20);
        // Combines the offset asked for, 20, with the total of 45 from the last good load, since
        // the failed reply supplied no usable total.
        QCOMPARE(summary(screen, "audit_log_"), "21-40 of 45");
        QVERIFY(child(screen, "audit_log_page_prev")->isEnabled());
        f.server.once("GET", auditPath, page(auditEntry, 20, 20, 45));
        click(screen, "audit_log_error_retry");
        QTRY_COMPARE(f.sent(auditPath).size(), 3);
        QCOMPARE(queryOf(f.last(auditPath)).value("offset"), "20");
        QVERIFY(settled(screen));
        QVERIFY(child(screen, "audit_log_list")->isVisible());
        QCOMPARE(summary(screen, "audit_log_"), "21-40 of 45");

        // A failed "Apply Filters" went to the first page: Retry asks for that one.
        f.server.once("GET", auditPath, FakeReply::error(503, "UNAVAILABLE", "Audit store unavailable"));
        click(screen, "audit_log_apply_filters");
        QTRY_COMPARE(f.sent(auditPath).size(), 4);
        QVERIFY(settled(screen));
        QCOMPARE(child<QLabel>(screen, "audit_log_error_text")->text(), "Audit store unavailable");
        // Applying filters resets the offset before the reply arrives, so the failure leaves 0 and
        // not the earlier 20.
        QCOMPARE(screen->offset(), 0);
        // The total of 45 also outlives this failure, so from offset 0 there is still a next page.
        QVERIFY(child(screen, "audit_log_page_next")->isEnabled());
        f.server.once("GET", auditPath, page(auditEntry, 0, 20, 45));
        click(screen, "audit_log_error_retry");
        QTRY_COMPARE(f.sent(auditPath).size(), 5);
        QCOMPARE(queryOf(f.last(auditPath)).value("offset"), "0");
        QVERIFY(settled(screen));
        // A good load has to clear the stored error as well as bring the list back.
        QVERIFY(!screen->errorText());
        QCOMPARE(summary(screen, "audit_log_"), "1-20 of 45");
    }
};

// Creates the application object the widgets need and runs the slots. The moc include below it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PlatformLogsTest)
#include "test_platform_logs.moc"
