/*
 * Drives the device pairing, pairing-code and device management screens through real mouse and key
 * events against a fake HTTP server, and checks both what they show and which requests they send.
 * A test scripts the server's replies, builds services and a window on its base URL, pushes a
 * screen, acts on it by object name and then waits for the result. Requests and screen updates
 * arrive through the event loop, so the checks after a request poll, while plain compares are kept
 * for state that must already hold. Time in the pairing countdown comes from a settable clock, so
 * expiry is tested without waiting for it.
 */
#include "core/json/json.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/auth/device_management_screen.h"
#include "features/auth/generate_pairing_code_screen.h"
#include "features/auth/pair_device_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"
#include "widget_keys.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace trovel::test {

namespace {

// Replies are scripted by method and bare path. A search's query does not take part in the match,
// so one GET entry answers both the full list and a search such as ?q=coun.
const QString devicesPath = QStringLiteral("/api/v1/devices");
const QString registerPath = QStringLiteral("/api/v1/devices/register");
const QString pairingPath = QStringLiteral("/api/v1/devices/pairing-codes");
// The countdown tests start from this instant and state expiries relative to it. It is in UTC, so
// sums such as 04:50:00 minus 04:45:53 = 4:07 do not depend on the local zone.
const QDateTime now = QDateTime(QDate(2025, 3, 1), QTime(4, 45, 53), Qt::UTC);

// Builds one device as the list reply carries it. Without lastSeen the last_seen_at key is still
// sent, with a JSON null as its value. The malformed-reply test erases registered_at from this
// object to make it unreadable for the screen.
Json device(const QString& id, const QString& name, const QString& status, const Json& lastSeen = nullptr)
{
    return {{"id", toStd(id)},
            {"display_name", toStd(name)},
            {"platform", "WINDOWS"},
            {"status", toStd(status)},
            {"security_state", "TRUSTED"},
            {"registered_at", "2025-01-10T09:00:00Z"},
            {"last_seen_at", lastSeen}};
}

FakeReply devicesReply(Json devices)
{
    return FakeReply::ok({{"devices", std::move(devices)}});
}

// ISODate writes whole seconds, so milliseconds in expiry would be dropped. A UTC value gets a Z
// suffix: now plus 300 seconds becomes 2025-03-01T04:50:53Z.
FakeReply pairingReply(const char* code, const QDateTime& expiry)
{
    return FakeReply::json(201, {{"code", code}, {"expires_at", toStd(expiry.toString(Qt::ISODate))}});
}

// With no message showing, the result is a null QString, which compares equal to an empty one.
// Tests can thus assert that nothing was reported without checking for a bar first.
QString messageBarText(TestWindow& window)
{
    const MessageBar* bar = window.messages().current();
    return bar ? bar->text : QString();
}

}  // namespace

