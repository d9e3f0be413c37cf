// The shop's administration screens against a fake server: the store settings with its logo,
// the staff list, form and detail with their role chips, and the audit log with its export.
#include "core/platform/image_picker.h"
#include "core/platform/platform_plugins.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/form_dialog.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/auditlog/audit_log_screen.h"
#include "features/settings/logo_choice.h"
#include "features/settings/store_settings_screen.h"
#include "features/staff/reset_password_dialog.h"
#include "features/staff/staff_detail_screen.h"
#include "features/staff/staff_form_dialog.h"
#include "features/staff/staff_list_screen.h"
#include "quiet_wait.h"
#include "recording_platforms.h"
#include "run_task.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include <ctime>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString profilePath = QStringLiteral("/api/v1/settings/store-profile");
const QString prefsPath = QStringLiteral("/api/v1/settings/notification-prefs");
const QString auditPath = QStringLiteral("/api/v1/audit-logs");
const QString rolesPath = QStringLiteral("/api/v1/roles");
const QString userPath = QStringLiteral("/api/v1/users/u-1");

// The optional fields are missing here, not null, so a save has to supply the nulls itself.
const Json requiredOnly = {{"legal_name", "Sri Murugan Feeds"}, {"address_line1", "12 Bazaar St"}, {"city", "Erode"},
                           {"state_code", "33"}, {"invoice_prefix", "SMF"}};

// The ampersand in the first name is deliberate: a button would take a single one as a shortcut
// marker, which the form test checks.
Json roles()
{
    return {{"roles", Json::array({{{"id", "r-a"}, {"name", "Accounts & Reports"}},
                                   {{"id", "r-b"}, {"name", "Cashier"}},
                                   {{"id", "r-c"}, {"name", "Store Keeper"}}})}};
}

// The phone is null and the email is an empty string, because the detail screen treats them
// differently: no phone label at all, but an "Email: " label with nothing after it.
Json account(Json roleIds)
{
    return {{"id", "u-1"},      {"username", "priya"},     {"display_name", "Priya"},   {"phone", nullptr},
            {"email", ""},      {"status", "ACTIVE"},      {"last_login_at", nullptr},  {"role_ids", std::move(roleIds)}};
}

// A picker that answers with the file a test gives it.
class GivenPicker : public ImagePicker {
public:
    // Left empty, it makes the picker answer that nothing was chosen. It is read at each pick, so
    // a test can change it between clicks.
    std::optional<PickedFile> file;
    // Finishes without opening a dialog or using the parent widget.
    QCoro::Task<std::optional<PickedFile>> pickImage(QWidget*) override { co_return file; }
};

// A signed-in shop over the fake server, with a first route under the screens.
struct Shop {
    // Members are destroyed in reverse order, so the window goes first, then the services its
    // screens were given, and the server last. Keep this order when adding members.
    FakeApiServer server;
    RecordingShare share;
    // Optional because it can only be built once the server is listening and has a base URL.
    std::optional<TestServices> services;
    TestWindow window;

    // Brings the shop up in the order its parts depend on: server, platform, services, login,
    // window. The login reply must be registered before the login is sent, and its permissions are
    // the ones the session starts with.
    Shop()
    {
        server.listen();
        share.closesAtOnce = true;
        PlatformPlugins platform;
        platform.share = &share;
        services.emplace(server.baseUrl(), platform);
        server.on("POST", "/api/v1/auth/login",
                  FakeReply::ok({{"tenant_id", "t-1"}, {"access_token", "acc"}, {"refresh_token", "ref"},
                                 {"display_name", "Meena"}, {"permissions", Json::array({"tenant.admin", "user.manage"})}}));
        // A constructor has no result to report, and a test check would only return from it and
        // let the test run on without a session, so a failed login ends the whole program.
        if (!runTask((*services)->authSession().login("meena", "secret")))
            qFatal("the test login failed");
        // Forgets the login request, so a test's request counts and indexes start with the first
        // request of its own screen.
        server.clearRequests();
        window.navigator().push(new QWidget);
    }

    // Passes the services first and then the caller's arguments to the screen's constructor.
    // Register the replies for the first load before calling this, as the screen may ask for them
    // as soon as it is pushed. The returned pointer is for looking at the screen, not for deleting
    // it.
    template <class Screen, class... Args>
    Screen* push(Args&&... args)
    {
        auto* screen = new Screen(**services, std::forward<Args>(args)...);
        (void)window.navigator().push(screen);
        return screen;
    }

    // Gives the text of the message now showing, or an empty string when there is none, so
    // comparing with QString() checks that nothing was reported. The cast is needed because the
    // window's accessor is not const.
    QString bar() const
    {
        const MessageBar* shown = const_cast<TestWindow&>(window).messages().current();
        return shown ? shown->text : QString();
    }
};

// Searches the whole tree below `root` and finds hidden widgets too, so finding one says nothing
// about its visibility. A missing name ends the program instead of returning null. Tests that
// expect a widget to be absent, or wait for it to appear, call findChild directly for that reason.
template <class T>
T* child(const QObject* root, const QString& key)
{
    T* found = root->findChild<T*>(key);
    if (!found)
        qFatal("no %s", qPrintable(key));
    return found;
}

