/*
 * Drives the platform console's plan, settings and cloud usage screens and compares what they show
 * with the exact requests they send. Most tests script HTTP replies on the fixture's fake server,
 * open a screen, wait with QTRY macros until loading ends, click widgets found by object name,
 * then read labels, the bar text and the recorded requests. A dialog's answer has to be queued
 * before the click that opens the dialog. A few data-driven tests call the formatting and colour
 * functions directly, and the last two run against the demo server to show that repeated creates
 * and saved branding hold end to end.
 */
#include "console_fixture.h"
#include "core/services/branding_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/switch_button.h"
#include "demo_server.h"
#include "demo_shop_client.h"
#include "features/platform/branding_preview.h"
#include "features/platform/cloud_usage_format.h"
#include "features/platform/cloud_usage_screen.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_settings_screen.h"
#include "features/platform/subscription_plans_screen.h"
#include "quiet_wait.h"
#include "widget_keys.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace trovel;
using namespace trovel::test;

namespace {

// Replies and request counts are looked up by these paths. A single plan is addressed as plansPath
// plus a slash and its id, so a PUT to one plan is not counted under plansPath.
const QString plansPath = QStringLiteral("/api/v1/platform/plans");
const QString settingsPath = QStringLiteral("/api/v1/platform/settings");
const QString usagePath = QStringLiteral("/api/v1/platform/cloud-usage");
const QString alertsPath = QStringLiteral("/api/v1/platform/cloud-usage/alerts");
const QString pollPath = QStringLiteral("/api/v1/platform/cloud-usage/refresh");

// Marks a reply to be kept back until the test calls releaseHeld(). That opens a window in which
// the state during a request, such as a disabled button or an old switch value, can be checked
// without racing the reply.
FakeReply held(FakeReply reply)
{
    reply.hold = true;
    return reply;
}

// Price goes in as a string, not a JSON number, so a test can choose its exact digits, such as
// "999.00", and see how the screen rewrites them.
Json planJson(const QString& id, const QString& code, bool active, const QString& price = QStringLiteral("999"))
{
    return {{"id", id.toStdString()},     {"code", code.toStdString()}, {"name", "Basic"},
            {"price", price.toStdString()}, {"currency_code", "INR"},     {"billing_period", "MONTHLY"},
            {"grace_period_days", 7},       {"active", active}};
}

// The three figures are raw Json so that a test can pass a number, null for a metric without a
// limit, or a string such as "1.5" that the screen must refuse to read. The fixed capture time,
// 08:35 UTC, is what the captions show as 14:05.
Json metricJson(const QString& provider, const QString& label, Json used, Json limit, Json percent,
                const QString& unit = QStringLiteral("bytes"))
{
    return {{"provider", provider.toStdString()}, {"metric_key", label.toLower().toStdString()},
            {"label", label.toStdString()},       {"used_value", std::move(used)},
            {"limit_value", std::move(limit)},    {"unit", unit.toStdString()},
            {"pct_used", std::move(percent)},     {"captured_at", "2025-03-03T08:35:00Z"},
            {"limit_is_live", false}};
}

// Severity is passed through as given, because the letter case of "critical" decides how the
// banner looks.
Json alertJson(const QString& id, const QString& severity)
{
    return {{"id", id.toStdString()}, {"severity", severity.toStdString()}, {"message", ("Alert " + id).toStdString()},
            {"provider", "gcp"},     {"metric_key", "k"},                  {"pct_used", 91.5},
            {"created_at", "2025-03-03T08:00:00Z"}};
}

// Types the fields into the next dialog and presses submit; a dialog that stays open is read,
// then cancelled. The messages under the fields, by key, land in messages.
void answerPlanForm(std::vector<std::pair<QString, QString>> fields, QMap<QString, QString>* messages = nullptr)
{
    // The handler runs later, when the dialog opens, so the fields are captured by value. The
    // messages pointer is copied too, and the map it points to must live until the dialog has been
    // answered.
    DialogAnswerer::answerNext([fields, messages](QDialog& dialog) {
        for (const auto& [key, typed] : fields) {
            auto* edit = dialog.findChild<QLineEdit*>(key);
            // Stops with the missing key's name; otherwise setText() would be called on a null
            // pointer and the crash would not say which field is gone.
            if (!edit)
                qFatal("no field %s", qPrintable(key));
            edit->setText(typed);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>("plan_form_submit"), Qt::LeftButton);
        // An accepted form has no messages to read and no need of the cancel button, so the map
        // stays empty on success.
        if (dialog.result() == QDialog::Accepted)
            return;
        if (messages) {
            for (QLabel* line : dialog.findChildren<QLabel*>()) {
                // Hidden lines are skipped, so a field without a complaint has no entry and
                // value() later gives an empty string for it.
                if (line->objectName().startsWith("plan_form_") && !line->isHidden())
                    messages->insert(line->objectName(), line->text());
            }
        }
        // A refused form stays open, so it has to be cancelled for the click that opened it to be
        // over and the test to go on.
        QTest::mouseClick(dialog.findChild<QPushButton*>("form_cancel"), Qt::LeftButton);
    });
}

// Code and name carry spaces on purpose: the request is expected to hold "GOLD" and "Gold", which
// shows that the form trims them.
std::vector<std::pair<QString, QString>> newPlanFields(const QString& price, const QString& grace)
{
    return {{"plan_form_code_field", " GOLD "},
            {"plan_form_name_field", " Gold "},
            {"plan_form_price_field", price},
            {"plan_form_grace_period_field", grace}};
}

}  // namespace

