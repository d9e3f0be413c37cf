/*
 * Runs the shop login and the console login through the same tests, with a bool data column
 * choosing which Form a Fixture works on. The Fixture starts the fake server, waits for the first
 * branding reply and opens the sign-in screen; its helpers then type, click and read back
 * whichever route is on top. Held replies keep a sign-in under way so the busy state can be
 * examined, and finish() lets it end. Meanwhile a message handler gathers what the process prints,
 * and the last step searches those lines for the password and the tokens.
 */
#include "core/async/detach.h"
#include "core/services/branding_provider.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "fake_api_server.h"
#include "features/auth/login_screen.h"
#include "features/auth/pair_device_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/platform_login_screen.h"
#include "features/platform/platform_shell.h"
#include "quiet_wait.h"
#include "root/shell/app_shell.h"
#include "test_app.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString brandingPath = QStringLiteral("/api/v1/branding");
// Starts and ends with a space and has one inside, so a form that trimmed the password would send
// something different.
const QString password = QStringLiteral(" pa55 w0rd ");
// These go out in the login replies, and cleanupTestCase looks for them in the printed lines.
const char accessToken[] = "acc-7f3e9b";
const char refreshToken[] = "ref-2c81d4";

// The two sign-in forms differ in their keys, their endpoint and their shell; the behaviour
// of the form itself is the same.
struct Form {
    // Picks between the two flows wherever the expected screen, depth or session differs.
    bool console;
    QString user;
    QString password;
    QString button;
    QString loginPath;
    // The body of a successful login reply. The shop's names a tenant and permissions, the
    // console's does not.
    Json grant;
    QString error;
};

// Both forms are built on the first call and live until the process ends, so a Fixture may keep a
// plain pointer to one.
const Form& formFor(bool console)
{
    static const Form shop{false,
                           "username_field",
                           "password_field",
                           "login_button",
                           "/api/v1/auth/login",
                           {{"tenant_id", "tenant-1"},
                            {"access_token", accessToken},
                            {"refresh_token", refreshToken},
                            {"display_name", "Meena"},
                            {"permissions", Json::array({"pos.sell"})}},
                           "login_error"};
    static const Form platform{true,
                               "platform_username_field",
                               "platform_password_field",
                               "platform_login_button",
                               "/api/v1/platform/auth/login",
                               {{"access_token", accessToken},
                                {"refresh_token", refreshToken},
                                {"display_name", "Asha"}},
                               "platform_login_error"};
    return console ? platform : shop;
}

// Takes the reply by value and returns it marked to be held: the request is recorded at once, but
// its answer waits for releaseHeld().
FakeReply held(FakeReply reply)
{
    reply.hold = true;
    return reply;
}

// Everything the process prints, to prove that no secret reaches the console.
QStringList& printed()
{
    static QStringList lines;
    return lines;
}
// The handler that was in place before ours. Messages are passed on to it, so recording does not
// silence the test output.
QtMessageHandler forward = nullptr;
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    printed().append(message);
    forward(type, context, message);
}

// The shop login as the first route, over the fake server, with the first branding refresh
// already answered so that no request of it is still under way when a test ends.
struct Fixture {
    // The window is declared last of the objects and so is destroyed first, ahead of the services
    // and the server.
    FakeApiServer server;
    std::unique_ptr<TestServices> services;
    TestWindow window{{1300, 800}};
    const Form* form = nullptr;

    explicit Fixture(bool console = false)
    {
        server.listen();
        // Scripted before the services exist, because the first branding refresh starts with them.
        server.on("GET", brandingPath, FakeReply::ok(Json::object()));
        services = std::make_unique<TestServices>(server.baseUrl());
        // A network reply is delivered through the event loop, which first runs in wait(), so a
        // spy made after the services still catches the signal.
        QSignalSpy branded(&(*services)->brandingProvider(), &BrandingProvider::changed);
        QVERIFY(branded.wait());

        form = &formFor(console);
        window.navigator().pushAndRemoveAll(new LoginScreen(**services));
        // The console login is reached through the link, as a user would, which leaves the shop
        // login beneath it.
        if (console) {
            QTest::mouseClick(find<QPushButton>("platform_admin_link"), Qt::LeftButton);
            QVERIFY(qobject_cast<PlatformLoginScreen*>(window.current()));
        }
    }