// The store settings of a shop whose profile holds the required fields only, with both of its
// parts loaded.
StoreSettingsScreen* openStoreSettings(Shop& shop)
{
    // Both replies are in place before the push, since the screen loads two things. Tests add
    // their one-time replies after this function returns, so those are left for the later
    // requests.
    shop.server.on("GET", profilePath, FakeReply::ok(requiredOnly));
    shop.server.on("GET", prefsPath, FakeReply::ok(Json::object()));
    auto* screen = shop.push<StoreSettingsScreen>();
    // The end of loading alone is not enough: the switches arrive by a request of their own, and
    // their card becomes visible only when they are in.
    const bool loaded = QTest::qWaitFor([screen] {
        return !screen->isLoading() && child<QWidget>(screen, "notification_prefs_card")->isVisibleTo(screen);
    });
    // The usual check macros return without a value, which does not fit a function that returns a
    // pointer. This marks the test as failed, and the screen is still returned.
    if (!loaded)
        QTest::qFail("the store settings did not load", __FILE__, __LINE__);
    return screen;
}

}  // namespace

// Each test builds a Shop, registers replies, pushes a screen or makes a dialog, works it through
// its named widgets, and then checks the requests the server recorded. A reply with `hold` set
// stays unanswered until releaseHeld, which gives a test time to look at the state during a save.
// Waiting checks are used wherever a reply must first arrive. Checks for something that must not
// be sent use countAfterDelays, because an immediate count could pass too early.
class AdminScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The audit log test expects local times, such as 5:30 AM for midnight UTC. The zone is
        // set before any test runs, and tzset makes the C library read the variable again.
        qputenv("TZ", "Asia/Kolkata");
        tzset();
        AppTheme::lightTheme().apply(*qApp);
    }
    void cleanup()
    {
        // Dialog answers and the current picker are shared by the whole process. A test that
        // stopped early could leave an answer for the next test's dialog, or a pointer to a picker
        // that lived on its stack.
        clearDialogAnswers();
        ImagePicker::setCurrent(nullptr);
        // The openers of the test window's routes resume on the next turn of the loop, and end.
        QCoreApplication::processEvents();
        // Processing events does not by itself carry out deferred deletions, so they are sent
        // explicitly before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Rows pair a file name and size with either the start of the data URI or the full refusal
    // text.
    void logoFilesTakeTheRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("taken");  // the data URI's head, or the refusal
        const QString tooLarge = QStringLiteral("Logo image is too large — please use one under ~800KB");
        const QString wrongType = QStringLiteral("Please choose a PNG, JPEG, or WEBP image");
        // Exactly 1,100,000 bytes is still accepted, and the extension is matched without regard
        // to case.
        QTest::newRow("limit, capital extension") << "LOGO.PNG" << 1'100'000 << "data:image/png;base64,";
        QTest::newRow("one byte over") << "logo.png" << 1'100'001 << tooLarge;
        // Both rules are broken here, and the size message wins, so size is judged before type.
        QTest::newRow("far too large, wrong type too") << "logo.gif" << 5'000'000 << tooLarge;
        QTest::newRow("gif") << "logo.gif" << 40 << wrongType;
        QTest::newRow("no extension") << "logo" << 40 << wrongType;
        // Only the part after the last dot counts, so an earlier "png" does not help. The
        // "shop.photo.JPEG" row shows the same rule accepting a name with several dots.
        QTest::newRow("png then exe") << "logo.png.exe" << 40 << wrongType;
        QTest::newRow("jpeg") << "shop.photo.JPEG" << 40 << "data:image/jpeg;base64,";
        QTest::newRow("webp") << "a.webp" << 40 << "data:image/webp;base64,";
        // An empty file is not refused. It gives the head of the URI with nothing after it.
        QTest::newRow("empty file") << "logo.png" << 0 << "data:image/png;base64,";
    }
    void logoFilesTakeTheRules()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, taken);
        // The bytes are never a real image, so an accepted row shows that the type comes from the
        // name and not from the content.
        const QByteArray bytes(size, 'x');
        const LogoPick pick = logoDataUriFor({name, bytes});
        // The expected text decides which side of the result is read. std::get throws if the
        // result holds the other one, so a wrong outcome cannot pass unnoticed.
        if (taken.startsWith("data:")) {
            QCOMPARE(std::get<QString>(pick), taken + QString::fromLatin1(bytes.toBase64()));
        } else {
            QCOMPARE(std::get<LogoRefusal>(pick).message, taken);
        }
    }

    // Saves a profile whose only edits are white space, and checks the exact body. The stored logo
    // cannot be decoded, so the screen offers "Upload Logo" as if there were none, yet the save
    // must return the stored text unchanged and not wipe it.
    void anUntouchedProfileGoesBackWholeWithNulls()
    {
        Shop shop;
        Json stored = requiredOnly;
        stored["logo_data_uri"] = "data:image/png;base64,@@@";  // does not decode
        shop.server.on("GET", profilePath, FakeReply::ok(stored));
        shop.server.on("GET", prefsPath, FakeReply::error(500, "INTERNAL", "Prefs offline"));
        shop.server.on("PUT", profilePath, FakeReply::ok(stored));
        auto* screen = shop.push<StoreSettingsScreen>();
        QTRY_VERIFY(!screen->isLoading());
        // The switches failed to load, so their card stays hidden, and the message bar stays empty
        // because the profile itself is usable.
        QTRY_VERIFY(!child<QWidget>(screen, "notification_prefs_card")->isVisibleTo(screen));
        QCOMPARE(shop.bar(), QString());
        QCOMPARE(child<QPushButton>(screen, "store_settings_upload_logo_button")->text(), "Upload Logo");
        QVERIFY(!child<QPushButton>(screen, "store_settings_remove_logo_button")->isVisibleTo(screen));
        // A field of spaces is sent as null, while " Erode " is trimmed and sent as "Erode".
        child<QLineEdit>(screen, "store_settings_gstin")->setText("   ");
        child<QLineEdit>(screen, "store_settings_city")->setText(" Erode ");

        child<QPushButton>(screen, "store_settings_save_button")->click();
        QTRY_COMPARE(shop.bar(), "Store settings saved");
        const QList<RecordedRequest> puts = shop.server.requestsTo("PUT", profilePath);
        QCOMPARE(puts.size(), 1);
        // Compares text and not parsed JSON, so the order of the fields and the presence of every
        // null are checked too.
        QCOMPARE(QString::fromUtf8(puts[0].body),
                 R"({"legal_name":"Sri Murugan Feeds","trade_name":null,"gstin":null,"fssai_license_no":null,)"
                 R"("phone":null,"email":null,"address_line1":"12 Bazaar St","address_line2":null,"city":"Erode",)"
                 R"("district":null,"state_code":"33","postal_code":null,"invoice_prefix":"SMF","receipt_header":null,)"
                 R"("receipt_footer":null,"logo_data_uri":"data:image/png;base64,@@@"})");
        // Saving the profile must not write the switches as well, least of all when they were
        // never loaded.
        QCOMPARE(countAfterDelays(shop.server, "PUT", prefsPath), 0);
    }

    // A failed profile load replaces the form, in the screen's own words: the server's message for
    // its refusal (nothing to retry), "Unexpected error loading store settings: " for a reply that
    // cannot be read, which a second try may read. Nothing reaches the error hook.
    void aFailedProfileLoadIsWordedAsTheScreenSays_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("retry");
        QTest::newRow("refused") << false << "Not allowed here" << false;
        QTest::newRow("unreadable") << true << "Unexpected error loading store settings: " << true;
    }
    void aFailedProfileLoadIsWordedAsTheScreenSays()
    {
        QFETCH(bool, unreadable);
        QFETCH(QString, shown);
        QFETCH(bool, retry);
        Shop shop;
        // A number where the legal name should be is valid JSON, so the reply arrives well but
        // fails when it is read as a profile.
        shop.server.once("GET", profilePath,
                         unreadable ? FakeReply::ok({{"legal_name", 5}})
                                    : FakeReply::error(403, "FORBIDDEN", "Not allowed here"));
        shop.server.on("GET", prefsPath, FakeReply::ok(Json::object()));
        auto* screen = shop.push<StoreSettingsScreen>();
        QTRY_VERIFY(!screen->isLoading());
        auto* error = child<FailureBox>(screen, "store_settings_error");
        QVERIFY(error->isVisibleTo(screen));
        QVERIFY(!child<QWidget>(screen, "store_settings_form")->isVisibleTo(screen));
        QVERIFY2(error->message().startsWith(shown), qPrintable(error->message()));
        // A refusal shows the server's message and nothing more, so the lengths are equal. An
        // unreadable reply adds detail after the fixed words, so its message must be longer.
        QCOMPARE(error->message().size() > shown.size(), unreadable);
        QCOMPARE(error->retryButton()->isVisibleTo(screen), retry);
        QCOMPARE(shop.bar(), QString());
    }

    // The switches failing to load say so in place of their card, with Retry; the profile works on.
    void failedSwitchesSayItWithRetry()
    {
        Shop shop;
        shop.server.on("GET", profilePath, FakeReply::ok(requiredOnly));
        // The one-time reply is used before the standing one, so the first load fails and the
        // retry succeeds.
        shop.server.once("GET", prefsPath, FakeReply::error(503, "UNAVAILABLE", "Prefs resting"));
        shop.server.on("GET", prefsPath, FakeReply::ok({{"notify_low_stock", true}}));
        auto* screen = shop.push<StoreSettingsScreen>();
        auto* failure = child<FailureBox>(screen, "notification_prefs_error");
        QTRY_VERIFY(failure->isVisibleTo(screen));
        QCOMPARE(failure->message(), "Prefs resting");
        QVERIFY(!child<QWidget>(screen, "notification_prefs_card")->isVisibleTo(screen));
        QVERIFY(child<QWidget>(screen, "store_settings_save_button")->isVisibleTo(screen));

        failure->retryButton()->click();
        QTRY_VERIFY(child<QWidget>(screen, "notification_prefs_card")->isVisibleTo(screen));
        QVERIFY(!failure->isVisibleTo(screen));
        // The switch being on shows that the retried reply was applied, and not only that the card
        // came back.
        QVERIFY(child<QAbstractButton>(screen, "notify_low_stock_switch")->isChecked());
    }

    // Either save the server took with a reply that cannot be read: reported, read again, and
    // the read failure only printed. What the reply would refill stays disabled meanwhile.
    void aSaveTakenWithAnUnreadableReplyIsDone_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("frozen");
        QTest::addColumn<QString>("done");
        QTest::newRow("profile") << profilePath << "store_settings_save_button"
                                 << QStringList{"store_settings_city", "store_settings_receipt_footer",
                                                "store_settings_upload_logo_button"}
                                 << "Store settings saved";
        QTest::newRow("notification switches") << prefsPath << "save_notification_prefs_button"
                                               << QStringList{"notify_low_stock_switch"}
                                               << "Notification preferences saved";
    }
    void aSaveTakenWithAnUnreadableReplyIsDone()
    {
        QFETCH(QString, path);
        QFETCH(QString, button);
        QFETCH(QStringList, frozen);
        QFETCH(QString, done);
        Shop shop;
        auto* screen = openStoreSettings(shop);

        // One body serves both rows: the number spoils it as a profile and the text "yes" spoils
        // it as switch settings.
        FakeReply taken = FakeReply::ok({{"legal_name", 5}, {"notify_low_stock", "yes"}});
        taken.hold = true;
        shop.server.once("PUT", path, taken);
        FakeReply reread = FakeReply::ok(path == profilePath ? requiredOnly : Json::object());
        reread.hold = true;
        // The first load has already happened, so this held reply goes to the second read, the one
        // that follows the unreadable save.
        shop.server.once("GET", path, reread);
        child<QPushButton>(screen, button)->click();
        // Waits until the save has reached the server. From here to releaseHeld the save is
        // certainly still running, so the disabled state can be checked without a race.
        QTRY_COMPARE(shop.server.heldCount(), 1);
        for (const QString& key : frozen)
            QVERIFY2(!child<QWidget>(screen, key)->isEnabled(), qPrintable(key));
        shop.server.releaseHeld();
        // Two reads are the first load and the one after the save.
        QTRY_COMPARE(shop.server.countOf("GET", path), 2);
        QTRY_COMPARE(shop.server.heldCount(), 1);
        // The save is reported while the second read is still held, so the message does not depend
        // on that read.
        QCOMPARE(shop.bar(), done);
        shop.server.releaseHeld();
        // Only when the second read is answered may the fields be used again, since its values
        // could otherwise overwrite something just typed.
        for (const QString& key : frozen)
            QTRY_VERIFY2(child<QWidget>(screen, key)->isEnabled(), qPrintable(key));
        QCOMPARE(shop.bar(), done);
    }

    // Covers both save buttons. The row with the click into the city field uses the switches'
    // save, because a profile save disables that field.
    void aSaveGivesTheFocusBackToItsButton_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("movedOn");  // the person clicks into a field while the save runs
        QTest::newRow("profile") << profilePath << "store_settings_save_button" << false;
        QTest::newRow("notification switches") << prefsPath << "save_notification_prefs_button" << false;
        QTest::newRow("moved on meanwhile") << prefsPath << "save_notification_prefs_button" << true;
    }
    void aSaveGivesTheFocusBackToItsButton()
    {
        QFETCH(QString, path);
        QFETCH(QString, button);
        QFETCH(bool, movedOn);
        Shop shop;
        auto* screen = openStoreSettings(shop);
        // A widget can be the application's focus widget only in an active window.
        shop.window.window().activateWindow();

        FakeReply saved = FakeReply::ok(path == profilePath ? requiredOnly : Json::object());
        saved.hold = true;
        shop.server.once("PUT", path, saved);
        auto* save = child<QPushButton>(screen, button);
        // The button is pressed from the keyboard while it has the focus. It is then disabled for
        // the length of the save, and a disabled widget cannot keep the focus, so the screen has
        // to hand it back.
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
        QTRY_COMPARE(shop.server.heldCount(), 1);
        QVERIFY(!save->isEnabled());
        auto* city = child<QLineEdit>(screen, "store_settings_city");
        if (movedOn)
            QTest::mouseClick(city, Qt::LeftButton);
        shop.server.releaseHeld();
        QTRY_VERIFY(save->isEnabled());
        // Lets work queued by the end of the save run first, so that in the "moved on" row a late
        // return of the focus to the button would be noticed.
        QCoreApplication::processEvents();
        QWidget* expected = movedOn ? static_cast<QWidget*>(city) : save;
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }

    // Takes the logo through picking, replacing, a refused file and removal, and then saves. The
    // form's check of required fields is tried on the way.
    void aPickedLogoShowsAndARemovedOneIsSentAsNull()
    {
        Shop shop;
        shop.server.on("PUT", profilePath, FakeReply::ok(requiredOnly));
        GivenPicker picker;
        ImagePicker::setCurrent(&picker);
        auto* screen = openStoreSettings(shop);
        auto* upload = child<QPushButton>(screen, "store_settings_upload_logo_button");
        auto* remove = child<QPushButton>(screen, "store_settings_remove_logo_button");

        // Bytes that decode yet are no picture count as a logo, shown as the placeholder.
        QImage square(8, 8, QImage::Format_RGB32);
        square.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        square.save(&buffer, "PNG");
        // The first round picks a real PNG and expects it drawn. The second picks plain text under
        // the same name, which still counts as a logo but must not be drawn.
        for (const auto& [bytes, drawn] : {std::pair{png, true}, std::pair{QByteArray("not a picture"), false}}) {
            picker.file = PickedFile{"logo.png", bytes};
            upload->click();
            QTRY_COMPARE(upload->text(), "Replace Logo");
            QVERIFY(remove->isVisibleTo(screen));
            QCOMPARE(child<QLabel>(screen, "store_settings_logo_preview")->property("showsLogo").toBool(), drawn);
        }
        // These are valid PNG bytes, refused because of the file name alone.
        picker.file = PickedFile{"logo.gif", png};
        upload->click();
        QTRY_COMPARE(shop.bar(), "Please choose a PNG, JPEG, or WEBP image");

        // Removing takes effect in the form at once and asks the server for nothing, so the text
        // is compared without waiting.
        remove->click();
        QCOMPARE(upload->text(), "Upload Logo");
        // A required field of spaces stops the save, with its message.
        child<QLineEdit>(screen, "store_settings_legal_name")->setText("   ");
        child<QPushButton>(screen, "store_settings_save_button")->click();
        QCOMPARE(child<QLabel>(screen, "store_settings_legal_name_message")->text(), "Legal Name is required");
        QCOMPARE(countAfterDelays(shop.server, "PUT", profilePath), 0);
        child<QLineEdit>(screen, "store_settings_legal_name")->setText("SMF");
        child<QPushButton>(screen, "store_settings_save_button")->click();
        QTRY_COMPARE(shop.server.countOf("PUT", profilePath), 1);
        // `at` throws when the key is missing, so this also shows that the null is really sent and
        // the field not simply left out.
        QVERIFY(shop.server.requestsTo("PUT", profilePath)[0].json().at("logo_data_uri").is_null());
        // Lets the save finish before the shop is torn down.
        QTRY_VERIFY(!screen->isSaving());
    }

    // Works the form on its own, without the staff list, and reads its answer. The roles still
    // come from the server, so the chips must be waited for.
    void theFormKeepsTheOrderOfChoosingAndThePasswordRule()
    {
        Shop shop;
        shop.server.on("GET", rolesPath, FakeReply::ok(roles()));
        StaffFormDialog dialog(nullptr, (*shop.services)->apiClient(), std::nullopt);
        dialog.show();
        QTRY_VERIFY(dialog.findChild<QPushButton*>("staff_role_chip_r-c"));
        // The doubled ampersand is how a button shows a single one.
        QCOMPARE(child<QPushButton>(&dialog, "staff_role_chip_r-a")->text(), "Accounts && Reports");
        // Follows the order of choosing: r-a on, r-b on, r-a off, r-a on again. Taking r-a off
        // loses its first place, so the answer is r-b, r-a.
        for (const char* tap : {"r-a", "r-b", "r-a", "r-a"})
            child<QPushButton>(&dialog, QStringLiteral("staff_role_chip_") + tap)->click();
        child<QLineEdit>(&dialog, "staff_username_field")->setText("  ravi ");
        child<QLineEdit>(&dialog, "staff_display_name_field")->setText(" Ravi ");
        child<QLineEdit>(&dialog, "staff_phone_field")->setText("   ");
        // Seven characters, one short of the limit. The form shows the message and stays open.
        child<QLineEdit>(&dialog, "staff_password_field")->setText("1234567");
        child<QPushButton>(&dialog, "staff_form_submit")->click();
        QCOMPARE(child<QLabel>(&dialog, "staff_password_message")->text(), "At least 8 characters");
        QVERIFY(dialog.isVisible());
        // Eight spaces are accepted and returned as typed: the password is not trimmed, unlike the
        // user name, and a phone of spaces becomes no phone at all.
        child<QLineEdit>(&dialog, "staff_password_field")->setText("        ");
        child<QPushButton>(&dialog, "staff_form_submit")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const StaffFormResult result = dialog.answer();
        QCOMPARE(result.roleIds, (QStringList{"r-b", "r-a"}));
        QCOMPARE(result.username, "ravi");
        QCOMPARE(result.password, "        ");
        QVERIFY(!result.phone);
    }

    // A create the server refused is kept: the next form opens refilled, its password replaced by
    // what is typed, and an unchanged account goes out under the same key. Cancel gives it up.
    void aRefusedStaffCreateRefillsTheNextForm()
    {
        Shop shop;
        shop.server.on("GET", "/api/v1/users", FakeReply::ok({{"users", Json::array()}}));
        shop.server.once("GET", rolesPath, FakeReply::error(503, "UNAVAILABLE", "Roles resting"));
        shop.server.on("GET", rolesPath, FakeReply::ok(roles()));
        shop.server.on("POST", "/api/v1/users", FakeReply::error(503, "UNAVAILABLE", "Try again"));
        auto* screen = shop.push<StaffListScreen>();
        QTRY_VERIFY(!screen->isLoading());
        auto* add = child<QPushButton>(screen, "add_staff_fab");

        // The roles fail first: the form says so, and Retry brings the chips.
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* failure = child<FailureBox>(&dialog, "staff_roles_error");
            QTRY_VERIFY(failure->isVisibleTo(&dialog));
            QVERIFY(failure->message().startsWith("Failed to load roles: "));
            failure->retryButton()->click();
            QTRY_VERIFY(dialog.findChild<QPushButton*>("staff_role_chip_r-b"));
            child<QPushButton>(&dialog, "staff_role_chip_r-b")->click();
            child<QLineEdit>(&dialog, "staff_username_field")->setText("ravi");
            child<QLineEdit>(&dialog, "staff_display_name_field")->setText("Ravi");
            child<QLineEdit>(&dialog, "staff_password_field")->setText("secret123");
            child<QPushButton>(&dialog, "staff_form_submit")->click();
        });
        add->click();
        QTRY_COMPARE(shop.server.countOf("POST", "/api/v1/users"), 1);
        QTRY_COMPARE(shop.bar(), "Try again");
        // The button is usable again only when the refused create has been dealt with, so the next
        // click waits for that.
        QTRY_VERIFY(add->isEnabled());

        QString refilled;
        // The form is submitted without any change, which is the case where the key must stay the
        // same. What it was refilled with is collected here and compared in the test body, because
        // a failed check in the lambda would leave only the lambda.
        DialogAnswerer::answerNext([&refilled](QDialog& dialog) {
            QTRY_VERIFY(dialog.findChild<QPushButton*>("staff_role_chip_r-b"));
            refilled = child<QLineEdit>(&dialog, "staff_username_field")->text() + "|" +
                       child<QLineEdit>(&dialog, "staff_password_field")->text() + "|" +
                       (child<QPushButton>(&dialog, "staff_role_chip_r-b")->isChecked() ? "r-b" : "");
            child<QPushButton>(&dialog, "staff_form_submit")->click();
        });
        add->click();
        QTRY_COMPARE(shop.server.countOf("POST", "/api/v1/users"), 2);
        QCOMPARE(refilled, "ravi|secret123|r-b");
        QTRY_VERIFY(add->isEnabled());

        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* password = child<QLineEdit>(&dialog, "staff_password_field");
            password->setFocus();
            // The field opens holding "secret123". Typing must replace it, not add to it, so the
            // result is "fresh4567" alone.
            QTest::keyClicks(password, "fresh4567");
            QCOMPARE(password->text(), "fresh4567");
            QTest::mouseClick(static_cast<FormDialog&>(dialog).cancelButton(), Qt::LeftButton);
        });
        add->click();
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        // Cancelling drops the kept create from the session's pending writes, so a later form
        // would start empty.
        QTRY_VERIFY(!pendingStaffCreate((*shop.services)->authSession().pendingWrites()).kept());
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", "/api/v1/users");
        // With the same key and the same body, the second request can be recognised as a repeat of
        // the first and not as another account.
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        QCOMPARE(QString::fromUtf8(posts[1].body), QString::fromUtf8(posts[0].body));
    }

    // Each role change sends the full list and not a difference, so a tap based on an outdated
    // list could drop or restore a role. The request bodies show which list each tap started from.
    void aRoleTappedWhileAChangeRunsDropsNothing()
    {
        Shop shop;
        shop.server.on("GET", userPath, FakeReply::ok(account({"r-a", "r-b"})));
        shop.server.on("GET", rolesPath, FakeReply::ok(roles()));
        auto* screen = shop.push<StaffDetailScreen>(QStringLiteral("u-1"));
        QTRY_VERIFY(screen->account() && !screen->isLoading());
        QCOMPARE(child<QLabel>(screen, "staff_status_text")->accessibleName(), "Status: ACTIVE");
        QVERIFY(!screen->findChild<QLabel*>("staff_detail_phone"));
        QCOMPARE(child<QLabel>(screen, "staff_detail_email")->text(), "Email: ");

        FakeReply held = FakeReply::ok(Json::object());
        held.hold = true;
        shop.server.once("PUT", userPath + "/roles", held);
        child<QPushButton>(screen, "staff_detail_role_chip_r-b")->click();
        QTRY_COMPARE(shop.server.countOf("PUT", userPath + "/roles"), 1);
        // A tap on another chip while the change is held must send nothing. It would otherwise be
        // the second request below, with a list made before the first change was done.
        QTest::mouseClick(child<QPushButton>(screen, "staff_detail_role_chip_r-c"), Qt::LeftButton);
        // Replaced before the release, because the screen reads the account again after the change
        // and must then find r-b gone.
        shop.server.on("GET", userPath, FakeReply::ok(account({"r-a"})));
        shop.server.releaseHeld();
        QTRY_VERIFY(!child<QPushButton>(screen, "staff_detail_role_chip_r-b")->isChecked());
        QTRY_VERIFY(child<QPushButton>(screen, "staff_detail_role_chip_r-c")->isEnabled());

        shop.server.on("PUT", userPath + "/roles", FakeReply::ok(Json::object()));
        child<QPushButton>(screen, "staff_detail_role_chip_r-c")->click();
        QTRY_COMPARE(shop.server.countOf("PUT", userPath + "/roles"), 2);
        const QList<RecordedRequest> puts = shop.server.requestsTo("PUT", userPath + "/roles");
        QCOMPARE(QString::fromUtf8(puts[0].body), R"({"role_ids":["r-a"]})");
        // r-c is added to the reloaded list, r-a, so r-b does not come back.
        QCOMPARE(QString::fromUtf8(puts[1].body), R"({"role_ids":["r-a","r-c"]})");
        QTRY_VERIFY(child<QPushButton>(screen, "staff_detail_role_chip_r-c")->isEnabled());

        // Chosen from the keyboard, a chip has the focus again once its change and reload are done.
        shop.window.window().activateWindow();
        auto* chip = child<QPushButton>(screen, "staff_detail_role_chip_r-b");
        chip->setFocus();
        // Getting the focus may take a turn of the event loop, and the key press below is meant
        // for a chip that has it.
        QTRY_VERIFY(chip->hasFocus());
        QTest::keyClick(chip, Qt::Key_Space);
        QTRY_COMPARE(shop.server.countOf("PUT", userPath + "/roles"), 3);
        QTRY_VERIFY(!screen->isLoading() && chip->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), child<QPushButton>(screen, "staff_detail_role_chip_r-b"));
    }

    // A reset cancelled while in flight is kept, since its reply may be lost: when it fails,
    // the dialog reopens refilled, typing replaces the password, and the changed password goes
    // under a new key. A reset in flight holds both ways to send it again, and the dialog says
    // it is being sent.
    void aRefilledPasswordIsReplacedAndAResetInFlightHoldsItsButtons()
    {
        Shop shop;
        const QString resetPath = userPath + "/reset-password";
        shop.server.on("GET", userPath, FakeReply::ok(account({"r-a"})));
        shop.server.on("GET", rolesPath, FakeReply::ok(roles()));
        FakeReply refused = FakeReply::error(503, "UNAVAILABLE", "Try again");
        refused.hold = true;
        // Held first and refused later, so the dialog can be cancelled while the outcome is still
        // unknown.
        shop.server.once("POST", resetPath, refused);
        auto* screen = shop.push<StaffDetailScreen>(QStringLiteral("u-1"));
        QTRY_VERIFY(screen->account() && !screen->isLoading());
        auto* action = child<QToolButton>(screen, "reset_staff_password_button");
        DialogAnswerer::answerNext([&shop](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("reset_password_field"), "abc12345");
            QTest::mouseClick(dialog.findChild<QPushButton*>("reset_password_submit"), Qt::LeftButton);
            // Cancelling before the request has arrived would test an ordinary cancel and not one
            // in flight.
            QTRY_COMPARE(shop.server.heldCount(), 1);
            QTest::mouseClick(static_cast<FormDialog&>(dialog).cancelButton(), Qt::LeftButton);
        });
        action->click();
        QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
        // Closing the dialog did not withdraw the request: it is still waiting at the server.
        QTRY_COMPARE(shop.server.heldCount(), 1);
        shop.server.releaseHeld();
        QTRY_VERIFY(action->isEnabled());

        FakeReply held = FakeReply::ok(Json::object());
        held.hold = true;
        shop.server.once("POST", resetPath, held);
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>("reset_password_field");
            QCOMPARE(field->text(), "abc12345");
            // End moves the cursor and clears any selection, so the typing that follows would be
            // appended if replacing relied on selected text.
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, "newpass99");
            QTest::mouseClick(dialog.findChild<QPushButton*>("reset_password_submit"), Qt::LeftButton);
        });
        action->click();
        QTRY_COMPARE(shop.server.heldCount(), 1);
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", resetPath);
        QCOMPARE(QString::fromStdString(posts[1].json().at("new_password").get<std::string>()), "newpass99");
        // The body differs from the first attempt, so sending it under the old key would pass off
        // a new password as a repeat.
        QVERIFY(posts[1].header("Idempotency-Key") != posts[0].header("Idempotency-Key"));
        QVERIFY(!action->isEnabled());

        // Built directly, since the button that opens it is disabled during the reset. It gets the
        // same pending reset as the screen, which is how it knows of a request it did not send.
        // Being on the stack and declared after the shop, it is destroyed before its parent
        // screen.
        ResetPasswordDialog reopened(screen, (*shop.services)->apiClient(), QStringLiteral("u-1"),
                                     pendingPasswordReset((*shop.services)->authSession().pendingWrites(), "u-1"));
        QVERIFY(!child<QPushButton>(&reopened, "reset_password_submit")->isEnabled());
        QVERIFY(child<QLabel>(&reopened, "reset_password_sending")->isVisibleTo(&reopened));
        shop.server.releaseHeld();
        QTRY_COMPARE(shop.bar(), "Password reset — share the new password with the staff member");
        QVERIFY(action->isEnabled());
        // The open dialog follows the pending reset: when the reply arrives, it can send again and
        // no longer says that it is sending.
        QVERIFY(child<QPushButton>(&reopened, "reset_password_submit")->isEnabled());
        QVERIFY(!child<QLabel>(&reopened, "reset_password_sending")->isVisibleTo(&reopened));
    }

    // Takes two entries through the list, the search, the detail dialog and the export. The second
    // entry has no actor, entity id or reason, which tests how the export writes missing values.
    void theAuditLogSearchesShowsAndExports()
    {
        Shop shop;
        Clock::setForTests(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        // Resets the clock even when a failed check leaves the test early, so later tests do not
        // run on the fixed date.
        const auto clock = qScopeGuard([] { Clock::reset(); });
        // Key "b" stands before "a" on purpose: the detail dialog must keep the order received and
        // not sort the keys.
        const Json after = {{"status", "CLOSED"}, {"counted_cash", "18000.00"}, {"lines", {{{"b", 1}, {"a", 2}}}}};
        const Json entries = {{"entries", Json::array({{{"id", "a-1"}, {"actor_name", "Senthil"}, {"action_code", "EOD_CLOSED"},
                                                        {"entity_type", "EOD_SESSION"}, {"entity_id", "42"},
                                                        {"reason", "Short, coins"}, {"after", after},
                                                        {"created_at", "2026-12-14T00:00:00Z"}},
                                                       {{"id", "a-2"}, {"action_code", "CONTRA_APPROVED"},
                                                        {"entity_type", "CONTRA"}, {"created_at", "2026-12-13T10:00:00Z"}}})}};
        shop.server.on("GET", auditPath, FakeReply::ok(entries));
        auto* screen = shop.push<AuditLogScreen>();
        QTRY_COMPARE(screen->entries().size(), std::size_t(2));
        // The first request is the screen's own load, as the login was cleared from the record.
        QCOMPARE(shop.server.requests().at(0).target(), auditPath + "?limit=50&offset=0");
        const QWidget* row = child<QWidget>(screen, "audit_log_item_a-1");
        // Midnight UTC is shown five and a half hours later, still on 14 December.
        QCOMPARE(child<QLabel>(row, "audit_log_row_subtitle")->text(), "EOD_SESSION · Senthil · 14 Dec 2026, 5:30 AM");

        // A pending pause restarts with each change; only the last text goes.
        auto* field = child<QLineEdit>(screen, "audit_log_search_field");
        QTest::keyClicks(field, "a");
        QTest::keyClicks(field, " b");
        // One request is the first load and the other is the search, so the separate changes of
        // text led to a single search.
        QCOMPARE(countAfterDelays(shop.server, "GET", auditPath), 2);
        // The space in "a b" is written as a plus sign, and the search starts from offset 0.
        QCOMPARE(shop.server.requests().last().target(), auditPath + "?q=a+b&limit=50&offset=0");

        bool shown = false;
        DialogAnswerer::answerNext([&shown](QDialog& dialog) {
            QCOMPARE(child<QLabel>(&dialog, "audit_log_detail_entity")->text(), "Entity: EOD_SESSION (42)");
            QCOMPARE(child<QPlainTextEdit>(&dialog, "audit_log_detail_json")->toPlainText(),
                     "{\n  \"status\": \"CLOSED\",\n  \"counted_cash\": \"18000.00\",\n  \"lines\": [\n    {\n"
                     "      \"b\": 1,\n      \"a\": 2\n    }\n  ]\n}");
            shown = clickButton(dialog, "Close");
        });
        // Return on a row must open the detail dialog just as choosing it would. `shown` turns
        // true only after the dialog's checks were reached and Close was found.
        QTest::keyClick(child<QWidget>(screen, "audit_log_item_a-1"), Qt::Key_Return);
        QTRY_VERIFY(shown);

        child<QToolButton>(screen, "audit_log_export_csv_button")->click();
        QTRY_COMPARE(shop.share.calls, 1);
        // The date in the name comes from the clock set above, not from the entries.
        QCOMPARE(shop.share.fileName, "audit-log-2026-12-15.csv");
        // A field containing a comma is put in quotes, which covers every time shown here as well
        // as the reason "Short, coins". Missing values become empty fields, so the second row ends
        // in three commas... the entity type is followed by nothing for id, actor and reason.
        QCOMPARE(QString::fromUtf8(shop.share.content),
                 "Date/Time,Action,Entity Type,Entity Id,Actor,Reason\n"
                 "\"14 Dec 2026, 5:30 AM\",EOD_CLOSED,EOD_SESSION,42,Senthil,\"Short, coins\"\n"
                 "\"13 Dec 2026, 3:30 PM\",CONTRA_APPROVED,CONTRA,,,\n");
    }
};

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(AdminScreensTest)
#include "test_admin_screens.moc"
