/*
 * Drives the goods-receipt and contra screens, their line forms, the receipt history and detail
 * screens and the home tiles as real widgets against a fake HTTP server, and checks what they show
 * and what they send. For the tests that need a session, signIn builds the services on the
 * server's address and then the window; open goes on to push a screen and wait for its locations.
 * Pickers and line forms are answered by popping their routes with a value, modal dialogs by an
 * answer queued before the action that raises them. The server's record of requests is the
 * evidence for payloads and Idempotency-Key headers, so what a test reads there depends on where
 * the record was last emptied.
 */
#include "core/async/detach.h"
#include "core/json/json.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/switch_button.h"
#include "core/widgets/tappable_card.h"
#include "fake_api_server.h"
#include "features/contra/contra_line_form_screen.h"
#include "features/contra/contra_screen.h"
#include "features/dashboard/home_dashboard_screen.h"
#include "features/procurement/grn_detail_screen.h"
#include "features/procurement/grn_history_screen.h"
#include "features/procurement/grn_line_form_screen.h"
#include "features/procurement/grn_screen.h"
#include "features/procurement/supplier_picker_screen.h"
#include "features/products/location_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "shared/catalogue/product_picker_screen.h"
#include "shared/customers/customer_picker_screen.h"
#include "test_app.h"
#include "widget_keys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace trovel::test {

namespace {

const QString locationsPath = QStringLiteral("/api/v1/locations");
const QString grnsPath = QStringLiteral("/api/v1/procurement/grns");
const QString contraPath = QStringLiteral("/api/v1/contra");

// The parse result is dereferenced unchecked, so pass only literals that are valid decimals.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// Builds a location reply: locations({"loc-a"}) gives one entry with id "loc-a" and name "Store
// loc-a".
Json locations(std::initializer_list<const char*> ids)
{
    // Starting from an explicit array keeps locations({}) an answered empty list, which the tests
    // must tell apart from a reply that cannot be read.
    Json list = Json::array();
    for (const char* id : ids)
        list.push_back({{"id", id}, {"name", std::string("Store ") + id}});
    return {{"locations", list}};
}

// Both kinds of line use this one product, so two lines built from the same arguments are equal.
// Batch codes are optional unless the caller asks otherwise.
Product feed(const char* id = "p-1", bool batchRequired = false)
{
    Product product;
    product.id = id;
    product.sku = "CF-50";
    product.name = "Cattle Feed";
    product.defaultPurchaseUomId = "uom-bag";
    product.batchRequired = batchRequired;
    return product;
}

// Only batch and quantity vary. A rebuilt note with the same arguments has the same content, while
// another quantity, such as "11" for "10", makes it a changed note; the key tests rely on both.
// The members are initialised by position, so a change in their order must be followed here.
GRNLineDraft grnLine(const char* batch, const char* qty = "10")
{
    return GRNLineDraft{feed(), batch, std::nullopt, std::nullopt, dec(qty), dec("850"), "ACCEPTED"};
}

// One line is worth 2.5 × 1250 = 3125, so two of them make the 6250 that the contra posting test
// puts in its reply.
ContraLineDraft contraLine(const char* batch)
{
    return ContraLineDraft{feed(), batch, std::nullopt, std::nullopt, dec("2.5"), dec("1250"), "ACCEPTED"};
}

// The two overloads give open and reopen one question to ask, though the screens name their
// loading query differently.
bool stillLoading(const GrnScreen* screen)
{
    return screen->isLoadingLocations();
}

bool stillLoading(const ContraScreen* screen)
{
    return screen->isLoading();
}

// Real key clicks make the field emit textEdited as it does for a user, which setText would not.
// Clearing first makes the text replace what was there instead of adding to it.
void type(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

}  // namespace

// Qt Test runs init and cleanup around each test function and around each data row, so no row
// inherits a server, session or window from another. The bare line form tests never sign in and
// leave m_services and m_window null.
class GoodsInScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // Built from the server's address, and in turn used to build the screens inside m_window.
    // Teardown therefore runs the other way round: window, services, server.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<TestWindow> m_window;

    // Logs in through the real session, so the permissions reach the screens by way of the login
    // reply. A second call in the same test would replace the services and the window, and with
    // them whatever the first session had kept.
    void signIn(const QStringList& permissions)
    {
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        Json codes = Json::array();
        for (const QString& code : permissions)
            codes.push_back(code.toStdString());
        m_server->on("POST", "/api/v1/auth/login",
                     FakeReply::ok({{"tenant_id", "t-1"}, {"access_token", "acc"}, {"refresh_token", "ref"},
                                    {"permissions", codes}}));
        QVERIFY(runTask((*m_services)->authSession().login("ravi", "secret")));
        m_window = std::make_unique<TestWindow>(QSize(1100, 900));
        // A blank bottom route lets a test pop the screen it opened and still have something
        // beneath it.
        m_window->navigator().pushAndRemoveAll(new QWidget);
    }

    // Signs in, pushes a new Screen and returns it once loading has ended, whether well or badly.
    // The location reply stays registered and so answers later reloads too; a failure registered
    // with once beforehand is served ahead of it.
    template <class Screen>
    Screen* open(const Json& locationReply, const QStringList& permissions = {"grn.post", "contra.approve"})
    {
        m_server->on("GET", locationsPath, FakeReply::ok(locationReply));
        signIn(permissions);
        auto* screen = new Screen(**m_services);
        (void)m_window->navigator().push(screen);
        // QVERIFY expands to a plain return, which a function returning a pointer cannot use, so a
        // timeout ends the run instead.
        if (!QTest::qWaitFor([&] { return !stillLoading(screen); }))
            qFatal("the locations did not load");
        // Drops the login and the first location request, so that a test counts only what it
        // causes itself.
        m_server->clearRequests();
        return screen;
    }

    // Waits for a route of type T on top and closes it with value.
    template <class T>
    void answerTop(const QVariant& value)
    {
        // The route is pushed by a detached task and may not be there yet, hence the wait. Popping
        // hands the value to the task that awaits the route, and processing events lets that task
        // carry on before the caller looks at the result.
        QTRY_VERIFY(qobject_cast<T*>(m_window->current()));
        Navigator::popFrom(m_window->current(), value);
        QCoreApplication::processEvents();
    }

    // Plays the user's way through adding a line: pick the product, then save the form. Form has
    // to be named by the caller, while Line follows from the argument.
    template <class Screen, class Form, class Line>
    void addLine(Screen* screen, const Line& line)
    {
        // The task can finish only after both routes below are answered, so it is detached;
        // running it to its end here would wait for answers that come later.
        detach(screen->addLine());
        answerTop<ProductPickerScreen>(QVariant::fromValue(line.product));
        answerTop<Form>(QVariant::fromValue(line));
    }

    // A fixed supplier, so that a note can be built a second time with identical content when keys
    // are compared.
    static SupplierSummary ravi() { return SupplierSummary{"sup-1", "SUP-001", "Ravi Traders", std::nullopt, {}}; }

