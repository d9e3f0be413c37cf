/*
 * Exercises the platform console's shell against a fake API server: which bars it shows at a given
 * window width, what name and avatar letter it derives from the session, how often its sections
 * read their lists, and where logout leads. Fixture owns the server, the services over it and the
 * window. A test signs in through it, puts a shell on the navigator or lets the session gate show
 * one, then clicks widgets found by object name. The sign-in comes before a shell is built, and
 * the server's request counts show what was really sent.
 */
#include "core/services/branding_provider.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/elided_label.h"
#include "fake_api_server.h"
#include "features/auth/login_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/platform_login_screen.h"
#include "features/platform/platform_shell.h"
#include "features/platform/platform_sidebar.h"
#include "quiet_wait.h"
#include "root/session_gate.h"
#include "run_task.h"
#include "test_app.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString brandingPath = QStringLiteral("/api/v1/branding");
const QString loginPath = QStringLiteral("/api/v1/platform/auth/login");
const QString logoutPath = QStringLiteral("/api/v1/platform/auth/logout");

// The list each console section reads as it starts.
const QStringList sectionReads{
    QStringLiteral("/api/v1/platform/tenants"),       QStringLiteral("/api/v1/platform/audit-logs"),
    QStringLiteral("/api/v1/platform/error-logs"),    QStringLiteral("/api/v1/platform/plans"),
    QStringLiteral("/api/v1/platform/cloud-usage"),   QStringLiteral("/api/v1/platform/cloud-usage/alerts"),
    QStringLiteral("/api/v1/platform/settings"),
};

// Once every section has asked for its list and nothing more can be on its way, how often each did.
QList<int> sectionReadCounts(const FakeApiServer& server)
{
    // Polls until each path has at least one GET. Counting before that would report 0 for a
    // section that is merely slow.
    const bool allAsked = QTest::qWaitFor([&server] {
        for (const QString& path : sectionReads) {
            if (server.countOf("GET", path) == 0)
                return false;
        }
        return true;
    });
    // The empty list on a timeout cannot equal the seven ones the caller expects, so a section
    // that never asks fails the comparison.
    if (!allAsked)
        return {};
    // One request per path is certain by now. A repeated read that is still on its way gets time
    // to arrive and shows up as a 2.
    waitPastDelays();
    QList<int> counts;
    for (const QString& path : sectionReads)
        counts << server.countOf("GET", path);
    return counts;
}

// A window over the test services, with the console signed in as the given name.
struct Fixture {
    // Members are destroyed in reverse order: the window goes first, then the services, and the
    // server they talk to goes last. Keep that order when adding members.
    FakeApiServer server;
    // Made in the constructor body, not in an initialiser, because it takes the server's base URL,
    // which is read after listen().
    std::unique_ptr<TestServices> services;
    TestWindow window;

    // The name is Json so that a test can pass nullptr and have the login reply carry a null
    // display_name. With signedIn false the test chooses when and how to sign in.
    explicit Fixture(const Json& displayName = "Anitha Rajan", bool signedIn = true)
    {
        server.listen();
        server.on("GET", brandingPath, FakeReply::ok({{"app_name", "Trovel"}, {"app_tagline", nullptr}}));
        server.on("POST", logoutPath, FakeReply::ok({{"logged_out", true}}));
        // Both logs answer with an empty page. The other section lists get no reply here, so a
        // test that needs one adds it.
        for (const char* log : {"/api/v1/platform/audit-logs", "/api/v1/platform/error-logs"})
            server.on("GET", log, FakeReply::ok({{"entries", Json::array()}, {"total", 0}}));
        server.on("POST", loginPath,
                  FakeReply::ok({{"access_token", "pa"}, {"refresh_token", "pr"}, {"display_name", displayName}}));
        services = std::make_unique<TestServices>(server.baseUrl());
        // Runs the event loop until the branding reports a change, so that the scripted app name
        // has a chance to arrive before a test builds its screens.
        QSignalSpy branded(&(*services)->brandingProvider(), &BrandingProvider::changed);
        branded.wait();
        if (signedIn)
            signIn();
    }