// The private slots are the tests, and a slot ending in _data supplies the rows for the slot of
// the same name. init() makes a new server for each test or row, but services and window wait for
// start(), because one test needs a different base URL.
class DeviceScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // The services are built for the server's URL and the screens in the window are built from the
    // services, so cleanup() tears these down in the opposite order.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<TestWindow> m_window;

    // Must run before a screen is made, since screens take their services from here. The session
    // is held from the start, which lets the registration test prove that its request carries no
    // Authorization header. The blank page at the bottom of the stack gives a popped screen
    // something to return to.
    void start(const QString& baseUrl)
    {
        m_services = std::make_unique<TestServices>(baseUrl);
        m_services->holdSession(QStringLiteral("shop-access"));
        m_window = std::make_unique<TestWindow>(QSize(1000, 760));
        m_window->navigator().pushAndRemoveAll(new QWidget);
    }

    // Shows a new screen and lets pending events run, so that it is laid out and visible before
    // the test acts on it. Pass result when the test needs the value the screen pops with; without
    // it the task is dropped here and the screen stays open all the same.
    template <class Screen>
    Screen* push(QCoro::Task<Navigator::Result>* result = nullptr)
    {
        auto* screen = new Screen(**m_services);
        auto task = m_window->navigator().push(screen);
        if (result)
            *result = std::move(task);
        QCoreApplication::processEvents();
        return screen;
    }

    // The clock is set after the screen is shown but before the test can ask for a code, so each
    // countdown runs on m_now. The lambda reads the member at each call, which means that
    // assigning m_now moves a countdown already under way.
    GeneratePairingCodeScreen* pushGenerator()
    {
        auto* screen = push<GeneratePairingCodeScreen>();
        screen->setClock([this] { return m_now; });
        return screen;
    }

    // The generator's idea of the current time. Tests move it forward, and init() puts it back so
    // that no test starts with the time left by another.
    QDateTime m_now = now;

    QString pill(QWidget* screen) { return child<QLabel>(screen, "pairing_code_countdown")->text(); }
    // Reads the colour from the palette, so it sees a change made through the palette and not one
    // made by a style sheet.
    QColor codeColour(QWidget* screen)
    {
        return child<QLabel>(screen, "pairing_code_display")->palette().color(QPalette::WindowText);
    }

    void tapCode(QWidget* screen)
    {
        QTest::mouseClick(child(screen, "pairing_code_display"), Qt::LeftButton);
    }

    // Picks out the rows by object name prefix, in child order, which the status test relies on to
    // match them with the reply. The pointers are good until the list is rebuilt, so tests call
    // this again after each search or reload.
    static QList<QWidget*> rows(QWidget* screen)
    {
        QList<QWidget*> found;
        for (QWidget* widget : child(screen, "device_results_list")->findChildren<QWidget*>())
            if (widget->objectName().startsWith("device_item_"))
                found << widget;
        return found;
    }

    // True when the results area is showing without the text for an empty result. It says nothing
    // about rows: while the first search is pending, the list counts as shown although it has
    // none.
    static bool showsList(QWidget* screen)
    {
        auto* results = child<QScrollArea>(screen, "device_results_list");
        return results->isVisible() && !child(screen, "device_results_empty")->isVisible();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Last-seen times show in local time; fix the zone so the texts are known.
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library read TZ again, as it may already have taken in another zone.
        tzset();
        // Applied once to the whole application, before start() builds a window.
        AppTheme::lightTheme().apply(*qApp);
    }

    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        // A failed check in init() makes Qt Test skip the test function, so no test runs against a
        // server that is not listening.
        QVERIFY(m_server->listen());
        m_now = now;
    }

    // Runs after failed tests too. Answers that no dialog used are cleared first, so they cannot
    // answer a dialog of the next test. Screens go before the services they were built from, and
    // the server goes last.
    void cleanup()
    {
        trovel::test::clearDialogAnswers();
        m_window.reset();
        m_services.reset();
        m_server.reset();
        // Objects given to deleteLater() would otherwise wait for an event loop and could live on
        // into the next test. The null receiver means that those of all objects are deleted now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // --- registration ---

    void registrationSendsTrimmedTextsAndPopsTrue_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("typeName");  // false: the prefilled name stays
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sentCode");
        QTest::addColumn<QString>("sentName");
        // Blanks around the code are cut but its case is kept: " 7k89m " goes out as "7k89m".
        QTest::newRow("prefilled name, lower-case code in blanks")
            << " 7k89m " << false << "" << "7k89m" << "Counter Tablet";
        // A cleared name and one of spaces are both empty after trimming, and both are replaced by
        // the same fallback name.
        QTest::newRow("empty name") << "7K89M" << true << "" << "7K89M" << "Unnamed Device";
        QTest::newRow("name of spaces") << "7K89M" << true << "   " << "7K89M" << "Unnamed Device";
        QTest::newRow("name trimmed") << "7K89M" << true << "  Godown PC " << "7K89M" << "Godown PC";
    }

    void registrationSendsTrimmedTextsAndPopsTrue()
    {
        QFETCH(QString, code);
        QFETCH(bool, typeName);
        QFETCH(QString, name);
        QFETCH(QString, sentCode);
        QFETCH(QString, sentName);
        start(m_server->baseUrl());
        // The device in this reply is a text where an object might be expected. The screen must
        // still pop with true, so success may not depend on reading the body.
        m_server->on("POST", registerPath, FakeReply::json(201, {{"device", "not read"}}));

        auto* screen = new PairDeviceScreen(**m_services);
        // Pushed here directly, not through push(), because pushFor<bool> gives a typed result to
        // compare with.
        auto result = m_window->navigator().pushFor<bool>(screen);
        QCoreApplication::processEvents();
        auto* codeField = child<QLineEdit>(screen, "pairing_code_field");
        // The code field has the focus on opening, so a user can type the code at once.
        QCOMPARE(m_window->window().focusWidget(), codeField);
        QCOMPARE(child<QLineEdit>(screen, "device_name_field")->text(), "Counter Tablet");
        QTest::keyClicks(codeField, code);
        if (typeName) {
            auto* nameField = child<QLineEdit>(screen, "device_name_field");
            nameField->clear();
            QTest::keyClicks(nameField, name);
        }
        QTest::mouseClick(child(screen, "register_device_button"), Qt::LeftButton);

        // Runs the event loop until the screen pops. An empty optional would mean that it closed
        // without a value.
        QCOMPARE(runTask(std::move(result)), std::optional<bool>(true));
        const QList<RecordedRequest> sent = m_server->requestsTo("POST", registerPath);
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent[0].hasHeader("Authorization"));
        // The id made for the registration is the one kept for every later sign-in.
        const QString uuid = m_services->secureStore.values().value("device_uuid");
        // 36 characters is the usual text form of a UUID: 32 hex digits and 4 hyphens, without
        // braces.
        QCOMPARE(uuid.size(), 36);
        Json expected = Json::object();
        expected["code"] = toStd(sentCode);
        expected["device_uuid"] = toStd(uuid);
        expected["display_name"] = toStd(sentName);
        expected["platform"] = "OTHER";
        // The whole body is compared, so an extra field fails the test just as a missing one does.
        QCOMPARE(sent[0].body, toJsonBytes(expected));
    }

    void failedRegistrationShowsTheMessageAndKeepsTheForm_data()
    {
        QTest::addColumn<bool>("serverUp");
        QTest::newRow("refused by the server") << true;
        QTest::newRow("server unreachable") << false;
    }

    void failedRegistrationShowsTheMessageAndKeepsTheForm()
    {
        QFETCH(bool, serverUp);
        // With the refusing URL the request gets no HTTP reply at all. The message is then not the
        // server's, so that row checks only that there is some text.
        start(serverUp ? m_server->baseUrl() : FakeApiServer::refusingBaseUrl());
        m_server->on("POST", registerPath,
                     FakeReply::error(400, "INVALID_PAIRING_CODE", "Invalid or expired pairing code"));
        auto* screen = push<PairDeviceScreen>();
        auto* button = child<BusyButton>(screen, "register_device_button");
        auto* error = child<FailureBox>(screen, "pair_device_error");
        QVERIFY(!error->isVisible());

        // Enter in the fields starts nothing; the empty code goes as an empty text.
        QTest::keyClick(child(screen, "pairing_code_field"), Qt::Key_Return);
        QTest::keyClick(child(screen, "device_name_field"), Qt::Key_Return);
        QCOMPARE(countAfterDelays(*m_server), 0);
        QTest::mouseClick(button, Qt::LeftButton);

        // Polling for "not busy" works because the click makes the button busy at once. If that
        // happened later, this would pass before the request had even ended.
        QTRY_VERIFY(!button->isBusy());
        QVERIFY(error->isVisible());
        if (serverUp) {
            QCOMPARE(error->message(), "Invalid or expired pairing code");
            QCOMPARE(m_server->requestsTo("POST", registerPath).at(0).json().at("code"), "");
            m_window->saveScreenshot("pair_device_refused");
        } else {
            QVERIFY(!error->message().isEmpty());
        }
        // After a failure the screen stays on top, keeps the name and lets the user press the
        // button again.
        QCOMPARE(m_window->current(), screen);
        QCOMPARE(child<QLineEdit>(screen, "device_name_field")->text(), "Counter Tablet");
        QVERIFY(button->isEnabled());
    }

    void busyRegistrationStartsNoSecondOneAndClearsTheError()
    {
        start(m_server->baseUrl());
        // The once() replies are used up in the order they are queued: the first attempt is
        // refused, and the second is held open so that the busy state can be looked at.
        m_server->once("POST", registerPath, FakeReply::error(400, "INVALID_PAIRING_CODE", "Invalid code"));
        FakeReply held = FakeReply::json(201, Json::object());
        held.hold = true;
        m_server->once("POST", registerPath, held);
        QCoro::Task<Navigator::Result> result;
        auto* screen = push<PairDeviceScreen>(&result);
        auto* button = child<BusyButton>(screen, "register_device_button");
        auto* error = child<FailureBox>(screen, "pair_device_error");
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(error->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        // These are plain checks, not polled ones: the old error must go and the button must turn
        // busy within the click itself, before any reply.
        QVERIFY(!error->isVisible());
        QVERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(m_server->heldCount(), 1);
        button->click();  // ignored while busy
        // Two requests in all, the refused one and the held one. A third would mean that the click
        // on the busy button got through.
        QCOMPARE(countAfterDelays(*m_server, "POST", registerPath), 2);
        m_server->releaseHeld();
        const Navigator::Result popped = runTask(std::move(result));
        QVERIFY(popped.has_value());
        // The type is checked before the value because toBool() also converts numbers and texts,
        // so it would accept a result of another type.
        QCOMPARE(popped->metaType(), QMetaType::fromType<bool>());
        QVERIFY(popped->toBool());
    }

    // --- pairing code ---

    void countdownTextsFollowTheClock()
    {
        start(m_server->baseUrl());
        // Given with an offset: the countdown compares instants, whatever the zone.
        m_server->on("POST", pairingPath,
                     FakeReply::json(201, {{"code", "7K89M"}, {"expires_at", "2025-03-01T10:20:00+05:30"}}));
        auto* screen = pushGenerator();
        auto* button = child<BusyButton>(screen, "generate_code_button");
        QVERIFY(!child(screen, "pairing_code_display")->isVisible());
        QCOMPARE(button->text(), "Generate Pairing Code");

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(child(screen, "pairing_code_display")->isVisible());
        QCOMPARE(child<QLabel>(screen, "pairing_code_display")->text(), "7K89M");
        // 10:20:00 at +05:30 is 04:50:00 UTC, and the clock stands at 04:45:53, which leaves 247
        // seconds or 4:07.
        QCOMPARE(pill(screen), "Expires in 4:07");
        QCOMPARE(codeColour(screen), QColor::fromRgba(0xFF059669));
        QCOMPARE(button->text(), "Generate New Code");
        QVERIFY(!button->isBusy());
        QVERIFY(screen->countdownRunning());
        // The request has no parameters but still sends an empty JSON object as its body.
        QCOMPARE(m_server->requestsTo("POST", pairingPath).at(0).body, QByteArray("{}"));
        m_window->saveScreenshot("pairing_code_valid");

        const QDateTime expiry = QDateTime(QDate(2025, 3, 1), QTime(4, 50), Qt::UTC);
        // The running countdown picks up the moved clock at its next update, hence the polling.
        // From here on the clock jumps straight to the edges of the expiry.
        m_now = expiry.addSecs(-61);
        QTRY_COMPARE(pill(screen), "Expires in 1:01");
        // With half a second left, the whole seconds are 0 but the code is still valid, so the
        // text reads 0:00 in the valid colour. Expiry depends on the instant itself and not on the
        // rounded seconds.
        m_now = expiry.addMSecs(-500);
        QTRY_COMPARE(pill(screen), "Expires in 0:00");
        QCOMPARE(codeColour(screen), QColor::fromRgba(0xFF059669));
        m_now = expiry.addMSecs(500);
        QTRY_COMPARE(pill(screen), "Expired — generate a new code");
        QCOMPARE(codeColour(screen), QColor::fromRgba(0xFFE11D48));
        // Once expired there is nothing more to count, so the countdown has to stop by itself.
        QVERIFY(!screen->countdownRunning());
        m_window->saveScreenshot("pairing_code_expired");
    }

    void pastExpiryShowsExpiredAtOnceAndStillCopies()
    {
        start(m_server->baseUrl());
        // The code is already 5 seconds past its expiry when it arrives, so the expired text must
        // be there with the code and no countdown may start.
        m_server->on("POST", pairingPath, pairingReply("OLD42", now.addSecs(-5)));
        auto* screen = pushGenerator();
        // Empties the clipboard so that a text left there earlier cannot pass for the copied code.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(child(screen, "generate_code_button"), Qt::LeftButton);
        QTRY_VERIFY(child(screen, "pairing_code_display")->isVisible());
        QCOMPARE(pill(screen), "Expired — generate a new code");
        QVERIFY(!screen->countdownRunning());

        tapCode(screen);
        QCOMPARE(QGuiApplication::clipboard()->text(), "OLD42");
        QCOMPARE(messageBarText(*m_window), "Code copied to clipboard");
        QCOMPARE(m_window->messages().current()->duration, std::chrono::milliseconds(1000));
    }

    void newCodeReplacesTheShownOneAndRestartsTheCountdown()
    {
        start(m_server->baseUrl());
        m_server->once("POST", pairingPath, pairingReply("FIRST1", now.addSecs(60)));
        m_server->once("POST", pairingPath, pairingReply("NEXT22", now.addSecs(600)));
        auto* screen = pushGenerator();
        auto* button = child(screen, "generate_code_button");
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(pill(screen), "Expires in 1:00");

        QTest::mouseClick(button, Qt::LeftButton);
        // Until the second reply arrives the screen still shows the first code, so the wait is on
        // the code text. The countdown is then compared without polling, since both must change
        // together.
        QTRY_COMPARE(child<QLabel>(screen, "pairing_code_display")->text(), "NEXT22");
        QCOMPARE(pill(screen), "Expires in 10:00");
        m_now = now.addSecs(120);  // the first code's expiry is past; the new one counts on
        // 600 - 120 = 480 seconds are left of the second code. Had the first expiry stayed in
        // force, 60 - 120 would have shown it as expired.
        QTRY_COMPARE(pill(screen), "Expires in 8:00");
        QVERIFY(screen->countdownRunning());
        tapCode(screen);
        QCOMPARE(QGuiApplication::clipboard()->text(), "NEXT22");
    }

    void failedGenerationKeepsTheShownCode()
    {
        start(m_server->baseUrl());
        m_server->once("POST", pairingPath, pairingReply("KEEP77", now.addSecs(300)));
        m_server->once("POST", pairingPath, FakeReply::error(403, "FORBIDDEN", "You may not pair devices"));
        auto* screen = pushGenerator();
        auto* button = child<BusyButton>(screen, "generate_code_button");
        auto* error = child<FailureBox>(screen, "pairing_code_error");
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(pill(screen), "Expires in 5:00");
        QVERIFY(!error->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->message(), "You may not pair devices");
        QVERIFY(!button->isBusy());
        QCOMPARE(child<QLabel>(screen, "pairing_code_display")->text(), "KEEP77");
        QVERIFY(screen->countdownRunning());
        // Moving the clock proves that the old countdown still advances after the failure: 300 -
        // 60 = 240 seconds, or 4:00.
        m_now = now.addSecs(60);
        QTRY_COMPARE(pill(screen), "Expires in 4:00");
    }

    void closedGeneratorDropsTheLateReply()
    {
        start(m_server->baseUrl());
        // This code would have 300 seconds left, so a screen that took the late reply would start
        // a countdown and fail the last check.
        FakeReply held = pairingReply("LATE99", now.addSecs(300));
        held.hold = true;
        held.lastOnConnection = true;
        m_server->on("POST", pairingPath, held);
        // Closing the screen may delete it, and a QPointer then turns null where a plain pointer
        // would dangle.
        QPointer<GeneratePairingCodeScreen> screen = pushGenerator();
        QTest::mouseClick(child(screen, "generate_code_button"), Qt::LeftButton);
        QTRY_COMPARE(m_server->heldCount(), 1);
        m_window->navigator().pop();
        m_server->releaseHeld();
        // Waits until the client has read the reply. Checking right after the release would prove
        // nothing, as the reply might still be on its way.
        QTRY_COMPARE(m_server->repliesReadByTheClient(), 1);
        // Either outcome will do: the screen is gone, or it is still there and ignored the reply.
        QVERIFY(!screen || !screen->countdownRunning());
    }

    // --- device management ---

    void opensWithAnImmediateSearchAndShowsEachStatus()
    {
        start(m_server->baseUrl());
        m_server->on("GET", devicesPath,
                     devicesReply({device("dev-1", "Counter 1", "ACTIVE", "2025-03-01T04:45:00Z"),
                                   device("dev-2", "Back Office", "PENDING"),
                                   device("dev-3", "Old Billing PC", "REVOKED", "2024-12-31T18:40:00Z"),
                                   device("dev-4", "Spare Tablet", "DEACTIVATED"),
                                   device("dev-5", "Lab Unit", "QUARANTINED"), device("dev-6", "Mixed", "active")}));
        auto* screen = new DeviceManagementScreen(**m_services);
        // The first search is under way as soon as the screen exists, with no delay before it.
        QVERIFY(!child(screen, "device_progress")->isHidden());
        (void)m_window->navigator().push(screen);
        QVERIFY(m_server->waitForRequests(1));
        // The first search has no text, so the target is the bare path without a q parameter.
        QCOMPARE(m_server->requests().at(0).target(), devicesPath);
        QTRY_COMPARE(rows(screen).size(), 6);

        // What one row must show. Revoked and deactivated devices share a colour; an unknown
        // status gets the same colour as a pending one but no revoke button. The status is matched
        // with its case, so "active" counts as unknown, and the raw status text is shown in each
        // row.
        struct Expected {
            const char* id;
            QRgb colour;
            bool revocable;
            const char* detail;
        };
        const Expected expected[] = {
            {"dev-1", 0xFF059669, true, "WINDOWS · ACTIVE · Last seen 01 Mar 2025, 10:15 AM"},
            {"dev-2", 0xFFD97706, true, "WINDOWS · PENDING"},
            {"dev-3", 0xFFE11D48, false, "WINDOWS · REVOKED · Last seen 01 Jan 2025, 12:10 AM"},
            {"dev-4", 0xFFE11D48, false, "WINDOWS · DEACTIVATED"},
            {"dev-5", 0xFFD97706, false, "WINDOWS · QUARANTINED"},
            {"dev-6", 0xFFD97706, false, "WINDOWS · active"},
        };
        const QList<QWidget*> shown = rows(screen);
        for (int i = 0; i < 6; ++i) {
            const Expected& e = expected[i];
            QWidget* row = shown[i];
            QCOMPARE(row->objectName(), QStringLiteral("device_item_") + e.id);
            auto* detail = child<QLabel>(row, "device_line");
            QCOMPARE(detail->text(), QString::fromUtf8(e.detail));
            QCOMPARE(detail->palette().color(QPalette::WindowText), QColor::fromRgba(e.colour));
            // QColor::name() leaves out the alpha and gives #059669 for 0xFF059669, the form
            // looked for in the style sheet.
            QVERIFY(child<QLabel>(row, "device_status")->styleSheet().contains(QColor::fromRgba(e.colour).name()));
            // The revoke button has to be absent for the other statuses, not just hidden or
            // disabled.
            QCOMPARE(row->findChild<QToolButton*>(QStringLiteral("revoke_device_") + e.id) != nullptr, e.revocable);
        }
        QVERIFY(!child(screen, "device_progress")->isVisible());
        m_window->saveScreenshot("device_management");
    }

    void progressShowsOverAnEmptyListUntilTheFirstReply()
    {
        start(m_server->baseUrl());
        FakeReply held = devicesReply(Json::array());
        held.hold = true;
        m_server->on("GET", devicesPath, held);
        auto* screen = push<DeviceManagementScreen>();
        // Once the server holds the request, the screen is certain to be between asking and being
        // answered.
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(child(screen, "device_progress")->isVisible());
        QVERIFY(showsList(screen));

        m_server->releaseHeld();
        QTRY_VERIFY(!child(screen, "device_progress")->isVisible());
        // An empty reply swaps the list for the empty text, which must not appear earlier, while
        // the result is still unknown.
        QVERIFY(!showsList(screen));
        QVERIFY(child(screen, "device_results_empty")->isVisible());
    }

    void typingSearchesOnceAfterThePauseAndClearSearchesAll()
    {
        start(m_server->baseUrl());
        m_server->on("GET", devicesPath, devicesReply(Json::array({device("dev-1", "Counter 1", "ACTIVE")})));
        auto* screen = push<DeviceManagementScreen>();
        QVERIFY(m_server->waitForRequests(1));
        auto* field = child<QLineEdit>(screen, "device_search_field");
        auto* clear = field->findChild<QAction*>("device_search_clear");
        QVERIFY(clear && !clear->isVisible());

        QElapsedTimer sinceTyped;
        // Started before the first key, so the time measured covers the typing and the pause after
        // it. A search sent at the first key would come in under the delay.
        sinceTyped.start();
        QTest::keyClicks(field, " co ");
        QVERIFY(clear->isVisible());
        QLabel* name = nullptr;
        // The label has no object name to look for, so it is found as the one whose buddy is the
        // search field.
        for (QLabel* label : screen->findChildren<QLabel*>())
            name = label->buddy() == field ? label : name;
        QVERIFY(name && name->isVisible());  // it stays in sight while a name is typed
        QCOMPARE(name->text(), "Search by device name");
        // The search goes out once the typing has paused for the delay, not before.
        QVERIFY(m_server->waitForRequests(2));
        QVERIFY(sinceTyped.elapsed() >= DeviceManagementScreen::searchDelayMs);
        // Four typed characters, one search: the opening request and this one make two.
        QCOMPARE(countAfterDelays(*m_server), 2);
        // Unlike the pairing fields, the search text is not trimmed. Each blank is sent as a plus
        // sign.
        QCOMPARE(m_server->requests().at(1).query, "q=+co+");

        clear->trigger();
        QCOMPARE(field->text(), "");
        QVERIFY(!clear->isVisible());
        QTRY_COMPARE(m_server->requests().size(), 3);
        // An empty field asks for the full list by leaving q out, not by sending it empty.
        QCOMPARE(m_server->requests().at(2).target(), devicesPath);
    }

    void failedSearchShowsNoRowOfTheLastList()
    {
        start(m_server->baseUrl());
        m_server->once("GET", devicesPath,
                       devicesReply({device("dev-1", "Counter 1", "ACTIVE"), device("dev-2", "Tablet", "PENDING")}));
        // The replies are used in this order: the opening list, the failure for "x", and the good
        // list for "xy".
        m_server->once("GET", devicesPath, FakeReply::error(500, "INTERNAL", "Device search is down"));
        m_server->once("GET", devicesPath, devicesReply(Json::array({device("dev-2", "Tablet", "PENDING")})));
        auto* screen = push<DeviceManagementScreen>();
        QTRY_COMPARE(rows(screen).size(), 2);
        auto* error = child<QLabel>(screen, "device_error_text");

        QTest::keyClicks(child(screen, "device_search_field"), "x");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), "Device search is down");
        // The old rows would not belong to the new search text, so a failed search takes them
        // away.
        QCOMPARE(rows(screen).size(), 0);
        QVERIFY(!child(screen, "device_progress")->isVisible());
        m_window->saveScreenshot("device_search_failed");

        QTest::keyClicks(child(screen, "device_search_field"), "y");
        QTRY_COMPARE(m_server->requests().size(), 3);
        QTRY_COMPARE(rows(screen).size(), 1);
        QVERIFY(!error->isVisible());
    }

    void malformedReplyIsAnErrorWithNoRowOfTheLastList()
    {
        start(m_server->baseUrl());
        m_server->once("GET", devicesPath, devicesReply(Json::array({device("dev-1", "Counter 1", "ACTIVE")})));
        Json broken = device("dev-2", "Tablet", "ACTIVE");
        // The reply succeeds at HTTP level, but its device lacks registered_at. The screen must
        // treat this as an error instead of showing a partial row.
        broken.erase("registered_at");
        m_server->once("GET", devicesPath, devicesReply(Json::array({broken})));
        auto* screen = push<DeviceManagementScreen>();
        QTRY_COMPARE(rows(screen).size(), 1);
        QTest::keyClicks(child(screen, "device_search_field"), "t");
        // The request is awaited first because the progress is hidden before the search starts,
        // and the next check could otherwise pass at once.
        QTRY_COMPARE(m_server->requests().size(), 2);
        QTRY_VERIFY(!child(screen, "device_progress")->isVisible());
        QCOMPARE(rows(screen).size(), 0);
        QVERIFY(child(screen, "device_error")->isVisible());
        QVERIFY(!child<QLabel>(screen, "device_error_text")->text().isEmpty());
    }

    void aLateReplyToAnOlderSearchIsDropped()
    {
        start(m_server->baseUrl());
        m_server->once("GET", devicesPath, devicesReply(Json::array()));
        FakeReply slow = devicesReply(Json::array({device("dev-1", "Counter 1", "ACTIVE")}));
        // Holds back the reply to "c" so that it can land after the reply to "co", the newer
        // search.
        slow.delayMs = 600;
        slow.lastOnConnection = true;
        m_server->once("GET", devicesPath, slow);
        m_server->once("GET", devicesPath, devicesReply(Json::array({device("dev-2", "Counter 2", "ACTIVE")})));
        auto* screen = push<DeviceManagementScreen>();
        auto* field = child<QLineEdit>(screen, "device_search_field");
        QVERIFY(m_server->waitForRequests(1));
        QTest::keyClicks(field, "c");
        QVERIFY(m_server->waitForRequests(2));
        QTest::keyClicks(field, "o");
        QVERIFY(m_server->waitForRequests(3));
        QTRY_COMPARE(rows(screen).size(), 1);
        QTRY_COMPARE(m_server->repliesReadByTheClient(), 1);  // the slow reply to "c" has come and gone
        // Checked again after the old reply has been read: dev-2 must remain, with dev-1 neither
        // added nor in its place.
        QCOMPARE(rows(screen).size(), 1);
        QCOMPARE(rows(screen).at(0)->objectName(), "device_item_dev-2");
    }

    void revocationAsksThenSendsAndReloadsTheSameSearch_data()
    {
        QTest::addColumn<QString>("answer");  // "cancel", "dismiss" or the reason to type
        QTest::addColumn<QByteArray>("body");  // empty: nothing is sent
        QTest::newRow("cancel") << "cancel" << QByteArray();
        QTest::newRow("dismissed") << "dismiss" << QByteArray();
        // The reason is trimmed, and if nothing is left the field is dropped: three spaces give {}
        // and not an empty reason. That body is two bytes long, so it does not count as "nothing
        // is sent".
        QTest::newRow("reason trimmed") << "  Lost at the counter " << QByteArray(R"({"reason":"Lost at the counter"})");
        QTest::newRow("reason of spaces") << "   " << QByteArray("{}");
        QTest::newRow("no reason") << "" << QByteArray("{}");
    }

    void revocationAsksThenSendsAndReloadsTheSameSearch()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, body);
        start(m_server->baseUrl());
        m_server->on("GET", devicesPath, devicesReply(Json::array({device("dev-1", "Counter 1", "ACTIVE")})));
        m_server->on("POST", "/api/v1/devices/dev-1/revoke", FakeReply::ok(Json::object()));
        auto* screen = push<DeviceManagementScreen>();
        QTRY_COMPARE(rows(screen).size(), 1);
        QTest::keyClicks(child(screen, "device_search_field"), "coun");
        QTRY_COMPARE(m_server->requests().size(), 2);
        // Waits for the search to finish so that the row clicked below belongs to the new list and
        // is not replaced in between.
        QTRY_VERIFY(!child(screen, "device_progress")->isVisible());

        QString dialogText;
        // Set before the click that opens the dialog. The lambda uses the test's locals by
        // reference, so it must have run before the test returns; the wait for dialogText sees to
        // that. The message is copied here because the dialog may be gone afterwards.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            dialogText = child<QLabel>(&dialog, "revoke_device_message")->text();
            if (answer == "cancel")
                QVERIFY(clickButton(dialog, "Cancel"));
            else if (answer == "dismiss")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else {
                QTest::keyClicks(child(&dialog, "revoke_reason_field"), answer);
                QTest::mouseClick(child(&dialog, "revoke_confirm_button"), Qt::LeftButton);
            }
        });
        QTest::mouseClick(child(rows(screen).at(0), "revoke_device_dev-1"), Qt::LeftButton);
        QTRY_COMPARE(dialogText,
                 "Counter 1 will be signed out immediately and can never use its current session again.");

        if (body.isEmpty()) {
            // The two requests are the opening list and the search for "coun". Neither a
            // revocation nor a reload may follow a refusal.
            QCOMPARE(countAfterDelays(*m_server), 2);
            QCOMPARE(messageBarText(*m_window), QString());
            return;
        }
        QTRY_COMPARE(messageBarText(*m_window), "Counter 1 has been revoked");
        QTRY_COMPARE(m_server->requests().size(), 4);  // the reload follows the report
        const QList<RecordedRequest>& sent = m_server->requests();
        QCOMPARE(sent.at(2).target(), "/api/v1/devices/dev-1/revoke");
        QCOMPARE(sent.at(2).body, body);
        // The reload repeats the current search text, so the user stays within the same results.
        QCOMPARE(sent.at(3).target(), "/api/v1/devices?q=coun");
    }

    void failedRevocationShowsTheMessageWithoutReloading()
    {
        start(m_server->baseUrl());
        // A pending device can be revoked too, so its row has the button this test needs.
        m_server->on("GET", devicesPath, devicesReply(Json::array({device("dev-1", "Counter 1", "PENDING")})));
        m_server->on("POST", "/api/v1/devices/dev-1/revoke",
                     FakeReply::error(409, "CONFLICT", "This device is already revoked"));
        auto* screen = push<DeviceManagementScreen>();
        QTRY_COMPARE(rows(screen).size(), 1);
        DialogAnswerer::clickNext("Revoke");
        QTest::mouseClick(child(rows(screen).at(0), "revoke_device_dev-1"), Qt::LeftButton);
        QTRY_COMPARE(messageBarText(*m_window), "This device is already revoked");
        // Still the one opening request: a failed revocation changes nothing, so there is nothing
        // to reload.
        QCOMPARE(countAfterDelays(*m_server, "GET", devicesPath), 1);
    }

    void aRevocationCarriesAKeyThatItsRetryRepeats()
    {
        start(m_server->baseUrl());
        const QString revokePath = QStringLiteral("/api/v1/devices/dev-1/revoke");
        m_server->on("GET", devicesPath, devicesReply(Json::array({device("dev-1", "Counter 1", "ACTIVE")})));
        // The queued 503 answers the first attempt, and the standing reply takes over for the
        // later ones.
        m_server->once("POST", revokePath, FakeReply::error(503, "UNAVAILABLE", "Try again shortly"));
        m_server->on("POST", revokePath, FakeReply::ok(Json::object()));
        auto* screen = push<DeviceManagementScreen>();
        QTRY_COMPARE(rows(screen).size(), 1);
        // Revokes the first row through the dialog and returns the Idempotency-Key that was sent.
        // It returns once the request is recorded, not when it is answered, so callers wait for
        // the message before they go on.
        const auto revokeWith = [&](const QString& reason) {
            DialogAnswerer::answerNext([reason](QDialog& dialog) {
                QTest::keyClicks(child(&dialog, "revoke_reason_field"), reason);
                QTest::mouseClick(child(&dialog, "revoke_confirm_button"), Qt::LeftButton);
            });
            const int before = m_server->countOf("POST", revokePath);
            QTest::mouseClick(child(rows(screen).at(0), "revoke_device_dev-1"), Qt::LeftButton);
            // On failure QTRY_COMPARE does a plain return, which will not compile in a lambda that
            // returns a QByteArray. The inner void lambda takes that return.
            [&] { QTRY_COMPARE(m_server->countOf("POST", revokePath), before + 1); }();
            // Searches from the newest request back, as the reload's GET may already stand after
            // the POST.
            for (qsizetype i = m_server->requests().size() - 1; i >= 0; --i) {
                if (m_server->requests().at(i).method == "POST")
                    return m_server->requests().at(i).header("Idempotency-Key");
            }
            return QByteArray();
        };

        const QByteArray first = revokeWith("Lost");
        QVERIFY(!first.isEmpty());
        QTRY_COMPARE(messageBarText(*m_window), "Try again shortly");
        // The same key lets a server recognise the retry as the same write, even if the first
        // attempt had taken effect before it failed.
        QCOMPARE(revokeWith("Lost"), first);
        QTRY_COMPARE(messageBarText(*m_window), "Counter 1 has been revoked");
        // Once taken, the next revoke is a new write.
        QTRY_VERIFY(rows(screen).size() == 1 && rows(screen).at(0)->findChild<QWidget*>("revoke_device_dev-1"));
        const QByteArray next = revokeWith("Lost");
        // A repeated key here would make this separate revocation look like a copy of the finished
        // one.
        QVERIFY(!next.isEmpty() && next != first);
    }

    void reloadFailureAfterARevocationStillReportsIt()
    {
        start(m_server->baseUrl());
        m_server->once("GET", devicesPath, devicesReply(Json::array({device("dev-1", "Counter 1", "ACTIVE")})));
        // The second GET is the reload after the revocation, so the write succeeds and only the
        // refresh fails.
        m_server->once("GET", devicesPath, FakeReply::error(503, "UNAVAILABLE", "Try again shortly"));
        m_server->on("POST", "/api/v1/devices/dev-1/revoke", FakeReply::ok(Json::object()));
        auto* screen = push<DeviceManagementScreen>();
        QTRY_COMPARE(rows(screen).size(), 1);
        DialogAnswerer::clickNext("Revoke");
        QTest::mouseClick(child(rows(screen).at(0), "revoke_device_dev-1"), Qt::LeftButton);
        QTRY_COMPARE(messageBarText(*m_window), "Counter 1 has been revoked");
        // The report shows as the reload starts; the reload's failure follows under it.
        QTRY_COMPARE(child<QLabel>(screen, "device_error_text")->text(), "Try again shortly");
        QVERIFY(child(screen, "device_error")->isVisible());
        QCOMPARE(messageBarText(*m_window), "Counter 1 has been revoked");
        // The row stays, unlike after a failed search for a new text: the reload asks for the same
        // search, so the list shown still belongs to it.
        QCOMPARE(rows(screen).size(), 1);
    }

    void pairButtonOpensTheGeneratorAndReloadsNothing()
    {
        start(m_server->baseUrl());
        m_server->on("GET", devicesPath, devicesReply(Json::array()));
        auto* screen = push<DeviceManagementScreen>();
        QVERIFY(m_server->waitForRequests(1));
        auto* pair = child<QToolButton>(screen, "pair_new_device_button");
        QCOMPARE(pair->toolTip(), "Pair a new device");
        QTest::mouseClick(pair, Qt::LeftButton);
        // Not polled: the click must bring the generator to the top before it returns.
        QVERIFY(qobject_cast<GeneratePairingCodeScreen*>(m_window->current()));
        QWidget* back = child(m_window->current(), "back_button");
        QTRY_VERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(m_window->current(), screen);
        // One request in all, so returning from the generator does not search again.
        QCOMPARE(countAfterDelays(*m_server), 1);
    }
};

}  // namespace trovel::test

// Supplies main() with the application object that initTestCase() applies the theme to, and runs
// the test slots. As the Q_OBJECT class is defined in a .cpp file, the generated .moc file has to
// be included after it, or its meta-object code would be missing at link time.
QTEST_MAIN(trovel::test::DeviceScreensTest)
#include "test_device_screens.moc"