    // Leaves a note ready to post: a supplier, the line B-1 and a location. The location is never
    // picked here; it is chosen because the default reply lists just one, so a reply with two
    // would leave it open.
    GrnScreen* grnWithNote(const Json& locationReply = locations({"loc-a"}))
    {
        GrnScreen* screen = open<GrnScreen>(locationReply);
        detach(screen->pickSupplier());
        answerTop<SupplierPickerScreen>(QVariant::fromValue(ravi()));
        addLine<GrnScreen, GrnLineFormScreen>(screen, grnLine("B-1"));
        // After this the first recorded request is the one the test makes next, which lets a test
        // read the post with requests().first().
        m_server->clearRequests();
        return screen;
    }

    // A note whose post the server holds until released; null when the post never arrived.
    GrnScreen* grnPostingHeld()
    {
        GrnScreen* screen = grnWithNote();
        // The reply carries both id and number, so once released it is read as an ordinary
        // success.
        FakeReply slow = FakeReply::json(201, {{"grn_id", "g1"}, {"grn_number", "GRN-1"}});
        slow.hold = true;
        m_server->on("POST", grnsPath, slow);
        // Detached because the reply comes only after the caller has called releaseHeld. Seeing
        // one held request proves that the post has reached the server and is still unanswered.
        detach(screen->post());
        return QTest::qWaitFor([this] { return m_server->heldCount() == 1; }) ? screen : nullptr;
    }

    // A new screen of the same session.
    template <class Screen>
    Screen* reopen()
    {
        // Built on the existing services, because the session is what carries an unposted note
        // from one screen to the next. Calling open again would sign in anew and start without it.
        // The location reply registered by open still answers the load.
        auto* screen = new Screen(**m_services);
        (void)m_window->navigator().push(screen);
        if (!QTest::qWaitFor([&] { return !stillLoading(screen); }))
            qFatal("the locations did not load");
        m_server->clearRequests();
        return screen;
    }

    // Returns the keys in the order sent and then empties the whole record, not just this path.
    // Each call thus covers the posts since the record was last emptied, and a test that also
    // wants the bodies must read them first.
    QList<QByteArray> keysSent(const QString& path)
    {
        QList<QByteArray> keys;
        for (const RecordedRequest& sent : m_server->requestsTo("POST", path))
            keys.append(sent.header("Idempotency-Key"));
        m_server->clearRequests();
        return keys;
    }

    // Queues the answer to one tare dialog; queued answers are used up in order, one for each
    // dialog. The message must be the server's text unaltered, and the reason is typed as given,
    // so any trimming seen in the request is the screen's work.
    static void answerOverride(const QString& reason)
    {
        DialogAnswerer::answerNext([reason](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QLabel*>("grn_tare_override_message")->text(),
                     "Line 1: tare weight exceeds the allowed threshold");
            dialog.findChild<QLineEdit*>("grn_tare_override_reason_field")->setText(reason);
            dialog.findChild<QPushButton*>("grn_tare_override_submit")->click();
        });
    }

    static BusyButton* postButton(QWidget* s, const char* key) { return child<BusyButton>(s, QLatin1String(key)); }

    // Returns the object names of the line cards, which carry the position of the line. They are
    // sorted as text so that the order of the children does not matter; from ten cards on, "_10"
    // would come before "_2".
    static QStringList lineCards(QWidget* s, const QString& prefix)
    {
        QStringList found;
        for (QWidget* w : s->findChildren<QWidget*>()) {
            if (w->objectName().startsWith(prefix + "_line_card_") && w->parentWidget())
                found << w->objectName();
        }
        found.sort();
        return found;
    }

    // A failed load says nothing about whether locations exist: its error, with Retry when a
    // retry may help, stands in place of the drop-down and of "Add one".
    template <class Screen>
    void checkFailedLocations(const QString& prefix, const FakeReply& failure, bool retry)
    {
        // Registered before open so that the first load meets the failure. The good list that open
        // registers is left for Retry.
        m_server->once("GET", locationsPath, failure);
        auto* screen = open<Screen>(locations({"loc-a"}), {"grn.post", "contra.approve", "product.manage"});
        auto* error = child<FailureBox>(screen, prefix + "_locations_error");
        QVERIFY(error->isVisible());
        QVERIFY(error->message().startsWith("Failed to load locations: "));
        QVERIFY(!child(screen, prefix + "_no_locations_prompt")->isVisible());
        QVERIFY(!child(screen, prefix + "_location_dropdown")->isVisible());
        // The failure belongs to the box at the location field; the screen's own error text stays
        // unset.
        QVERIFY(!screen->errorText());
        QCOMPARE(error->retryButton()->isVisible(), retry);
        if (!retry)
            return;
        // The failure was served once, so this load gets the single location, which is then chosen
        // without any action by the user.
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->selectedLocation(), std::optional<QString>("loc-a"));
        QTRY_VERIFY(child(screen, prefix + "_location_dropdown")->isVisible());
        QVERIFY(!error->isVisible());
    }