// Tests that need a server build their own inside the method, so replies and recorded requests do
// not carry over. Slots ending in _data supply the rows for the slot of the same name, which
// QtTest runs once per row.
class ConsoleSectionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Captions show local time, so the zone is pinned before any screen formats a date: 08:35
        // UTC plus 5:30 is 14:05. Without it the expected texts would depend on the machine;
        // tzset() makes the C library take up the new value.
        qputenv("TZ", "Asia/Kolkata");
        tzset();
        AppTheme::lightTheme().apply(*qApp);
    }
    // QtTest runs this after each test and each data row, failed ones included, so an answer whose
    // dialog never opened cannot be given to a dialog of the next test.
    void cleanup() { clearDialogAnswers(); }

    void planFormChecksEachField_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("grace");
        QTest::addColumn<QString>("priceMessage");
        QTest::addColumn<QString>("graceMessage");
        // An empty sentPrice marks a row the form must refuse; any other value is the price text
        // expected in the request.
        QTest::addColumn<QString>("sentPrice");
        QTest::newRow("zero both") << "0" << "0" << "" << "" << "0";
        QTest::newRow("trailing zero dropped") << "12.50" << "7" << "" << "" << "12.5";
        QTest::newRow("spaces around") << " 12.5 " << " 3 " << "" << "" << "12.5";
        // 24 digits before the point and 18 after are far more than a double can hold (about 17
        // significant digits), so the row passes only if the price stays decimal text or an exact
        // decimal all the way.
        QTest::newRow("longer than a double") << "123456789012345678901234.000000000000000001" << "1" << "" << ""
                                              << "123456789012345678901234.000000000000000001";
        QTest::newRow("negative price") << "-1" << "7" << "Enter a valid price" << "" << "";
        // A comma is not taken as a decimal sign, nor dropped to make 1250.
        QTest::newRow("not a number") << "12,50" << "7" << "Enter a valid price" << "" << "";
        // Blank input has a message of its own, and both fields report at once instead of stopping
        // at the first.
        QTest::newRow("blank") << "  " << "" << "Required" << "Required" << "";
        QTest::newRow("fraction of a day") << "10" << "2.5" << "" << "Enter a valid number of days" << "";
        QTest::newRow("negative days") << "10" << "-3" << "" << "Enter a valid number of days" << "";
        // 99999999999 is above 2147483647, the largest 32-bit int; it must be refused, not wrapped
        // round to some other number of days.
        QTest::newRow("days beyond an int") << "10" << "99999999999" << "" << "Enter a valid number of days" << "";
    }
    // Submits one price and grace pair. Refused rows must show their messages and send nothing;
    // accepted rows must send one POST with trimmed, normalised values and then report the new
    // plan by name.
    void planFormChecksEachField()
    {
        QFETCH(QString, price);
        QFETCH(QString, grace);
        QFETCH(QString, priceMessage);
        QFETCH(QString, graceMessage);
        QFETCH(QString, sentPrice);
        ConsoleFixture f;
        f.server.on("GET", plansPath, FakeReply::ok({{"plans", Json::array()}}));
        f.server.on("POST", plansPath, FakeReply::ok({{"id", "plan-gold"}}));
        auto* screen = f.open<SubscriptionPlansScreen>();
        QTRY_VERIFY(!screen->isLoading());
        QMap<QString, QString> messages;
        answerPlanForm(newPlanFields(price, grace), &messages);
        click(screen, "subscription_plans_add_fab");
        // Only a refused row fills the map, so only then is there something to wait for. On
        // accepted rows both expected messages are empty, and so are the lookups in an empty map.
        if (sentPrice.isEmpty())
            QTRY_VERIFY(!messages.isEmpty());
        QCOMPARE(messages.value("plan_form_price_message"), priceMessage);
        QCOMPARE(messages.value("plan_form_grace_period_message"), graceMessage);
        if (sentPrice.isEmpty()) {
            // A plain count could pass just before a late POST arrives, so this one is taken after
            // delays.
            QCOMPARE(countAfterDelays(f.server, "POST", plansPath), 0);
            return;
        }
        QTRY_COMPARE(f.server.countOf("POST", plansPath), 1);
        const Json body = f.server.requestsTo("POST", plansPath).first().json();
        // Comparing the text and not the parsed values also pins the key order, the quotes round
        // the price and the bare number for the days. The row " 12.5 " with " 3 " must give
        // "price":"12.5" and "grace_period_days":3.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QString(R"({"code":"GOLD","name":"Gold","price":"%1","grace_period_days":%2})")
                     .arg(sentPrice, grace.trimmed()));
        QTRY_COMPARE(f.barText(), "Gold added");
        QTRY_COMPARE(f.sent(plansPath).size(), 2);
        QTRY_VERIFY(!screen->isLoading());
    }

    // Follows one plan through an edit in the form, a switch the server refuses and a switch it
    // takes, checking each time that the card shows what the list last said and not what was
    // pressed.
    void planCardsEditWithoutCodeAndSwitchAfterReload()
    {
        ConsoleFixture f;
        // The server says "999.00", while the card shows 999 and the edit sends "999", so trailing
        // zeros are dropped on the way in.
        f.server.on("GET", plansPath, FakeReply::ok({{"plans", {planJson("p-1", "X", true, "999.00")}}}));
        auto* screen = f.open<SubscriptionPlansScreen>();
        QTRY_VERIFY(!screen->isLoading());
        QWidget* card = child(screen, "subscription_plan_item_p-1");
        QCOMPARE(text(card, "subscription_plan_price"), "999 INR");
        QCOMPARE(text(card, "subscription_plan_line"), "X · MONTHLY · 7d grace");

        // The edit form has no code, and what it sends has none.
        bool codeShown = true;
        bool activeShown = false;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            codeShown = dialog.findChild<QLineEdit*>("plan_form_code_field") != nullptr;
            activeShown = dialog.findChild<SwitchButton*>("plan_form_active_switch") != nullptr;
            dialog.findChild<QLineEdit*>("plan_form_name_field")->setText("Basic Plus");
            QTest::mouseClick(dialog.findChild<SwitchButton*>("plan_form_active_switch"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>("plan_form_submit"), Qt::LeftButton);
        });
        f.server.on("PUT", plansPath + "/p-1", FakeReply::ok(Json::object()));
        click(screen, "subscription_plan_item_p-1");
        // Waiting for the PUT also ensures that the dialog handler has run before the flags it
        // sets by reference are read.
        QTRY_COMPARE(f.server.countOf("PUT", plansPath + "/p-1"), 1);
        QVERIFY(!codeShown);
        QVERIFY(activeShown);
        QCOMPARE(QString::fromStdString(f.server.requestsTo("PUT", plansPath + "/p-1").first().json().dump()),
                 R"({"name":"Basic Plus","price":"999","grace_period_days":7,"active":false})");
        QTRY_COMPARE(f.barText(), "Plan updated");
        // The list reply is fixed and still says active, although the edit sent false. After this
        // reload the switch is therefore on again, which is where the next two steps start from.
        QTRY_VERIFY(!screen->isLoading());

        // A refused switch stays as it was and shows why.
        f.server.once("PUT", plansPath + "/p-1", FakeReply::error(409, "CONFLICT", "Plan in use"));
        click(screen, "subscription_plan_active_switch_p-1");
        QTRY_COMPARE(f.barText(), "Plan in use");
        QVERIFY(child<SwitchButton>(screen, "subscription_plan_active_switch_p-1")->isChecked());

        // A taken switch shows its new value only when the list is read again.
        f.server.once("GET", plansPath, held(FakeReply::ok({{"plans", {planJson("p-1", "X", false)}}})));
        const int lists = f.sent(plansPath).size();
        click(screen, "subscription_plan_active_switch_p-1");
        QTRY_COMPARE(f.sent(plansPath).size(), lists + 1);
        // Checks only that the request does not ask for true; the other fields of the body are
        // left open here.
        QVERIFY(!QString::fromStdString(f.server.requestsTo("PUT", plansPath + "/p-1").last().json().dump())
                     .contains("\"active\":true"));
        QVERIFY(child<SwitchButton>(screen, "subscription_plan_active_switch_p-1")->isChecked());
        f.server.releaseHeld();
        QTRY_VERIFY(!screen->isLoading());
        QTRY_VERIFY(!child<SwitchButton>(screen, "subscription_plan_active_switch_p-1")->isChecked());
    }

    // A create whose connection drops may or may not have reached the server, so it must go out
    // again under the same Idempotency-Key, both on the automatic repeat and when the user submits
    // the draft again later.
    void planCreateDroppedRepeatsItsKey()
    {
        ConsoleFixture f;
        f.server.on("GET", plansPath, FakeReply::ok({{"plans", Json::array()}}));
        // The first two POSTs are cut off and later ones reach the standing reply, so the first
        // submit fails as a whole and the second can succeed.
        f.server.once("POST", plansPath, FakeReply::closeConnection());
        f.server.once("POST", plansPath, FakeReply::closeConnection());
        f.server.on("POST", plansPath, FakeReply::ok({{"id", "plan-gold"}}));
        auto* screen = f.open<SubscriptionPlansScreen>();
        QTRY_VERIFY(!screen->isLoading());
        answerPlanForm(newPlanFields("1500", "5"));
        click(screen, "subscription_plans_add_fab");
        QTRY_VERIFY(f.barText().contains("Network", Qt::CaseInsensitive) || f.barText().contains("closed"));
        const QList<RecordedRequest> lost = f.server.requestsTo("POST", plansPath);
        // The form was submitted once, so a second recorded POST means the request was repeated
        // without another press.
        QVERIFY(lost.size() >= 2);
        QCOMPARE(lost.last().header("Idempotency-Key"), lost.first().header("Idempotency-Key"));

        // The draft outlives the screen: "Add Plan" of a screen opened afresh opens with what was
        // sent, and sent unchanged it goes out under the same key.
        screen = f.open<SubscriptionPlansScreen>();
        QTRY_VERIFY(!screen->isLoading());
        QString refilledCode;
        // Nothing is typed here: the code is read from the draft and the form is submitted as it
        // stands, because unchanged content is what keeps the key.
        DialogAnswerer::answerNext([&refilledCode](QDialog& dialog) {
            refilledCode = dialog.findChild<QLineEdit*>("plan_form_code_field")->text();
            QTest::mouseClick(dialog.findChild<QPushButton*>("plan_form_submit"), Qt::LeftButton);
        });
        click(screen, "subscription_plans_add_fab");
        QTRY_COMPARE(f.barText(), "Gold added");
        QCOMPARE(refilledCode, "GOLD");
        const QList<RecordedRequest> posts = f.server.requestsTo("POST", plansPath);
        QCOMPARE(posts.last().header("Idempotency-Key"), lost.first().header("Idempotency-Key"));

        // The next plan is another write under a key of its own.
        answerPlanForm(newPlanFields("1500", "5"));
        click(screen, "subscription_plans_add_fab");
        QTRY_COMPARE(f.server.countOf("POST", plansPath), int(posts.size()) + 1);
        QVERIFY(f.server.requestsTo("POST", plansPath).last().header("Idempotency-Key") !=
                lost.first().header("Idempotency-Key"));
    }

    // The poll was taken; only its count, which is not shown, could not be read.
    void anUnreadablePollReplyStillReadsTheFiguresAgain()
    {
        ConsoleFixture f;
        f.server.on("GET", usagePath, FakeReply::ok({{"metrics", Json::array()}}));
        f.server.on("GET", alertsPath, FakeReply::ok({{"alerts", Json::array()}}));
        // An empty object is a successful reply without the metrics_polled count, which makes the
        // result unreadable though the poll itself was accepted.
        f.server.on("POST", pollPath, FakeReply::ok(Json::object()));
        auto* usage = f.open<CloudUsageScreen>();
        QTRY_VERIFY(!usage->isLoading());
        click(usage, "cloud_usage_refresh_button");
        QTRY_COMPARE(f.sent(usagePath).size(), 2);
        QTRY_VERIFY(!usage->isRefreshing());
        QVERIFY(!f.barText().startsWith("Unexpected error"));
    }

    // Input that is not six hex digits falls back to #0d9488. Expected values are lower case
    // because QColor::name() writes them so.
    void previewColourReadsSixHexDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("colour");
        QTest::newRow("lower case") << "#0d9488" << "#0d9488";
        QTest::newRow("no hash") << "0D9488" << "#0d9488";
        QTest::newRow("spaces around") << " #0D9488 " << "#0d9488";
        // Differs from the fallback, so this row shows that the typed colour itself is used.
        QTest::newRow("another colour") << "#1E40AF" << "#1e40af";
        QTest::newRow("three digits") << "#FFF" << "#0d9488";
        QTest::newRow("eight digits") << "0D9488AA" << "#0d9488";
        // This and the next row are six characters long, so a length check alone would let them
        // through, and a lenient number parser could accept the prefix or the sign.
        QTest::newRow("hex prefix") << "0x1234" << "#0d9488";
        QTest::newRow("sign") << "+12345" << "#0d9488";
        // One hash is ignored wherever it stands, as the next two rows show. With two, seven
        // characters remain after dropping one, and the fallback is used.
        QTest::newRow("two hashes") << "##123456" << "#0d9488";
        QTest::newRow("hash within") << "12#3456" << "#123456";
        QTest::newRow("hash at the end") << "1E40AF#" << "#1e40af";
        QTest::newRow("not hex") << "#GGGGGG" << "#0d9488";
    }
    void previewColourReadsSixHexDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, colour);
        QCOMPARE(previewColour(typed).name(), colour);
        // name() leaves out the alpha channel, so opacity needs a check of its own.
        QCOMPARE(previewColour(typed).alpha(), 255);
    }

    // A save counts as done only after the branding has been read again: until then the button
    // says "Saving…" and no success bar appears. The test also covers a blank name, refused before
    // any request, and a refusal by the server.
    void settingsSaveTrimsAndReportsAfterTheBrandingRefresh()
    {
        ConsoleFixture f;
        f.server.on("GET", settingsPath,
                    FakeReply::ok({{"app_name", "Trovel"}, {"app_tagline", "Feeds"}, {"primary_color", nullptr}}));
        f.server.on("PUT", settingsPath, FakeReply::ok(Json::object()));
        // The root makes the provider early and refreshes it once; that first read is not the save's.
        (*f.services)->brandingProvider();
        QTRY_COMPARE(f.server.countOf("GET", "/api/v1/branding"), 1);
        auto* screen = f.open<PlatformSettingsScreen>();
        QTRY_VERIFY(!screen->isLoading());
        auto* preview = child<BrandingPreview>(screen, "platform_settings_preview");
        QCOMPARE(child<QLineEdit>(screen, "platform_settings_logo_field")->text(), "");

        // A blank name is refused under its field; the preview shows the fallback name.
        child<QLineEdit>(screen, "platform_settings_app_name_field")->setText("   ");
        child<QLineEdit>(screen, "platform_settings_tagline_field")->setText("   ");
        child<QLineEdit>(screen, "platform_settings_color_field")->setText("  #1e40af ");
        QCOMPARE(text(preview, "platform_settings_preview_name"), "Trovel");
        QVERIFY(child<QLabel>(preview, "platform_settings_preview_tagline")->isHidden());
        QCOMPARE(preview->colour().name(), "#1e40af");
        click(screen, "platform_settings_save_button");
        QCOMPARE(text(screen, "platform_settings_app_name_message"), "Required");
        QCOMPARE(countAfterDelays(f.server, "PUT", settingsPath), 0);

        child<QLineEdit>(screen, "platform_settings_app_name_field")->setText(" Feedly ");
        // Holds the branding read that follows the PUT, so the screen can be examined after the
        // settings are stored but before the save is reported.
        f.server.once("GET", "/api/v1/branding", held(FakeReply::ok({{"app_name", "Feedly"}})));
        const int brandingReads = f.server.countOf("GET", "/api/v1/branding");
        click(screen, "platform_settings_save_button");
        QTRY_COMPARE(f.server.countOf("GET", "/api/v1/branding"), brandingReads + 1);
        // The refused attempt sent nothing, so the first PUT is this one. Name and colour arrive
        // trimmed, and the blank tagline and logo are sent as empty strings, not left out.
        QCOMPARE(QString::fromStdString(f.server.requestsTo("PUT", settingsPath).first().json().dump()),
                 R"({"app_name":"Feedly","app_tagline":"","logo_url":"","primary_color":"#1e40af"})");
        QVERIFY(screen->isSaving());
        QCOMPARE(child<QPushButton>(screen, "platform_settings_save_button")->text(), "Saving…");
        // Gives a bar shown too early time to appear; checked at once, its absence would prove
        // little.
        QTest::qWait(50);
        QCOMPARE(f.barText(), "");
        f.server.releaseHeld();
        QTRY_COMPARE(f.barText(), "Platform default branding updated");
        QVERIFY(!screen->isSaving());
        QCOMPARE((*f.services)->brandingProvider().appName(), "Feedly");

        // A refused save keeps what was typed and shows the server's message.
        f.server.once("PUT", settingsPath, FakeReply::error(400, "VALIDATION_ERROR", "Bad colour"));
        click(screen, "platform_settings_save_button");
        QTRY_COMPARE(child<FailureBox>(screen, "platform_settings_save_error")->message(), "Bad colour");
        QVERIFY(!child<FailureBox>(screen, "platform_settings_save_error")->retryButton());
        // The spaces are still there: trimming applies to what is sent and does not rewrite the
        // field.
        QCOMPARE(child<QLineEdit>(screen, "platform_settings_app_name_field")->text(), " Feedly ");
    }

    void settingsCannotSaveOverAFailedLoad_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("503") << false;
        QTest::newRow("unreadable") << true;
    }
    // If the current settings could not be loaded, the form does not hold them, and saving would
    // overwrite the stored values with blanks. Save must stay disabled until a retry has loaded
    // them.
    void settingsCannotSaveOverAFailedLoad()
    {
        QFETCH(bool, unreadable);
        ConsoleFixture f;
        // The second kind of failure has status 200 but an HTML body, so success by status alone
        // must not count as a load. The retry then gets the standing reply below.
        f.server.once("GET", settingsPath,
                      unreadable ? FakeReply::raw(200, "<html>Bad gateway</html>", "text/html")
                                 : FakeReply::error(503, "UNAVAILABLE", "Settings unavailable"));
        f.server.on("GET", settingsPath, FakeReply::ok({{"app_name", "Trovel"}, {"app_tagline", "Feeds"}}));
        auto* screen = f.open<PlatformSettingsScreen>();
        QTRY_VERIFY(!screen->isLoading());
        auto* error = child<FailureBox>(screen, "platform_settings_error");
        QVERIFY(error->isVisibleTo(screen));
        // Only the server's own message is pinned; the wording for an unreadable reply is left
        // open.
        if (!unreadable)
            QCOMPARE(error->message(), "Settings unavailable");
        QVERIFY(error->retryButton()->isVisibleTo(screen));
        QVERIFY(!child<QPushButton>(screen, "platform_settings_save_button")->isEnabled());
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(child<QLineEdit>(screen, "platform_settings_app_name_field")->text(), "Trovel");
        QVERIFY(child<QPushButton>(screen, "platform_settings_save_button")->isEnabled());
        QVERIFY(!error->isVisibleTo(screen));
    }

    // At 1280 pixels the two cards share a row, at 900 they are stacked. Each width gets a fresh
    // fixture, so no layout carries over from the other.
    void settingsCardsStandSideBySideOnDesktop()
    {
        for (const auto& [width, sideBySide] : {std::pair{1280, true}, {900, false}}) {
            ConsoleFixture f(QSize(width, 800));
            f.server.on("GET", settingsPath, FakeReply::ok({{"app_name", "Trovel"}, {"app_tagline", "Feeds"}}));
            auto* screen = f.open<PlatformSettingsScreen>();
            QTRY_VERIFY(!screen->isLoading());
            // The cards have no names of their own here and are reached by walking up from known
            // children, two levels for the form and one for the preview. Changing the nesting in
            // the screen makes these lines measure other widgets.
            QWidget* form = child(screen, "platform_settings_app_name_field")->parentWidget()->parentWidget();
            QWidget* preview = child(screen, "platform_settings_preview")->parentWidget();
            QTRY_VERIFY(form->width() > 0);
            QCOMPARE(form->y() == preview->y(), sideBySide);
            if (sideBySide) {
                QCOMPARE(form->height(), preview->height());
                // The widths should stand at 3 to 2: 600 and 400 give 1200 - 1200 = 0. The
                // tolerance of 40 leaves room for spacing and rounding.
                QVERIFY(qAbs(form->width() * 2 - preview->width() * 3) < 40);
            }
        }
    }

    void usageValuesByUnit_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("shown");
        // Units step by 1024: 1610612736 / 1024^3 is 1.5. GB is shown with two decimals, MB and KB
        // with one.
        QTest::newRow("GB") << 1610612736.0 << "bytes" << "1.50 GB";
        QTest::newRow("limit GB") << 5368709120.0 << "bytes" << "5.00 GB";
        // The unit is chosen before rounding: 1048575 is below 1048576, so it stays in KB, and
        // 1023.999 then rounds to 1024.0.
        QTest::newRow("just under a MB") << 1048575.0 << "bytes" << "1024.0 KB";
        QTest::newRow("one MB") << 1048576.0 << "bytes" << "1.0 MB";
        QTest::newRow("seconds") << 162000.4 << "seconds" << "162000 sec";
        // Below 1000 the fraction is dropped, while larger counts are grouped and keep up to three
        // decimals, as the rows after this one show.
        QTest::newRow("small count") << 999.4 << "requests" << "999";
        QTest::newRow("grouped") << 1843210.0 << "requests" << "1,843,210";
        QTest::newRow("grouped fraction") << 48213.5 << "requests" << "48,213.5";
        QTest::newRow("at most three decimals") << 1000.123456 << "" << "1,000.123";
        // A capital B makes this an ordinary count, so it is grouped as 2,048 and not shown as 2.0
        // KB.
        QTest::newRow("unit compared exactly") << 2048.0 << "Bytes" << "2,048";
    }
    void usageValuesByUnit()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, shown);
        QCOMPARE(usageValueText(value, unit), shown);
    }

    // The colour changes exactly at 70 and at 90, and the fill is the percentage over 100 kept
    // between 0 and 1: 130 fills the bar and -5 leaves it empty.
    void usageBarsByPercent_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("69.99") << 69.99 << 0.6999 << AppColors::success;
        QTest::newRow("70") << 70.0 << 0.7 << AppColors::pending;
        QTest::newRow("89.9") << 89.9 << 0.899 << AppColors::pending;
        QTest::newRow("90") << 90.0 << 0.9 << AppColors::error;
        QTest::newRow("130") << 130.0 << 1.0 << AppColors::error;
        QTest::newRow("negative") << -5.0 << 0.0 << AppColors::success;
    }
    void usageBarsByPercent()
    {
        QFETCH(double, percent);
        QFETCH(double, fill);
        QFETCH(QColor, colour);
        // Dividing by 100 is not exact in binary floating point, so the fill is compared within a
        // tiny margin.
        QVERIFY(qAbs(usageBarFill(percent) - fill) < 1e-9);
        QCOMPARE(usageBarColour(percent), colour);
    }

    // The reply lists aiven before gcp and has a provider the screen does not know. The screen
    // must use its own order, leave out the unknown provider and still keep the metrics of one
    // provider in the order received.
    void usageShowsKnownProvidersInOrderWithAlerts()
    {
        ConsoleFixture f;
        f.server.on("GET", usagePath,
                    FakeReply::ok({{"metrics",
                                    {metricJson("aiven", "Database", 4939212390.0, 5368709120.0, 92.0),
                                     metricJson("backblaze", "Backups", 1, nullptr, nullptr),
                                     metricJson("gcp", "Storage", 1610612736, 5368709120.0, 30.0),
                                     metricJson("gcp", "Requests", 1843210, nullptr, nullptr, "requests")}}}));
        // "CRITICAL" is there because severity is compared exactly: only lower case "critical"
        // gives a critical banner.
        f.server.on("GET", alertsPath,
                    FakeReply::ok({{"alerts", {alertJson("a1", "critical"), alertJson("a2", "CRITICAL"),
                                               alertJson("a3", "warning")}}}));
        auto* screen = f.open<CloudUsageScreen>();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(f.sent(usagePath).size(), 1);
        QCOMPARE(f.sent(alertsPath).size(), 1);

        QCOMPARE(child<AlertBanner>(screen, "cloud_usage_alert_a1")->critical(), true);
        QCOMPARE(child<AlertBanner>(screen, "cloud_usage_alert_a2")->critical(), false);
        QCOMPARE(child<AlertBanner>(screen, "cloud_usage_alert_a3")->critical(), false);
        QVERIFY(!screen->findChild<QWidget*>("cloud_usage_provider_backblaze"));
        QVERIFY(!screen->findChild<QWidget*>("cloud_usage_empty"));
        QWidget* gcp = child(screen, "cloud_usage_provider_gcp");
        QWidget* aiven = child(screen, "cloud_usage_provider_aiven");
        QVERIFY(gcp->y() < aiven->y());
        QVERIFY(gcp->findChild<QLabel*>("cloud_usage_provider_note"));
        QVERIFY(!aiven->findChild<QLabel*>("cloud_usage_provider_note"));

        const QList<QWidget*> rows = gcp->findChildren<QWidget*>("cloud_usage_metric");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(text(rows[0], "cloud_usage_metric_label"), "Storage");
        QCOMPARE(text(rows[0], "cloud_usage_metric_value"), "1.50 GB / 5.00 GB");
        QCOMPARE(text(rows[0], "cloud_usage_metric_caption"), "30.0% used · as of 3 Mar, 14:05");
        // The accessible name joins label, value and caption, so a screen reader gets the figures
        // that the bar only shows as a length.
        QCOMPARE(child(rows[0], "cloud_usage_metric_bar")->accessibleName(),
                 "Storage: 1.50 GB / 5.00 GB, 30.0% used · as of 3 Mar, 14:05");
        // With a null limit and percentage the row shows just the used value, its caption keeps
        // only the time, and there is no bar.
        QCOMPARE(text(rows[1], "cloud_usage_metric_value"), "1,843,210");
        QCOMPARE(text(rows[1], "cloud_usage_metric_caption"), "as of 3 Mar, 14:05");
        QVERIFY(!rows[1]->findChild<QWidget*>("cloud_usage_metric_bar"));
    }

    // The empty text depends on the reply having no metrics, not on nothing being drawn: a reply
    // with only an unknown provider shows neither a card nor the empty text. Alerts appear in both
    // cases.
    void usageEmptyTextOnlyWithNoMetrics()
    {
        for (const bool unknownOnly : {true, false}) {
            ConsoleFixture f;
            Json metrics = Json::array();
            if (unknownOnly)
                metrics.push_back(metricJson("backblaze", "Backups", 1, nullptr, nullptr));
            f.server.on("GET", usagePath, FakeReply::ok({{"metrics", metrics}}));
            f.server.on("GET", alertsPath, FakeReply::ok({{"alerts", {alertJson("a1", "warning")}}}));
            auto* screen = f.open<CloudUsageScreen>();
            QTRY_VERIFY(!screen->isLoading());
            QVERIFY(screen->findChild<AlertBanner*>("cloud_usage_alert_a1"));
            QCOMPARE(screen->findChild<QLabel*>("cloud_usage_empty") != nullptr, !unknownOnly);
        }
    }

    // One press sends one poll, disables the button while it runs and then reads both figures and
    // alerts again. The same button is used throughout, so it must survive the reload.
    void usagePollKeysEachPressAndReloads()
    {
        ConsoleFixture f;
        f.server.on("GET", usagePath, FakeReply::ok({{"metrics", {metricJson("gcp", "Storage", 1, 2, 50)}}}));
        f.server.on("GET", alertsPath, FakeReply::ok({{"alerts", Json::array()}}));
        f.server.once("POST", pollPath, held(FakeReply::ok({{"metrics_polled", 1}})));
        auto* screen = f.open<CloudUsageScreen>();
        QTRY_VERIFY(!screen->isLoading());
        auto* button = child<QPushButton>(screen, "cloud_usage_refresh_button");
        QTest::mouseClick(button, Qt::LeftButton);
        // Waiting for the held request ensures the poll is under way before the button's busy
        // state is checked.
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), "Refreshing...");
        f.server.releaseHeld();
        QTRY_VERIFY(!screen->isRefreshing());
        QTRY_COMPARE(f.sent(usagePath).size(), 2);
        QCOMPARE(f.sent(alertsPath).size(), 2);
        QCOMPARE(button->text(), "Refresh now");

        // A refused poll keeps the figures and says so; each press has a key of its own.
        f.server.once("POST", pollPath, FakeReply::error(503, "UNAVAILABLE", "Provider down"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(f.barText(), "Refresh failed: Provider down");
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(screen->findChild<QWidget*>("cloud_usage_provider_gcp")->isVisibleTo(screen));
        const QList<RecordedRequest> polls = f.server.requestsTo("POST", pollPath);
        QCOMPARE(polls.size(), 2);
        QVERIFY(!polls[0].header("Idempotency-Key").isEmpty());
        QVERIFY(polls[0].header("Idempotency-Key") != polls[1].header("Idempotency-Key"));
    }

    void usageUnreadableFigureOffersRetry()
    {
        ConsoleFixture f;
        // The used value is the string "1.5" where a number belongs. The screen must report that
        // with a retry instead of showing zero or the empty text; the retry gets the readable
        // standing reply.
        f.server.once("GET", usagePath, FakeReply::ok({{"metrics", {metricJson("gcp", "Storage", "1.5", 2, 50)}}}));
        f.server.on("GET", usagePath, FakeReply::ok({{"metrics", {metricJson("gcp", "Storage", 1, 2, 50)}}}));
        f.server.on("GET", alertsPath, FakeReply::ok({{"alerts", Json::array()}}));
        auto* screen = f.open<CloudUsageScreen>();
        QTRY_VERIFY(!screen->isLoading());
        auto* retry = child<QPushButton>(screen, "cloud_usage_error_retry");
        QVERIFY(retry->isVisibleTo(screen));
        QVERIFY(!screen->findChild<QLabel*>("cloud_usage_empty"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(screen->findChild<QWidget*>("cloud_usage_provider_gcp"));

        // A refusal reads as its message alone, with no retry.
        ConsoleFixture g;
        g.server.on("GET", usagePath, FakeReply::error(403, "FORBIDDEN", "Usage store down"));
        auto* refused = g.open<CloudUsageScreen>();
        QTRY_VERIFY(!refused->isLoading());
        QCOMPARE(text(refused, "cloud_usage_error_text"), "Usage store down");
        QVERIFY(!child(refused, "cloud_usage_error_retry")->isVisibleTo(refused));
    }

    // Runs the API layer against the demo server without a screen, to check the server's side of
    // the idempotency keys that the plan form relies on.
    void demoPlanCreateRepeatMakesOnePlan()
    {
        demo::DemoServer server;
        QVERIFY(server.listen() != 0);
        TestServices services(server.baseUrl());
        PlatformApiClient& console = services->platformApiClient();
        runTask(console.login("superadmin", "Admin@123"));
        PlatformApi api(console);
        const std::size_t before = runTask(api.listPlans()).size();
        const NewPlan gold{"GOLD", "Gold", *Decimal::parse(QStringLiteral("12.5")), 5};
        const QString first = runTask(api.createPlan(gold, "key-gold"));
        // The same key returns the first plan's id instead of making another, so the list below
        // grows by one, not two.
        const QString again = runTask(api.createPlan(gold, "key-gold"));
        QCOMPARE(again, first);
        const std::vector<SubscriptionPlan> plans = runTask(api.listPlans());
        QCOMPARE(plans.size(), before + 1);
        QCOMPARE(plans.back().price.toPlainString(), "12.5");
        // Under a new key the same plan counts as a second write, and the server refuses it as a
        // conflict.
        QCOMPARE(apiErrorOf(api.createPlan(gold, "key-other"))->statusCode(), 409);
        QCOMPARE(runTask(api.refreshCloudUsage("poll-1")), 8);
    }

    void demoSettingsSaveShowsOnTheShopLogin()
    {
        demo::DemoServer server;
        QVERIFY(server.listen() != 0);
        TestServices services(server.baseUrl());
        // Declared after the services, so it is destroyed before them; the screen it shows works
        // with those services.
        TestWindow window;
        runTask(services->platformApiClient().login("superadmin", "Admin@123"));
        auto* screen = new PlatformSettingsScreen(*services);
        window.navigator().pushAndRemoveAll(screen);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(child<QLineEdit>(screen, "platform_settings_color_field")->text(), "#0D9488");
        child<QLineEdit>(screen, "platform_settings_app_name_field")->setText("Kaalnadai POS");
        child<QLineEdit>(screen, "platform_settings_tagline_field")->setText("Feed for every farm");
        click(screen, "platform_settings_save_button");
        QTRY_VERIFY(!screen->isSaving());
        // Saving ends only after the branding has been read again, so the new name can be compared
        // at once, without another wait.
        BrandingProvider& branding = services->brandingProvider();
        QCOMPARE(branding.appName(), "Kaalnadai POS");
        QCOMPARE(branding.appTagline(), "Feed for every farm");
        // The untouched colour goes out with the save and comes back with its capitals, so saving
        // the name and tagline does not alter it.
        QCOMPARE(runTask(PlatformApi(services->platformApiClient()).getPlatformSettings()).primaryColor.value_or(""),
                 "#0D9488");
    }
};

// Supplies main() with the application object that widgets need. Because the Q_OBJECT class stands
// in a .cpp file, its moc code has to be included after it, or the link fails.
QTEST_MAIN(ConsoleSectionsTest)
#include "test_console_sections.moc"