    // Replaced screens may still be waiting for their deferred deletion. The destructor body runs
    // before the members go, so those screens are deleted while the services still exist.
    ~Fixture() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Looks in the current route alone. After a successful sign-in the form's widgets are
    // therefore not found, and the result is null.
    template <class T>
    T* find(const QString& key) const
    {
        return window.current() ? window.current()->findChild<T*>(key) : nullptr;
    }
    QLineEdit* userField() const { return find<QLineEdit>(form->user); }
    QLineEdit* passwordField() const { return find<QLineEdit>(form->password); }
    BusyButton* button() const { return find<BusyButton>(form->button); }
    QWidget* errorBox() const { return find<QWidget>(form->error); }
    // The failure's text: the box's one label.
    QString errorText() const { return errorBox()->findChild<QLabel*>()->text(); }
    // Counts requests that have arrived, including those whose reply is still held.
    int logins() const { return server.countOf("POST", form->loginPath); }
    // The depth with the sign-in screen on top: the console login sits on the shop login.
    int depth() const { return form->console ? 2 : 1; }
    bool onSignInScreen() const
    {
        return form->console ? qobject_cast<PlatformLoginScreen*>(window.current()) != nullptr
                             : qobject_cast<LoginScreen*>(window.current()) != nullptr;
    }
    QString barText()
    {
        const MessageBar* bar = window.messages().current();
        return bar ? bar->text : QString();
    }

    // Sends real key presses, which add to what a field already holds, so it is meant for fields
    // that are still empty.
    void fill(const QString& user, const QString& pass)
    {
        QTest::keyClicks(userField(), user);
        QTest::keyClicks(passwordField(), pass);
    }
    void clickLogIn() { QTest::mouseClick(button(), Qt::LeftButton); }
    // Lets a held sign-in finish, so nothing is under way when the test ends.
    void finish()
    {
        // The request may still be on its way to the server, and a release before it arrives would
        // free nothing.
        QTRY_VERIFY(server.heldCount() > 0);
        server.releaseHeld();
        // A sign-in is over either when its screen has left the top, so there is no button to
        // find, or when the button is no longer busy.
        QTRY_VERIFY(!button() || !button()->isBusy());
    }
};

void addFormRows()
{
    QTest::addColumn<bool>("console");
    QTest::newRow("shop") << false;
    QTest::newRow("console") << true;
}

}  // namespace

class TestLoginScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::lightTheme().apply(*qApp);
        // Installed for the whole run, so the messages of all the tests end up in one list.
        forward = qInstallMessageHandler(recordMessage);
    }

    void cleanupTestCase()
    {
        // The old handler goes back first, so no message can be added to the list while the loop
        // walks it.
        qInstallMessageHandler(forward);
        for (const QString& line : printed()) {
            // The trimmed text is contained in the full password, so this one search finds both.
            QVERIFY2(!line.contains(password.trimmed()), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String(accessToken)), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String(refreshToken)), qPrintable(line));
        }
    }

    void signInSendsTheFieldsAndReplacesTheRoute_data() { addFormRows(); }
    void signInSendsTheFieldsAndReplacesTheRoute()
    {
        QFETCH(bool, console);
        Fixture f(console);
        f.server.on("POST", f.form->loginPath, FakeReply::ok(f.form->grant));
        // The outer spaces of the user name are dropped and "ravi" is sent, while the password
        // must arrive with its spaces.
        f.fill(QStringLiteral("  ravi  "), password);
        // The field shows one bullet for each of the password's 11 characters, spaces included.
        QCOMPARE(f.passwordField()->displayText(), QString(password.size(), QChar(0x2022)));

        f.clickLogIn();
        QTRY_COMPARE(f.logins(), 1);
        const Json sent = f.server.requestsTo("POST", f.form->loginPath).at(0).json();
        QCOMPARE(sent.at("username"), "ravi");
        QCOMPARE(fromStd(sent.at("password").get<std::string>()), password);

        if (console) {
            // The shell takes the place of the console login, not of the shop login below it. The
            // depth stays 2 and going back leads to the shop login.
            QTRY_VERIFY(qobject_cast<PlatformShell*>(f.window.current()));
            QCOMPARE(f.window.navigator().depth(), 2);
            f.window.navigator().back();
            QVERIFY(qobject_cast<LoginScreen*>(f.window.current()));
        } else {
            // Here the login was the sole route, so depth 1 means it was replaced and there is no
            // way back to it.
            QTRY_VERIFY(qobject_cast<AppShell*>(f.window.current()));
            QCOMPARE(f.window.navigator().depth(), 1);
        }
        QCOMPARE(f.barText(), QString());
    }

    void onlyOneSignInRunsAtATime_data() { addFormRows(); }
    void onlyOneSignInRunsAtATime()
    {
        QFETCH(bool, console);
        Fixture f(console);
        f.server.on("POST", f.form->loginPath, held(FakeReply::error(401, "INVALID_CREDENTIALS", "No")));
        f.fill(QStringLiteral("ravi"), password);

        // Return in the user name field must not submit. The button turns busy within the call
        // that starts a sign-in, so this can be checked at once.
        QTest::keyClick(f.userField(), Qt::Key_Return);
        QVERIFY(!f.button()->isBusy());

        f.clickLogIn();
        QVERIFY(f.button()->isBusy());
        QVERIFY(!f.button()->isEnabled());
        // Tries both ways to submit while the first request is held: the disabled button, and
        // Return in the password field, which does not pass through the button.
        f.clickLogIn();
        QTest::keyClick(f.passwordField(), Qt::Key_Return);
        QTRY_COMPARE(f.logins(), 1);
        // A second request would arrive a little later, so the count is taken again after a pause.
        waitPastDelays();
        QCOMPARE(f.logins(), 1);

        f.finish();
        // The same key now does start a sign-in, which shows that it was ignored above because of
        // the running one.
        QTest::keyClick(f.passwordField(), Qt::Key_Return);
        QTRY_COMPARE(f.logins(), 2);
        f.finish();
    }

    void refusalShowsTheServersMessageUntilTheNextAttempt_data() { addFormRows(); }
    void refusalShowsTheServersMessageUntilTheNextAttempt()
    {
        QFETCH(bool, console);
        Fixture f(console);
        // One-time replies are used in the order they were added: first the plain refusal, then
        // the held one.
        f.server.once("POST", f.form->loginPath,
                      FakeReply::error(401, "INVALID_CREDENTIALS", "Wrong user name or password"));
        f.server.once("POST", f.form->loginPath, held(FakeReply::error(423, "LOCKED", "Account locked")));
        f.fill(QStringLiteral("ravi"), password);
        // isHidden() tells the box's own state and does not depend on whether its parents are on
        // screen.
        QVERIFY(f.errorBox()->isHidden());

        f.clickLogIn();
        QTRY_VERIFY(!f.button()->isBusy());
        QVERIFY(!f.errorBox()->isHidden());
        QCOMPARE(f.errorText(), "Wrong user name or password");
        QCOMPARE(f.userField()->text(), "ravi");
        QCOMPARE(f.passwordField()->text(), password);

        f.clickLogIn();
        // The held reply leaves time to see that the old message goes as the new attempt starts,
        // before any answer to it.
        QVERIFY(f.errorBox()->isHidden());
        f.finish();
        QVERIFY(!f.errorBox()->isHidden());
        QCOMPARE(f.errorText(), "Account locked");
        QVERIFY(f.onSignInScreen());
        QCOMPARE(f.barText(), QString());
    }

    // A failure that is not a refusal is not the form's to show: the busy state ends and the
    // process-wide hook reports it.
    void otherFailuresEndBusyAndReachTheErrorHook_data()
    {
        QTest::addColumn<bool>("console");
        QTest::addColumn<bool>("closed");
        QTest::newRow("shop, connection closed") << false << true;
        QTest::newRow("shop, no tokens in the reply") << false << false;
        QTest::newRow("console, connection closed") << true << true;
        QTest::newRow("console, no tokens in the reply") << true << false;
    }
    void otherFailuresEndBusyAndReachTheErrorHook()
    {
        QFETCH(bool, console);
        QFETCH(bool, closed);
        Fixture f(console);
        // The first attempt is refused so that the error box is showing; otherwise its being
        // hidden after the second attempt would prove nothing.
        f.server.once("POST", f.form->loginPath, FakeReply::error(401, "INVALID_CREDENTIALS", "Refused"));
        // Two different failures: the connection drops without a reply, or a successful reply
        // arrives that has no tokens to start a session with.
        f.server.on("POST", f.form->loginPath,
                    closed ? FakeReply::closeConnection() : FakeReply::ok({{"tenant_id", "tenant-1"}, {"display_name", "Meena"}}));
        f.fill(QStringLiteral("ravi"), password);
        f.clickLogIn();
        QTRY_VERIFY(!f.button()->isBusy());
        QVERIFY(!f.errorBox()->isHidden());

        f.clickLogIn();
        QTRY_VERIFY(f.barText().startsWith(QStringLiteral("Unexpected error: ")));
        // Some text must follow the prefix, so an error without a description would fail here.
        QVERIFY(f.barText().size() > QStringLiteral("Unexpected error: ").size());
        QCOMPARE(f.window.messages().current()->background, AppColors::globalError);
        QVERIFY(!f.button()->isBusy());
        QVERIFY(f.errorBox()->isHidden());
        QVERIFY(f.onSignInScreen());
        QCOMPARE(f.window.navigator().depth(), f.depth());
        if (console)
            QVERIFY((*f.services)->platformApiClient().status() != PlatformAuthStatus::loggedIn);
        else
            QVERIFY((*f.services)->authSession().status() != AuthStatus::loggedIn);
    }

    void aResultAfterTheScreenClosedIsDropped_data() { addFormRows(); }
    void aResultAfterTheScreenClosedIsDropped()
    {
        QFETCH(bool, console);
        Fixture f(console);
        f.server.on("POST", f.form->loginPath, held(FakeReply::ok(f.form->grant)));
        f.fill(QStringLiteral("ravi"), password);
        f.clickLogIn();
        // The request must have reached the server before the screen is closed, so that a real
        // result is waiting to be released.
        QTRY_COMPARE(f.server.heldCount(), 1);

        if (console)
            f.window.navigator().back();  // to the shop login
        else
            f.window.navigator().pushAndRemoveAll(new QWidget);
        QWidget* shown = f.window.current();
        f.server.releaseHeld();
        // The expected outcome is that nothing happens, and there is no signal for that, so a
        // fixed wait gives a late navigation time to show itself.
        QTest::qWait(200);
        QCOMPARE(f.window.current(), shown);
        // Both branches above leave one route. A shell pushed by the late result would make it
        // two, and one that replaced the route is caught by the line before.
        QCOMPARE(f.window.navigator().depth(), 1);
    }

    void registrationResultDecidesTheMessage_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << true;
        QTest::newRow("went back") << false;
    }
    void registrationResultDecidesTheMessage()
    {
        QFETCH(bool, registered);
        Fixture f;
        QTest::mouseClick(f.find<QPushButton>("register_device_link"), Qt::LeftButton);
        QVERIFY(qobject_cast<PairDeviceScreen*>(f.window.current()));
        QCOMPARE(f.window.navigator().depth(), 2);

        // pop(true) hands a result back to the login screen that opened this route, while back()
        // leaves without one.
        if (registered)
            f.window.navigator().pop(true);
        else
            f.window.navigator().back();
        // Gives the login screen a turn of the event loop to carry on after the route it opened
        // has closed.
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<LoginScreen*>(f.window.current()));
        if (registered) {
            QTRY_COMPARE(f.barText(), QStringLiteral("Device registered — you can log in now"));
            QCOMPARE(f.window.messages().current()->duration, std::chrono::milliseconds(4000));
        } else {
            QTest::qWait(50);
            QCOMPARE(f.barText(), QString());
        }
    }

    void shopLoginIsACentredColumnThatScrollsWhenLow()
    {
        Fixture f;
        QWidget* column = f.window.current()->findChild<QWidget*>("login_column");
        auto* scroll = f.window.current()->findChild<QScrollArea*>("login_scroll");
        // Both widths leave room for the full 420 pixels, so the column must keep its width and
        // only its position may change.
        for (const QSize size : {QSize(1300, 800), QSize(700, 800)}) {
            f.window.resize(size);
            QCOMPARE(column->width(), 420);
            // The centre is mapped to window coordinates first. At a width of 700 it must lie
            // within 2 pixels of 350, which allows for rounding.
            const int middle = column->mapTo(&f.window.window(), column->rect().center()).x();
            QVERIFY(qAbs(middle - size.width() / 2) <= 2);
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        }
        f.window.resize({700, 380});
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // A window narrower than the column, 380 against 420, must shrink it.
        f.window.resize({380, 800});
        QVERIFY(column->width() < 420);
    }

    void consoleLayoutFollowsTheWindowWidth()
    {
        Fixture f(true);
        QWidget* screen = f.window.current();
        auto* desktop = screen->findChild<QWidget*>("platform_login_desktop");
        auto* narrow = screen->findChild<QWidget*>("platform_login_narrow");
        // Typed before the first resize, so the text can be followed through the changes of
        // layout.
        f.fill(QStringLiteral("root"), password);
        // The switch lies at 1100: 1099 is still narrow and 1100 is wide. The steps cross it three
        // times, in both directions.
        const struct {
            int width;
            bool wide;
        } steps[] = {{1300, true}, {1099, false}, {1100, true}, {900, false}};
        for (const auto& step : steps) {
            f.window.resize({step.width, 800});
            QCOMPARE(desktop->isVisible(), step.wide);
            QCOMPARE(narrow->isVisible(), !step.wide);
            QWidget* page = step.wide ? desktop : narrow;
            // The visible page must hold the very fields that were typed into.
            QVERIFY(page->isAncestorOf(f.userField()));
            QVERIFY(f.userField()->isVisible());
            QCOMPARE(f.userField()->text(), "root");
            QCOMPARE(f.passwordField()->text(), password);
        }
        // A single user name field exists, so the layouts share it by moving it between the pages
        // and have no copies to keep in step.
        QCOMPARE(screen->findChildren<QLineEdit*>("platform_username_field").size(), 1);
    }

    void brandingRedrawsBothScreens()
    {
        Fixture f;
        QWidget* shop = f.window.current();
        QTest::mouseClick(f.find<QPushButton>("platform_admin_link"), Qt::LeftButton);
        QWidget* console = f.window.current();
        // The fixture's branding reply is an empty object, so the default name is shown.
        QCOMPARE(console->findChild<QLabel*>("platform_login_subtitle")->text(),
                 "Trovel — Super Admin Control Plane");

        f.server.on("GET", brandingPath,
                    FakeReply::ok({{"app_name", "Murugan Feeds"}, {"app_tagline", "Feeds & more"}}));
        BrandingProvider& branding = (*f.services)->brandingProvider();
        // Made before the refresh starts, so the signal cannot be missed. detach() lets the task
        // run without anyone awaiting it.
        QSignalSpy changed(&branding, &BrandingProvider::changed);
        detach(branding.refresh());
        QVERIFY(changed.wait());
        // The shop login is beneath the console login at this point and must be redrawn all the
        // same.
        QCOMPARE(shop->findChild<QLabel*>("login_app_name")->text(), "Murugan Feeds");
        QCOMPARE(shop->findChild<QLabel*>("login_tagline")->text(), "Feeds & more · Store Login");
        QCOMPARE(console->findChild<QLabel*>("platform_login_subtitle")->text(),
                 "Murugan Feeds — Super Admin Control Plane");
        QVERIFY(console->findChild<QLabel*>("platform_login_pitch")
                    ->text()
                    .startsWith("Manage every Murugan Feeds tenant — provisioning"));
    }

    void screenshots()
    {
        Fixture f;
        for (int width : {1300, 700}) {
            f.window.resize({width, 800});
            f.window.saveScreenshot(QStringLiteral("login_screen_%1").arg(width));
        }
        QTest::mouseClick(f.find<QPushButton>("platform_admin_link"), Qt::LeftButton);
        // One width on each side of the console's layout switch, so both layouts are pictured.
        for (int width : {1300, 900}) {
            f.window.resize({width, 800});
            f.window.saveScreenshot(QStringLiteral("platform_login_screen_%1").arg(width));
        }
    }
};

QTEST_MAIN(TestLoginScreens)
#include "test_login_screens.moc"