private Q_SLOTS:
    // Once is enough, because the theme is applied to the application object, which outlives every
    // test's window.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // The server must be listening before signIn asks for its base URL. When the check fails, Qt
    // Test does not run the test function.
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
    }

    // Runs after failed tests as well, so neither an unused dialog answer nor a pinned clock
    // reaches the next test.
    void cleanup()
    {
        trovel::test::clearDialogAnswers();
        Clock::reset();
        // The screens go before the services they were built from, and the services before the
        // server they talk to.
        m_window.reset();
        m_services.reset();
        m_server.reset();
        // Objects released with deleteLater wait for an event loop to delete them. Sending those
        // events here destroys them within the test that made them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // --- the receiving location ---

    void locationsOnOpening_data()
    {
        // An empty chosen stands for no selection, which the test matches by turning a missing
        // selection into an empty string.
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("manages");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("one is chosen by itself") << locations({"loc-a"}) << true << "loc-a";
        QTest::newRow("of two none is chosen") << locations({"loc-a", "loc-b"}) << true << "";
        QTest::newRow("none, managed") << locations({}) << true << "";
        QTest::newRow("none, not managed") << locations({}) << false << "";
    }

    void locationsOnOpening()
    {
        QFETCH(Json, reply);
        QFETCH(bool, manages);
        QFETCH(QString, chosen);
        QStringList permissions{"grn.post"};
        if (manages)
            permissions << "product.manage";
        GrnScreen* screen = open<GrnScreen>(reply, permissions);
        QCOMPARE(screen->selectedLocation().value_or(QString()), chosen);
        // Whether the list is empty decides between prompt and drop-down, and the permission
        // decides only whether a button goes with it. For an empty list without product.manage the
        // prompt shows alone, with neither the add nor the manage button.
        const bool none = reply.at("locations").empty();
        QCOMPARE(child(screen, "grn_no_locations_prompt")->isVisible(), none);
        QCOMPARE(child(screen, "grn_location_dropdown")->isVisible(), !none);
        // Only those who may manage locations are offered to change them.
        QCOMPARE(child(screen, "grn_add_location_button")->isVisible(), none && manages);
        QCOMPARE(child(screen, "grn_manage_locations_button")->isVisible(), !none && manages);
        // Even the row with a location chosen has no supplier and no line yet, so nothing can be
        // posted.
        QVERIFY(!postButton(screen, "grn_post_button")->isEnabled());
    }

    // Only an answered empty list offers "Add one"; a refusal shows as the list's error, and a
    // later good load shows the list in its place.
    void aRefusedLocationLoadShowsItsErrorUntilAGoodLoad()
    {
        m_server->once("GET", locationsPath, FakeReply::error(500, "INTERNAL", "Server down"));
        GrnScreen* screen = open<GrnScreen>(locations({"loc-a"}), {"grn.post", "product.manage"});
        QCOMPARE(child<FailureBox>(screen, "grn_locations_error")->message(), "Failed to load locations: Server down");
        QVERIFY(!child(screen, "grn_no_locations_prompt")->isVisible());
        QVERIFY(!screen->errorText());

        // The failure was served once and is used up. Returning from the locations screen makes
        // the receipt screen load again, this time with the good list.
        detach(screen->manageLocations());
        QTRY_VERIFY(qobject_cast<LocationScreen*>(m_window->current()));
        m_window->navigator().pop();
        QTRY_COMPARE(screen->selectedLocation(), std::optional<QString>("loc-a"));
        QVERIFY(!child(screen, "grn_locations_error")->isVisible());
    }

    // A reload that no longer lists the chosen location drops it; a single remaining one is chosen.
    void aReloadDropsAVanishedLocation_data()
    {
        // In each row loc-b was chosen before the reload. "two others left" shows that a lost
        // choice is not replaced by a guess when more than one location remains.
        QTest::addColumn<Json>("after");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("one left") << locations({"loc-a"}) << "loc-a";
        QTest::newRow("two others left") << locations({"loc-a", "loc-c"}) << "";
        QTest::newRow("still listed") << locations({"loc-b", "loc-c"}) << "loc-b";
    }

    void aReloadDropsAVanishedLocation()
    {
        QFETCH(Json, after);
        QFETCH(QString, chosen);
        GrnScreen* screen = open<GrnScreen>(locations({"loc-a", "loc-b"}), {"grn.post", "product.manage"});
        auto* dropDown = child<QComboBox>(screen, "grn_location_dropdown");
        // setCurrentIndex alone does not emit activated, which a combo box sends only when the
        // user picks an entry, so the test emits it. Index 1 is loc-b, as the entries follow the
        // order of the reply.
        dropDown->setCurrentIndex(1);
        Q_EMIT dropDown->activated(1);
        QCOMPARE(screen->selectedLocation(), std::optional<QString>("loc-b"));

        // The new list has to be registered before the locations screen is left, because the way
        // back is what triggers the reload.
        m_server->on("GET", locationsPath, FakeReply::ok(after));
        QTest::mouseClick(child<QToolButton>(screen, "grn_manage_locations_button"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LocationScreen*>(m_window->current()));
        m_window->navigator().pop();
        QTRY_VERIFY(!screen->isLoadingLocations());
        QCOMPARE(screen->selectedLocation().value_or(QString()), chosen);
    }

    void aFailedLocationLoadShowsItsError_data()
    {
        // Here retry is the expected offer: an unreadable reply or a 503 may go better next time,
        // while a 403 would only be refused again.
        QTest::addColumn<bool>("contra");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("retry");
        for (const bool contra : {false, true}) {
            const QString screen = contra ? "contra " : "grn ";
            QTest::newRow(qPrintable(screen + "unreadable")) << contra << "unreadable" << true;
            QTest::newRow(qPrintable(screen + "503")) << contra << "503" << true;
            QTest::newRow(qPrintable(screen + "refused")) << contra << "refused" << false;
        }
    }
    void aFailedLocationLoadShowsItsError()
    {
        QFETCH(bool, contra);
        QFETCH(QString, failure);
        QFETCH(bool, retry);
        // The unreadable case is a 200 whose id is a number where text is expected, so the request
        // succeeds and only reading it fails.
        const FakeReply reply = failure == "unreadable" ? FakeReply::ok({{"locations", Json::array({{{"id", 7}}})}})
                                : failure == "503"      ? FakeReply::error(503, "UNAVAILABLE", "Try again shortly")
                                                        : FakeReply::error(403, "FORBIDDEN", "Not allowed");
        // A data row cannot carry a type, so the flag selects the template instance.
        if (contra)
            checkFailedLocations<ContraScreen>("contra", reply, retry);
        else
            checkFailedLocations<GrnScreen>("grn", reply, retry);
    }

    // Nothing of the note can change under a running post; a line form opened just before it
    // saves into nothing once the post has cleared the screen.
    void theNoteIsFrozenWhileItPosts()
    {
        GrnScreen* screen = grnPostingHeld();
        QVERIFY(screen);
        // These are the controls through which the supplier, the location, the header fields or
        // the lines could change, along with the post button itself.
        for (const char* key : {"grn_supplier_tile", "grn_location_dropdown", "grn_manage_locations_button",
                                "grn_supplier_doc_field", "grn_vehicle_no_field", "grn_add_line_button",
                                "grn_line_card_0", "grn_post_button"})
            QVERIFY2(!child(screen, key)->isEnabled(), key);

        // Called directly, since the disabled card takes no click. The form stays on top while the
        // post finishes beneath it.
        detach(screen->editLine(0));
        QTRY_VERIFY(qobject_cast<GrnLineFormScreen*>(m_window->current()));
        // Queued before the reply is released, because the posted dialog comes up as soon as the
        // reply is handled.
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        m_server->releaseHeld();
        QTRY_VERIFY(screen->lines().empty());
        answerTop<GrnLineFormScreen>(QVariant::fromValue(grnLine("B-1", "12")));
        QVERIFY(screen->lines().empty());
        QVERIFY(child(screen, "grn_add_line_button")->isEnabled());
        QVERIFY(lineCards(screen, "grn").isEmpty());
    }

    // A screen reopened while the kept note is on its way waits for it, and is cleared once it is booked.
    void aReopenedScreenWaitsForTheNoteOnItsWay()
    {
        GrnScreen* screen = grnPostingHeld();
        QVERIFY(screen);
        // The pointer turns null when the screen is destroyed. Waiting for that makes sure the
        // line found on the new screen came from the session and not from a screen still alive.
        QPointer<GrnScreen> left(screen);
        m_window->navigator().pop();
        QTRY_VERIFY(!left);
        screen = reopen<GrnScreen>();
        QCOMPARE(screen->lines().size(), 1u);
        QVERIFY(screen->isPosting());
        QVERIFY(!postButton(screen, "grn_post_button")->isEnabled());
        QVERIFY(!child(screen, "grn_add_line_button")->isEnabled());
        m_server->releaseHeld();
        QTRY_VERIFY(screen->lines().empty());
        QVERIFY(!screen->isPosting());
        QCOMPARE(child<QLabel>(screen, "grn_supplier_tile_title")->text(), "Select supplier");
    }

    // The cards are rebuilt only when the lines change; the focus then stands where it stood, on
    // the same line or on its neighbour when that line went.
    void theFocusStaysOnTheLines()
    {
        GrnScreen* screen = grnWithNote();
        // QApplication::focusWidget returns null while no window of the application is active, so
        // every focus check below depends on this.
        m_window->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window->window()));
        addLine<GrnScreen, GrnLineFormScreen>(screen, grnLine("B-2"));
        addLine<GrnScreen, GrnLineFormScreen>(screen, grnLine("B-3"));
        QWidget* card = child(screen, "grn_line_card_1");
        card->setFocus();
        // Touches an unrelated entry among the session's pending writes. That the focus is still
        // on the same pointer shows the cards were left alone, since a rebuilt card would be a
        // different object.
        PendingWrite<QString> other = (*m_services)->authSession().pendingWrites().entry<QString>("other");
        other.send("x").reset();
        QCOMPARE(QApplication::focusWidget(), card);

        // Saving the form changes a line and so rebuilds the cards. The expected card is looked up
        // again by name from here on, because the old pointer may no longer be valid.
        QTest::keyClick(card, Qt::Key_Return);
        answerTop<GrnLineFormScreen>(QVariant::fromValue(grnLine("B-2", "5")));
        QTRY_COMPARE(QApplication::focusWidget(), child(screen, "grn_line_card_1"));
        QCOMPARE(screen->lines()[1].receivedQty, dec("5"));

        // Of B-1, B-2 and B-3 the middle one goes, so B-3 moves up to position 1 and its delete
        // button takes the focus. Deleting that one too leaves only B-1, and the focus falls back
        // to position 0.
        child(screen, "grn_line_delete_1")->setFocus();
        QTest::keyClick(child(screen, "grn_line_delete_1"), Qt::Key_Space);
        QTRY_COMPARE(screen->lines().size(), 2u);
        QTRY_COMPARE(QApplication::focusWidget(), child(screen, "grn_line_delete_1"));
        QCOMPARE(screen->lines()[1].batchCode, "B-3");
        QTest::keyClick(child(screen, "grn_line_delete_1"), Qt::Key_Space);
        QTRY_COMPARE(QApplication::focusWidget(), child(screen, "grn_line_delete_0"));
    }

    // --- posting a note ---

    void theTareConflictRoad()
    {
        GrnScreen* screen = grnWithNote();
        const FakeReply conflict =
            FakeReply::error(409, "CONFLICT", "Line 1: tare weight exceeds the allowed threshold");
        // Registered to stay, so posts with an override meet the same conflict as the plain one.
        m_server->on("POST", grnsPath, conflict);

        // A blank reason posts nothing more.
        answerOverride("   ");
        runTask(screen->post());
        QCOMPARE(m_server->countOf("POST", grnsPath), 1);
        QVERIFY(!screen->isPosting());
        QVERIFY(postButton(screen, "grn_post_button")->isEnabled());
        // Reading the key also empties the record, so the next count starts from nothing.
        const QByteArray noteKey = keysSent(grnsPath).at(0);

        // A reason posts the unchanged note with the override; a second conflict asks again.
        answerOverride("  Bags were wet  ");
        answerOverride("Still wet");
        // Three dialogs come up in the next post. The plain note conflicts and is answered "Bags
        // were wet", the override conflicts and is answered "Still wet", and that one conflicts
        // and is cancelled. This makes three requests.
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.reject(); });
        runTask(screen->post());
        // The bodies are read here because keysSent, further down, empties the record.
        const QList<RecordedRequest> sent = m_server->requestsTo("POST", grnsPath);
        QCOMPARE(sent.size(), 3);
        QVERIFY(!sent[0].json().contains("override_tare"));
        QCOMPARE(sent[1].json().at("override_tare"), Json(true));
        QCOMPARE(sent[1].json().at("override_tare_reason"), Json("Bags were wet"));
        QCOMPARE(sent[2].json().at("override_tare_reason"), Json("Still wet"));
        // With its two override fields removed, the second body must equal the first, which proves
        // that nothing else in the note was altered.
        Json withoutOverride = sent[1].json();
        withoutOverride.erase("override_tare");
        withoutOverride.erase("override_tare_reason");
        QCOMPARE(withoutOverride, sent[0].json());
        // The note keeps its key; the override has its own, whatever reason is typed.
        const QList<QByteArray> keys = keysSent(grnsPath);
        QCOMPARE(keys[0], noteKey);
        QVERIFY(keys[1] != noteKey);
        QCOMPARE(keys[2], keys[1]);
        QCOMPARE(screen->lines().size(), 1u);
        m_window->saveScreenshot("grn_screen_after_conflict");

        // Another conflict, or another code, only shows the message.
        const QList<std::pair<QString, QString>> others{{"CONFLICT", "Tare weight exceeds the allowed threshold"},
                                                        {"VALIDATION_ERROR", "tare weight exceeds"}};
        for (const auto& [code, message] : others) {
            m_server->once("POST", grnsPath, FakeReply::error(409, code, message));
            runTask(screen->post());
            QCOMPARE(m_window->messages().current()->text, message);
        }
        // Exactly two posts, both under the note's own key: no override followed either message,
        // and a refused note that has not been changed keeps its key.
        QCOMPARE(keysSent(grnsPath), (QList<QByteArray>{noteKey, noteKey}));
    }

    void aPostedNoteClearsTheScreenAndKeepsItsLocation()
    {
        GrnScreen* screen = grnWithNote(locations({"loc-a"}));
        // A field holding only blanks is left out of the body altogether, while " TN 09 " is sent
        // trimmed as "TN 09".
        type(child<QLineEdit>(screen, "grn_supplier_doc_field"), "  ");
        type(child<QLineEdit>(screen, "grn_vehicle_no_field"), " TN 09 ");
        m_server->on("POST", grnsPath, FakeReply::json(201, {{"grn_id", "g1"}, {"grn_number", "GRN/26/0001"}}));
        // Queued first, because post does not finish until its dialog has been closed.
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QLabel*>("grn_posted_message")->text(),
                     "GRN GRN/26/0001 was posted successfully.");
            dialog.findChild<QPushButton*>("grn_posted_ok_button")->click();
        });
        runTask(screen->post());
        const Json body = m_server->requests().first().json();
        QVERIFY(!body.contains("supplier_document_no"));
        QCOMPARE(body.at("vehicle_no"), Json("TN 09"));

        QVERIFY(screen->lines().empty());
        QCOMPARE(child<QLabel>(screen, "grn_supplier_tile_title")->text(), "Select supplier");
        QCOMPARE(child<QLineEdit>(screen, "grn_vehicle_no_field")->text(), "");
        QCOMPARE(child<QLabel>(screen, "grn_line_count_badge")->text(), "0 lines");
        // The location stays for the next note. Supplier and lines are gone, so the post button is
        // disabled again.
        QCOMPARE(screen->selectedLocation(), std::optional<QString>("loc-a"));
        QVERIFY(!postButton(screen, "grn_post_button")->isEnabled());
    }

    // A dropped connection is re-sent by the HTTP layer under the same key; pressing again
    // unchanged repeats it; a changed line gets a new one.
    void theKeyFollowsTheNote()
    {
        GrnScreen* screen = grnWithNote();
        // Every attempt is cut off until another reply is registered, so the note remains unbooked
        // through the steps that follow.
        m_server->on("POST", grnsPath, FakeReply::closeConnection());
        runTask(screen->post());
        const QList<QByteArray> first = keysSent(grnsPath);
        // A single press makes two requests: the first attempt and one re-send.
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[1], first[0]);
        runTask(screen->post());
        QCOMPARE(keysSent(grnsPath).at(0), first[0]);

        detach(screen->editLine(0));
        answerTop<GrnLineFormScreen>(QVariant::fromValue(grnLine("B-1", "11")));
        runTask(screen->post());
        const QByteArray changed = keysSent(grnsPath).at(0);
        QVERIFY(changed != first[0]);

        // The note belongs to the account: a reopened screen is refilled with it whole, and its
        // post repeats the key; once it is booked the same note again is a new one.
        type(child<QLineEdit>(screen, "grn_vehicle_no_field"), " TN 09 ");
        runTask(screen->post());
        const QByteArray lost = keysSent(grnsPath).at(0);
        // The vehicle number is part of the note, so typing one calls for a new key just as the
        // changed quantity did.
        QVERIFY(lost != changed);
        QPointer<GrnScreen> left(screen);
        m_window->navigator().pop();
        QTRY_VERIFY(!left);
        screen = reopen<GrnScreen>();
        QCOMPARE(child<QLabel>(screen, "grn_supplier_tile_title")->text(), "Ravi Traders");
        // The blanks typed around the number are not kept. The later post still repeats the key,
        // so trimming does not count as a change to the note.
        QCOMPARE(child<QLineEdit>(screen, "grn_vehicle_no_field")->text(), "TN 09");
        QCOMPARE(screen->selectedLocation(), std::optional<QString>("loc-a"));
        QCOMPARE(lineCards(screen, "grn"), QStringList{"grn_line_card_0"});
        QCOMPARE(screen->lines().front().receivedQty, dec("11"));
        m_server->on("POST", grnsPath, FakeReply::json(201, {{"grn_id", "g1"}, {"grn_number", "GRN-9"}}));
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        runTask(screen->post());
        QCOMPARE(keysSent(grnsPath).at(0), lost);
        QVERIFY(screen->lines().empty());

        // Supplier, line and vehicle number are entered again exactly as booked. A server that
        // honours idempotency keys would take the old key for a repeat of the booked note, so this
        // second delivery needs its own.
        screen = reopen<GrnScreen>();
        QVERIFY(screen->lines().empty());
        detach(screen->pickSupplier());
        answerTop<SupplierPickerScreen>(QVariant::fromValue(ravi()));
        addLine<GrnScreen, GrnLineFormScreen>(screen, grnLine("B-1", "11"));
        type(child<QLineEdit>(screen, "grn_vehicle_no_field"), "TN 09");
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        runTask(screen->post());
        QVERIFY(keysSent(grnsPath).at(0) != lost);
    }

    // A 2xx whose body cannot be read is a note booked: reported, the draft and its key dropped,
    // the screen cleared, and the read failure only printed.
    void anUnreadableReplyCountsAsPosted()
    {
        GrnScreen* screen = grnWithNote();
        // The body has an id but no grn_number, which is what makes it unreadable despite the 201.
        m_server->on("POST", grnsPath, FakeReply::json(201, {{"grn_id", "g1"}}));
        QString reported;
        DialogAnswerer::answerNext([&reported](QDialog& dialog) {
            reported = dialog.findChild<QLabel*>("grn_posted_message")->text();
            dialog.accept();
        });
        runTask(screen->post());
        QCOMPARE(reported, "The GRN was posted successfully.");
        QVERIFY(!screen->isPosting());
        QVERIFY(screen->lines().empty());
        // The message bar may be empty or hold some other message; only the text of an unexpected
        // error is ruled out.
        QVERIFY(!m_window->messages().current() ||
                !m_window->messages().current()->text.startsWith("Unexpected error"));
        const QByteArray first = keysSent(grnsPath).at(0);

        // The same note is built once more. A key different from the first shows that the earlier
        // draft was really dropped.
        detach(screen->pickSupplier());
        answerTop<SupplierPickerScreen>(QVariant::fromValue(ravi()));
        addLine<GrnScreen, GrnLineFormScreen>(screen, grnLine("B-1"));
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        runTask(screen->post());
        QVERIFY(keysSent(grnsPath).at(0) != first);
    }

    // --- the line form ---

    void lineFormChecksInOrder_data()
    {
        // Several rows hold a second bad or missing value further down, and only the first in
        // checking order may be reported: batch, quantity, cost, gross weight, then the tare
        // fields. In the bag count rows "x" is a bad tare per bag, yet the bag count is named. The
        // longest bag count is a whole number too large for 64 bits.
        QTest::addColumn<QStringList>("fields");  // batch, qty, cost, gross, measured, bags, per bag
        QTest::addColumn<bool>("weighed");
        QTest::addColumn<bool>("perBag");
        QTest::addColumn<QString>("error");
        const QString qtyError = "Enter a valid received quantity greater than zero";
        QTest::newRow("blank batch before a bad quantity")
            << QStringList{" ", "0", "", "", "", "", ""} << false << false << "Batch code is required";
        for (const char* qty : {"0", "-1", "ten", "1,000", ""})
            QTest::addRow("quantity %s", qty) << QStringList{"B", qty, "5", "", "", "", ""} << false << false
                                              << qtyError;
        QTest::newRow("negative cost") << QStringList{"B", "2", "-0.01", "", "", "", ""} << false << false
                                       << "Enter a valid unit cost";
        QTest::newRow("no gross weight") << QStringList{"B", "2", "0", "", "0", "", ""} << true << false
                                         << "Enter a valid gross weight (kg)";
        QTest::newRow("negative measured tare") << QStringList{"B", "2", "0", "50", "-1", "", ""} << true << false
                                                << "Enter a valid measured tare (kg)";
        // The tare is to be measured here, so the filled-in bag count and tare per bag cannot
        // stand in for it.
        QTest::newRow("empty measured tare") << QStringList{"B", "2", "0", "50", "", "3", "0.2"} << true << false
                                             << "Enter a valid measured tare (kg)";
        for (const char* bags : {"0", "2.5", "99999999999999999999"})
            QTest::addRow("bag count %s", bags) << QStringList{"B", "2", "0", "50", "", bags, "x"} << true << true
                                                << "Enter a valid bag count";
        QTest::newRow("negative tare per bag") << QStringList{"B", "2", "0", "50", "", "4", "-0.2"} << true << true
                                               << "Enter a valid standard tare per bag (kg)";
    }

    void lineFormChecksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, weighed);
        QFETCH(bool, perBag);
        QFETCH(QString, error);
        GrnLineFormScreen form(feed(), std::nullopt);
        const QStringList keys{"grn_line_batch_code_field", "grn_line_qty_field", "grn_line_unit_cost_field",
                               "grn_line_gross_weight_field", "grn_line_measured_tare_field",
                               "grn_line_bag_count_field", "grn_line_standard_tare_field"};
        // All the fields are filled whatever the row is about, including those its switch and
        // method do not use, to show that unused values raise no error.
        for (int i = 0; i < keys.size(); ++i)
            child<QLineEdit>(&form, keys[i])->setText(fields[i]);
        child<SwitchButton>(&form, "grn_line_capture_weight_switch")->setChecked(weighed);
        child<QComboBox>(&form, "grn_line_tare_method_dropdown")->setCurrentIndex(perBag ? 1 : 0);
        QVERIFY(!form.readLine());
        QCOMPARE(form.errorText(), std::optional<QString>(error));
        // A refused form leaves the typed text as it was, even the single blank in the batch
        // field.
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(child<QLineEdit>(&form, keys[i])->text(), fields[i]);
    }

    void lineFormSavesOnlyWhatItsMethodAsks()
    {
        GrnLineFormScreen form(feed(), std::nullopt);
        child<QLineEdit>(&form, "grn_line_batch_code_field")->setText("  B-9 ");
        child<QLineEdit>(&form, "grn_line_qty_field")->setText("2");
        child<QLineEdit>(&form, "grn_line_unit_cost_field")->setText("0");
        child<QLineEdit>(&form, "grn_line_gross_weight_field")->setText("50");
        child<QLineEdit>(&form, "grn_line_measured_tare_field")->setText("0");
        child<QLineEdit>(&form, "grn_line_bag_count_field")->setText("4");
        // Index 1 is the standard tare per bag and index 0 the measured tare.
        child<QComboBox>(&form, "grn_line_tare_method_dropdown")->setCurrentIndex(1);
        std::optional<GRNLineDraft> line = form.readLine();  // weighing off: nothing of it counts
        QVERIFY(line);
        QCOMPARE(line->batchCode, "B-9");
        QVERIFY(!line->grossWeightKg && !line->bagCount && !line->measuredTareKg);
        QCOMPARE(line->tareMethod, standardTarePerBag);

        child<SwitchButton>(&form, "grn_line_capture_weight_switch")->setChecked(true);
        child<QComboBox>(&form, "grn_line_tare_method_dropdown")->setCurrentIndex(0);
        // The form is never shown, so isVisible would be false for every child; isVisibleTo asks
        // whether the field would appear if the form did. The hidden bag count keeps its "4", yet
        // the saved line leaves it out.
        QVERIFY(!child(&form, "grn_line_bag_count_field")->isVisibleTo(&form));
        QCOMPARE(child<QLineEdit>(&form, "grn_line_bag_count_field")->text(), "4");
        line = form.readLine();
        QVERIFY(line);
        // Zero is a valid measured tare and is saved as a value, not treated as missing.
        QCOMPARE(line->measuredTareKg, std::optional<Decimal>(dec("0")));
        QVERIFY(!line->bagCount);
    }

    // Opening a line to edit it never changes it: two decimals when it has at most two, else exact.
    void editingKeepsTheValues()
    {
        // The values cover both cases: 12.125 and 50.005 have three decimals and must appear in
        // full, while 12.5 and 1 are padded to "12.50" and "1.00".
        GRNLineDraft line = grnLine("B-1", "12.125");
        line.unitCost = dec("12.5");
        line.captureWeight = true;
        line.grossWeightKg = dec("50.005");
        line.measuredTareKg = dec("1");
        GrnLineFormScreen form(feed(), line);
        QCOMPARE(child<QLineEdit>(&form, "grn_line_qty_field")->text(), "12.125");
        QCOMPARE(child<QLineEdit>(&form, "grn_line_unit_cost_field")->text(), "12.50");
        QCOMPARE(child<QLineEdit>(&form, "grn_line_gross_weight_field")->text(), "50.005");
        QCOMPARE(child<QLineEdit>(&form, "grn_line_measured_tare_field")->text(), "1.00");
        const std::optional<GRNLineDraft> saved = form.readLine();
        QVERIFY(saved);
        // Comparing the whole JSON catches a field lost on the way as well as a rounded one.
        QCOMPARE(saved->toJson(), line.toJson());
    }

    // The picker runs from 1 January ten years back to 1 January fifteen years on, and a stored
    // date outside that starts it inside.
    void datePickerRange()
    {
        // Pinning the clock in 2026 fixes the range: ten years back gives 1 January 2016, fifteen
        // years on 1 January 2041. The stored 1 June 2050 lies beyond the end, so the calendar
        // starts on its last day. cleanup resets the clock.
        Clock::setForTests(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        GRNLineDraft line = grnLine("B-1");
        line.expiryDate = QDate(2050, 6, 1);
        GrnLineFormScreen form(feed(), line);
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto* calendar = dialog.findChild<QCalendarWidget*>("date_picker_calendar");
            QCOMPARE(calendar->minimumDate(), QDate(2016, 1, 1));
            QCOMPARE(calendar->maximumDate(), QDate(2041, 1, 1));
            QCOMPARE(calendar->selectedDate(), QDate(2041, 1, 1));
            calendar->setSelectedDate(QDate(2030, 2, 3));
            dialog.accept();
        });
        runTask(form.pickDate(true));
        QCOMPARE(form.expiryDate(), std::optional<QDate>(QDate(2030, 2, 3)));
        // Cancelling the picker keeps the date chosen before.
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.reject(); });
        runTask(form.pickDate(true));
        QCOMPARE(form.expiryDate(), std::optional<QDate>(QDate(2030, 2, 3)));
        QCOMPARE(child<QLabel>(&form, "grn_line_expiry_date_tile_text")->text(), "03 Feb 2030");
    }

    // --- history and detail ---

    void historySearchesAndOpensANote()
    {
        // The two notes cover the edge cases: an id with a slash, which has to survive in a URL,
        // and a null posted_at, for which the subtitle is the supplier's name alone.
        m_server->on("GET", grnsPath,
                     FakeReply::ok({{"grns",
                                     {{{"id", "g/1"}, {"grn_number", "GRN-1"}, {"supplier_name", "Ravi Traders"},
                                       {"posted_at", "2026-12-14T12:00:00Z"}},
                                      {{"id", "g2"}, {"grn_number", "GRN-2"}, {"supplier_name", "Kongu Agro"},
                                       {"posted_at", nullptr}}}}}));
        signIn({"grn.post"});
        auto* screen = new GrnHistoryScreen(**m_services);
        (void)m_window->navigator().push(screen);
        QTRY_COMPARE(screen->grns().size(), 2u);
        QCOMPARE(m_server->requests().last().query, "limit=50&offset=0");
        QCOMPARE(child<QLabel>(screen, "grn_history_count")->accessibleName(), "2 logged");
        QCOMPARE(child(screen, "grn_history_item_g2")->findChild<QLabel*>("grn_history_item_subtitle")->text(),
                 "Kongu Agro");
        const QString posted =
            child(screen, "grn_history_item_g/1")->findChild<QLabel*>("grn_history_item_subtitle")->text();
        // Only the start is compared, because the time of day that follows can depend on the
        // machine's time zone. Noon UTC falls on 14 December in every zone from UTC-12 to just
        // short of UTC+12.
        QVERIFY2(posted.startsWith("Ravi Traders · 14 Dec 2026, "), qPrintable(posted));

        m_server->clearRequests();
        // Four key clicks lead to one request, so the search waits for a pause in typing. The
        // trailing blank is sent too, encoded as "+".
        QTest::keyClicks(child<QLineEdit>(screen, "grn_history_search_field"), "rav ");
        QCOMPARE(countAfterDelays(*m_server, "GET", grnsPath), 1);
        QCOMPARE(m_server->requests().first().query, "q=rav+&limit=50&offset=0");

        // The slash in the id is sent as %2F, which keeps the id a single path segment. The reply
        // leaves out the vehicle and the posting time, and the detail screen is expected to create
        // no label for either.
        m_server->on("GET", grnsPath + "/g%2F1", FakeReply::ok({{"id", "g/1"},
                                                                 {"grn_number", "GRN-1"},
                                                                 {"supplier_name", "Ravi Traders"},
                                                                 {"net_weight_kg", "12.5"},
                                                                 {"lines",
                                                                  {{{"product_name", "Cattle Feed"},
                                                                    {"sku", "CF"},
                                                                    {"batch_code", "B1"},
                                                                    {"received_qty", "2.5"},
                                                                    {"uom_code", "BAG"},
                                                                    {"unit_cost", "100.10"},
                                                                    {"quality_status", "ACCEPTED"}}}}}));
        child<TappableCard>(screen, "grn_history_item_g/1")->setFocus();
        QTest::keyClick(child(screen, "grn_history_item_g/1"), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<GrnDetailScreen*>(m_window->current()));
        auto* detail = static_cast<GrnDetailScreen*>(m_window->current());
        QTRY_VERIFY(detail->detail());
        QCOMPARE(child<QLabel>(detail, "grn_detail_net_weight")->text(), "Net weight: 12.50 kg");
        QVERIFY(!detail->findChild<QLabel*>("grn_detail_vehicle"));
        QVERIFY(!detail->findChild<QLabel*>("grn_detail_posted_at"));
        QWidget* line = child(detail, "grn_detail_line_B1");
        QCOMPARE(line->findChild<QLabel*>("grn_detail_line_facts")->text(),
                 "Batch B1 · 2.5 BAG × ₹100.10 · ACCEPTED");
        // 2.5 bags × 100.10 = 250.25.
        QCOMPARE(line->findChild<QLabel*>("grn_detail_line_value")->text(), "₹250.25");
    }

    // A refusal is final; a reply that cannot be read is the error state with Retry, never a note.
    void detailFailures()
    {
        signIn({"grn.post"});
        // With a 404 the Retry button exists but is hidden, so the test looks it up and checks its
        // visibility. Asking again would bring the same answer.
        m_server->on("GET", grnsPath + "/g1", FakeReply::error(404, "NOT_FOUND", "GRN not found"));
        auto* refused = new GrnDetailScreen(**m_services, "g1");
        (void)m_window->navigator().push(refused);
        QTRY_VERIFY(refused->errorText());
        QCOMPARE(*refused->errorText(), "GRN not found");
        QVERIFY(!refused->findChild<QPushButton*>("grn_detail_error_retry")->isVisibleTo(refused));

        // The reply holds nothing but an id. detail() must then stay empty, so that no half-read
        // receipt is shown.
        m_server->on("GET", grnsPath + "/g2", FakeReply::ok({{"id", "g2"}}));
        auto* unreadable = new GrnDetailScreen(**m_services, "g2");
        (void)m_window->navigator().push(unreadable);
        QTRY_VERIFY(unreadable->errorText());
        QVERIFY(!unreadable->detail());
        QVERIFY(child(unreadable, "grn_detail_error")->findChild<QPushButton*>("grn_detail_error_retry"));
    }

    void homeOffersGoodsInByPermission_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("tiles");
        // Expected tiles are listed in the order in which the test looks for them, since the two
        // lists are compared in order.
        QTest::newRow("grn.post") << QStringList{"grn.post"}
                                  << QStringList{"open_receive_stock_tile", "open_grn_history_tile"};
        QTest::newRow("contra.approve") << QStringList{"contra.approve"} << QStringList{"open_contra_tile"};
        QTest::newRow("neither") << QStringList{"pos.sell"} << QStringList{};
    }

    void homeOffersGoodsInByPermission()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, tiles);
        signIn(permissions);
        // A local object, so it is destroyed before cleanup releases the services. The dashboard
        // is never shown; a tile that is not permitted must be missing altogether, not merely
        // hidden.
        HomeDashboardScreen home(**m_services, [] {}, {});
        QStringList shown;
        for (const char* key : {"open_receive_stock_tile", "open_grn_history_tile", "open_contra_tile"}) {
            if (home.findChild<QPushButton*>(key))
                shown << key;
        }
        QCOMPARE(shown, tiles);
        if (auto* contra = home.findChild<QPushButton*>("open_contra_tile"))
            QCOMPARE(contra->text(), "Contra / Buy-Back");
    }

    // --- contra ---

    void contraLineFormChecks_data()
    {
        QTest::addColumn<bool>("batchRequired");
        QTest::addColumn<QStringList>("fields");  // batch, quantity, price
        QTest::addColumn<QString>("error");
        // Quantity and price are both wrong here and only the quantity is reported. The two batch
        // rows differ in the product alone: a blank code is refused when the product needs one and
        // accepted otherwise. They also show that a price of zero is allowed.
        QTest::newRow("quantity before price") << false << QStringList{"", "0", "-1"}
                                               << "Enter a quantity greater than zero";
        QTest::newRow("empty quantity") << false << QStringList{"", "", "1"} << "Enter a quantity greater than zero";
        QTest::newRow("negative price") << false << QStringList{"", "1", "-0.01"}
                                        << "Enter a valid, non-negative unit price";
        QTest::newRow("batch needed") << true << QStringList{"  ", "1", "0"} << "This product requires a batch code";
        QTest::newRow("batch optional") << false << QStringList{"  ", "1", "0"} << "";
    }

    void contraLineFormChecks()
    {
        QFETCH(bool, batchRequired);
        QFETCH(QStringList, fields);
        QFETCH(QString, error);
        ContraLineFormScreen form(feed("p-1", batchRequired), std::nullopt);
        child<QLineEdit>(&form, "contra_line_batch_field")->setText(fields[0]);
        child<QLineEdit>(&form, "contra_line_qty_field")->setText(fields[1]);
        child<QLineEdit>(&form, "contra_line_price_field")->setText(fields[2]);
        const std::optional<ContraLineDraft> line = form.readLine();
        // An empty expected error means the form must return a line, so exactly one of the two is
        // present.
        QCOMPARE(line.has_value(), error.isEmpty());
        QCOMPARE(form.errorText().value_or(QString()), error);
    }

    void contraEnableRuleAfterPostAndDeletion()
    {
        ContraScreen* screen = open<ContraScreen>(locations({"loc-a"}));
        BusyButton* post = postButton(screen, "contra_post_button");
        addLine<ContraScreen, ContraLineFormScreen>(screen, contraLine("B1"));
        QVERIFY(!post->isEnabled());  // no customer
        detach(screen->pickCustomer());
        answerTop<CustomerPickerScreen>(
            QVariant::fromValue(CustomerSummary{"cust-1", "C-001", "Murugan", std::nullopt, Decimal()}));
        // The single location was chosen on opening, so the customer was the last thing wanting.
        QVERIFY(post->isEnabled());
        addLine<ContraScreen, ContraLineFormScreen>(screen, contraLine("B2"));
        addLine<ContraScreen, ContraLineFormScreen>(screen, contraLine("B3"));
        m_window->saveScreenshot("contra_screen");
        QCOMPARE(child(screen, "contra_line_card_0")->findChild<QLabel*>("contra_line_subtitle")->text(),
                 "Batch B1 · Qty 2.5 · ₹1,250.00/unit");

        QTest::mouseClick(child<QToolButton>(screen, "contra_line_delete_0"), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Cards are numbered by position: with the first of three lines deleted, the remaining two
        // are 0 and 1, and B2 is now at the front.
        QCOMPARE(lineCards(screen, "contra"), (QStringList{"contra_line_card_0", "contra_line_card_1"}));
        QCOMPARE(screen->lines().front().batchCode, "B2");

        // A reference of blanks only must not appear in the request.
        type(child<QLineEdit>(screen, "contra_source_reference_field"), "   ");
        m_server->on("POST", contraPath,
                     FakeReply::json(201, {{"contra_id", "c1"}, {"contra_number", "CON/26/0001"},
                                           {"total_value", "6250"}}));
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QLabel*>("contra_posted_message")->text(),
                     "Contra CON/26/0001 was posted, crediting ₹6,250.00 against Murugan's balance.");
            dialog.findChild<QPushButton*>("contra_posted_ok_button")->click();
        });
        // Clicking goes through the button's own wiring and leaves no task to run to its end, so
        // the test waits for the lines to disappear.
        QTest::mouseClick(post, Qt::LeftButton);
        QTRY_VERIFY(screen->lines().empty());
        const Json body = m_server->requestsTo("POST", contraPath).first().json();
        QVERIFY(!body.contains("source_reference"));
        QCOMPARE(body.at("lines").size(), 2u);
        QVERIFY(!m_server->requestsTo("POST", contraPath).first().header("Idempotency-Key").isEmpty());
        QCOMPARE(child<QLabel>(screen, "contra_customer_tile_title")->text(), "Select customer");
        QCOMPARE(child<QLabel>(screen, "contra_lines_heading")->text(), "Returned Items (0)");
        QVERIFY(child(screen, "contra_no_lines")->isVisible());
        QCOMPARE(screen->selectedLocation(), std::optional<QString>("loc-a"));
        QVERIFY(!post->isEnabled());
    }

    void contraKeepsItsKeyUntilBooked()
    {
        ContraScreen* screen = open<ContraScreen>(locations({"loc-a"}));
        detach(screen->pickCustomer());
        answerTop<CustomerPickerScreen>(
            QVariant::fromValue(CustomerSummary{"cust-1", "C-001", "Murugan", std::nullopt, Decimal()}));
        addLine<ContraScreen, ContraLineFormScreen>(screen, contraLine("B1"));
        type(child<QLineEdit>(screen, "contra_source_reference_field"), "Bags torn");
        m_server->clearRequests();
        // Served once. The refusal is shown as a message, and the contra stays on the screen ready
        // to be posted again.
        m_server->once("POST", contraPath, FakeReply::error(422, "VALIDATION_ERROR", "Customer is on hold"));
        runTask(screen->post());
        QCOMPARE(m_window->messages().current()->text, "Customer is on hold");
        QVERIFY(postButton(screen, "contra_post_button")->isEnabled());

        // A lost reply: the reopened screen holds the contra whole and repeats its key.
        m_server->on("POST", contraPath, FakeReply::closeConnection());
        runTask(screen->post());
        // The record was last emptied before the refused post, so its key is among these. All of
        // them being equal shows that a refusal keeps the key just as a lost reply does.
        const QList<QByteArray> lost = keysSent(contraPath);
        QVERIFY(lost.size() >= 2);
        for (const QByteArray& key : lost)
            QCOMPARE(key, lost[0]);
        QPointer<ContraScreen> left(screen);
        m_window->navigator().pop();
        QTRY_VERIFY(!left);
        screen = reopen<ContraScreen>();
        QCOMPARE(child<QLabel>(screen, "contra_customer_tile_title")->text(), "Murugan");
        QCOMPARE(child<QLineEdit>(screen, "contra_source_reference_field")->text(), "Bags torn");
        QCOMPARE(screen->lines().size(), 1u);

        // Booked with an unreadable reply: reported and cleared, the read failure only printed.
        m_server->on("POST", contraPath, FakeReply::json(201, {{"contra_id", "c1"}, {"total_value", "1"}}));
        QString reported;
        DialogAnswerer::answerNext([&reported](QDialog& dialog) {
            reported = dialog.findChild<QLabel*>("contra_posted_message")->text();
            dialog.accept();
        });
        runTask(screen->post());
        // Without a readable reply the message can give neither number nor amount, but it still
        // names the customer, who is known from the screen.
        QCOMPARE(reported, "The contra was posted against Murugan's balance.");
        QVERIFY(screen->lines().empty());
        QVERIFY(!m_window->messages().current() ||
                !m_window->messages().current()->text.startsWith("Unexpected error"));
        QCOMPARE(keysSent(contraPath).at(0), lost[0]);
    }
};

}  // namespace trovel::test

// Supplies main with a QApplication, which widgets need. The include after it is required because
// the Q_OBJECT class is defined in this .cpp, so its generated code must be compiled here.
QTEST_MAIN(trovel::test::GoodsInScreensTest)
#include "test_goods_in_screens.moc"