    void signIn() { runTask((*services)->platformApiClient().login("superadmin", "secret")); }

    // The session gate at the bottom of the stack, settled on the shop login before the console
    // signs in, as at a start without stored sessions.
    SessionGate* openGate()
    {
        auto* gate = new SessionGate(**services, nullptr);
        window.navigator().pushAndRemoveAll(gate);
        // QVERIFY and its kin return without a value and so cannot be used in a function that
        // returns a pointer; qFatal stops the run instead.
        if (!QTest::qWaitFor([gate] { return qobject_cast<LoginScreen*>(gate->child()) != nullptr; }))
            qFatal("the gate did not settle on the shop login");
        // The gate is already on screen at this point, so the sign-in has to make it swap its
        // child from the shop login to the console.
        signIn();
        if (!QTest::qWaitFor([gate] { return qobject_cast<PlatformShell*>(gate->child()) != nullptr; }))
            qFatal("the gate did not show the console");
        return gate;
    }

    // A destructor body runs before the members are destroyed, so objects waiting on deleteLater()
    // are deleted here while the services and the server still exist.
    ~Fixture() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Adds the shell as a route of its own on top of whatever is there; over openGate() this makes
    // a second shell beside the gate's.
    PlatformShell* pushShell()
    {
        auto* shell = new PlatformShell(**services);
        window.navigator().push(shell);
        return shell;
    }

    // Gives null when no descendant has both the type and the name. The layout test relies on
    // that, while textOf dereferences the result and needs the label to exist.
    template <class T = QWidget>
    static T* child(QWidget* parent, const QString& key)
    {
        return parent->findChild<T*>(key);
    }
    static QString textOf(QWidget* parent, const QString& key) { return child<QLabel>(parent, key)->text(); }
};

}  // namespace

class PlatformShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two rows sit on either side of the switch: 1099 is the widest narrow layout and 1100
        // the narrowest wide one.
        QTest::newRow("1099 narrow") << 1099 << false;
        QTest::newRow("1100 wide") << 1100 << true;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        Fixture f;
        // The shell is built at 1280, which is wide. The 1099 row therefore makes a living shell
        // change its layout, and the 1100 row shows that it stays wide down to the limit.
        f.window.resize({1280, 800});
        PlatformShell* shell = f.pushShell();
        f.window.resize({width, 800});
        QTRY_COMPARE(shell->isWide(), wide);
        // findChild also finds hidden widgets, so these lines require the bars of the other layout
        // to be absent, not just invisible.
        QCOMPARE(Fixture::child(shell, "platform_sidebar") != nullptr, wide);
        QCOMPARE(Fixture::child(shell, "platform_top_bar") != nullptr, wide);
        QCOMPARE(Fixture::child(shell, "platform_app_bar") != nullptr, !wide);
        QCOMPARE(Fixture::child(shell, "shell_bottom_bar") != nullptr, !wide);
        // Both layouts offer exactly one logout button. A bar left over from the earlier layout
        // would raise the count to 2.
        QCOMPARE(shell->findChildren<QToolButton*>("platform_logout_button").size(), 1);
        QCOMPARE(Fixture::textOf(shell, "platform_section_title"), "Tenants");
        if (wide)
            QCOMPARE(Fixture::textOf(shell, "platform_app_pill"), "Trovel — Super Admin");
        // Every section sits in the same stack whatever the layout.
        QCOMPARE(Fixture::child<QStackedWidget>(shell, "platform_sections")->count(), 6);
    }

    void adminNameAndAvatarLetter_data()
    {
        QTest::addColumn<std::optional<QString>>("displayName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("letter");
        // A missing name becomes "Admin", but an empty one stays empty and only its letter falls
        // back to "A". "anitha" keeps its case while its letter is raised to "A".
        QTest::newRow("none") << std::optional<QString>() << "Admin" << "A";
        QTest::newRow("lower case") << std::optional<QString>("anitha") << "anitha" << "A";
        QTest::newRow("empty") << std::optional<QString>("") << "" << "A";
        QTest::newRow("Tamil") << std::optional<QString>(QString::fromUtf8("அனிதா")) << QString::fromUtf8("அனிதா")
                               << QString::fromUtf8("அ");
    }

    void adminNameAndAvatarLetter()
    {
        QFETCH(std::optional<QString>, displayName);
        QFETCH(QString, shown);
        QFETCH(QString, letter);
        QCOMPARE(shownAdminName(displayName), shown);
        // The letter is taken from the shown name, not from the optional one: no name gives
        // "Admin" and then "A".
        QCOMPARE(adminAvatarLetter(shown), letter);
    }

    void sessionWithoutNameShowsAdmin()
    {
        Fixture f(nullptr);
        PlatformShell* shell = f.pushShell();
        QCOMPARE(Fixture::textOf(shell, "platform_avatar"), "A");
        QCOMPARE(Fixture::child<ElidedLabel>(shell, "platform_admin_name")->text(), "Admin");
    }

    void switchingSectionsKeepsThemAndSendsNothing()
    {
        Fixture f;
        PlatformShell* shell = f.pushShell();
        auto* stack = Fixture::child<QStackedWidget>(shell, "platform_sections");
        // Kept to compare by identity later: coming back to tab 0 must show this same widget, not
        // a new one.
        QWidget* tenants = stack->currentWidget();
        // Every section ran its first load when the shell was built, the hidden ones too.
        QTRY_COMPARE(f.server.countOf("GET", "/api/v1/platform/audit-logs"), 1);
        QTRY_COMPARE(f.server.countOf("GET", "/api/v1/platform/error-logs"), 1);
        // Cleared only after both logs have been read, so that their first loads are not taken for
        // requests caused by the switching.
        f.server.clearRequests();

        QTest::mouseClick(Fixture::child<QAbstractButton>(shell, "shell_tab_1"), Qt::LeftButton);
        QTRY_COMPARE(shell->currentIndex(), 1);
        QCOMPARE(stack->currentWidget()->objectName(), "platform_audit_log_screen");
        // The typed text marks this instance of the screen. Finding it again after visits to tabs
        // 3 and 0 shows that the section was kept.
        QTest::keyClicks(Fixture::child(shell, "audit_log_filter_search"), "overdue");
        QTest::mouseClick(Fixture::child<QAbstractButton>(shell, "shell_tab_3"), Qt::LeftButton);
        QTRY_COMPARE(shell->currentIndex(), 3);
        QCOMPARE(Fixture::textOf(shell, "platform_section_title"), "Plans");
        QCOMPARE(stack->currentWidget(), shell->section(3));
        QTest::mouseClick(Fixture::child<QAbstractButton>(shell, "shell_tab_0"), Qt::LeftButton);
        QTRY_COMPARE(shell->currentIndex(), 0);
        QCOMPARE(stack->currentWidget(), tenants);
        QTest::mouseClick(Fixture::child<QAbstractButton>(shell, "shell_tab_1"), Qt::LeftButton);
        QTRY_COMPARE(shell->currentIndex(), 1);
        QCOMPARE(Fixture::child<QLineEdit>(shell, "audit_log_filter_search")->text(), "overdue");
        // Counts only after the delays have run out, so a request put off by the filter typing
        // would be caught as well.
        QCOMPARE(countAfterDelays(f.server), 0);
    }

    // Whether the console opens as a route of its own or through its login over the session gate,
    // each section reads its list once.
    void eachSectionReadsItsListOnce_data()
    {
        QTest::addColumn<bool>("throughLogin");
        QTest::newRow("pushed shell") << false;
        QTest::newRow("console login over the gate") << true;
    }
    void eachSectionReadsItsListOnce()
    {
        QFETCH(bool, throughLogin);
        Fixture f("Anitha Rajan", false);
        // Usage is read before its alerts.
        f.server.on("GET", sectionReads[4], FakeReply::ok({{"metrics", Json::array()}}));
        // On the login path the gate and the login screen are both alive when the sign-in
        // succeeds. If each opened a console, the lists would be read twice.
        if (throughLogin) {
            auto* gate = new SessionGate(**f.services, nullptr);
            f.window.navigator().pushAndRemoveAll(gate);
            QTRY_VERIFY(qobject_cast<LoginScreen*>(gate->child()));
            auto* login = new PlatformLoginScreen(**f.services);
            (void)f.window.navigator().push(login);
            Fixture::child<QLineEdit>(login, "platform_username_field")->setText("superadmin");
            Fixture::child<QLineEdit>(login, "platform_password_field")->setText("secret");
            Fixture::child<QAbstractButton>(login, "platform_login_button")->click();
        } else {
            f.signIn();
            f.pushShell();
        }
        const QList<int> once(sectionReads.size(), 1);
        QCOMPARE(sectionReadCounts(f.server), once);
    }

    void logoutOfAPushedShellLeadsBackToTheGate()
    {
        Fixture f("Anitha Rajan", false);
        SessionGate* gate = f.openGate();
        PlatformShell* shell = f.pushShell();
        // The gate, with a shell of its own inside, is the first route and the pushed shell the
        // second.
        QCOMPARE(f.window.navigator().depth(), 2);

        QTest::mouseClick(Fixture::child<QToolButton>(shell, "platform_logout_button"), Qt::LeftButton);
        // The gate again, where the shop's login and the console are both reached.
        QTRY_VERIFY(f.window.current() == gate);
        QCOMPARE(f.window.navigator().depth(), 1);
        QTRY_VERIFY(qobject_cast<LoginScreen*>(gate->child()));
        QVERIFY(gate->child()->findChild<QWidget*>("platform_admin_link"));
        // Two shells were alive at the click, the gate's and the pushed one, yet only one logout
        // may be sent.
        QCOMPARE(f.server.countOf("POST", logoutPath), 1);
        QVERIFY((*f.services)->platformApiClient().status() == PlatformAuthStatus::loggedOut);
    }

    void logoutOfAShellWithNothingUnderItOpensTheConsoleLogin()
    {
        Fixture f("Anitha Rajan", false);
        f.openGate();
        auto* shell = new PlatformShell(**f.services);
        // Takes the gate off the stack, so logout has no route to go back to and must put the
        // console login in the shell's place, leaving the depth at 1.
        f.window.navigator().pushAndRemoveAll(shell);

        QTest::mouseClick(Fixture::child<QToolButton>(shell, "platform_logout_button"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PlatformLoginScreen*>(f.window.current()));
        QCOMPARE(f.window.navigator().depth(), 1);
    }

    void logoutOfTheGatesShellShowsTheShopScreens()
    {
        Fixture f("Anitha Rajan", false);
        SessionGate* gate = f.openGate();
        // This shell is the gate's child and not a route. Logout swaps the child, while the gate
        // stays the current route at depth 1.
        auto* shell = qobject_cast<PlatformShell*>(gate->child());

        QTest::mouseClick(Fixture::child<QToolButton>(shell, "platform_logout_button"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LoginScreen*>(gate->child()));
        // The gate may change its child before the server has counted the request, so the count is
        // awaited.
        QTRY_COMPARE(f.server.countOf("POST", logoutPath), 1);
        QCOMPARE(f.window.navigator().depth(), 1);
        QVERIFY(f.window.current() == gate);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(PlatformShellTest)
#include "test_platform_shell.moc"
