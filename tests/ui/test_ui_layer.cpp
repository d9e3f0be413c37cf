/*
 * Drives the widget layer from outside: routes, loads, writes with kept drafts, dialogs, message
 * bars and painting. The fixtures build a small window that installs its navigator and message
 * host as the roots, and reduced screens that wrap one load or one dialog. A test holds the reply
 * itself as a Completion, starts the work, changes the world (closes the route, starts a newer
 * load), then completes the reply and takes the outcome through runTask. Dialog answers have to be
 * queued before the call that opens the dialog. Painting tests compare pixels of widgets grabbed
 * or decorations painted off screen.
 */
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/app_dialog.h"
#include "core/ui/date_picker.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/dialogs.h"
#include "core/ui/draft_dialog.h"
#include "core/ui/form_dialog.h"
#include "core/ui/load_view.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/app_decorations.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/spinner.h"
#include "run_task.h"
#include "test_app.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace trovel;
using trovel::test::runTask;

namespace {

// A window with the navigator and message-bar host the way the application builds them.
struct Window {
    // Declared first because the members below take its address while they are initialised, in
    // declaration order. The stack is its child, so destroying the window takes the stack with it.
    QWidget window;
    QStackedWidget* stack = new QStackedWidget(&window);
    Navigator* navigator = new Navigator(stack);
    MessageBarHost* messages = new MessageBarHost(&window);

    // Installs both objects as the static roots, which is how calls that name no window, such as
    // showMessageBar, find this one. A test therefore builds its Window before it expects a bar to
    // appear.
    Window()
    {
        // The stack stands in no layout, so it gets the window's size by hand. The message bar
        // test computes from this height of 600.
        window.resize(800, 600);
        stack->resize(800, 600);
        Navigator::setRoot(navigator);
        MessageBarHost::setRoot(messages);
    }
};

// Makes a bare page without a parent; the object name is what tests read to tell which page is on
// top. Once pushed, it belongs to the navigator, which deletes it later after removing it.
QWidget* route(const QString& name)
{
    auto* widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}

// A route that waits for something and then wants to act on itself.
class WaitingRoute : public QWidget {
public:
    // Starts true, so a false found by the test can come only from the code after the wait.
    bool resumedOpen = true;
    QCoro::Task<> waitThenAct(Completion<int> wait)
    {
        // Taken before the wait, so that it goes null if the widget is destroyed meanwhile. The
        // result is written into the widget itself, so a test must complete the wait while the
        // object still exists, even if its route is already closed.
        QPointer<WaitingRoute> self(this);
        co_await wait;
        resumedOpen = Navigator::stillOpen(self);
    }
};

// The least a LoadView gets here: no empty part and no bar key, because LoadRoute is asked about
// its state and not about what stands on screen.
LoadViewParts routeParts()
{
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("route_error");
    parts.content = new QWidget;
    return parts;
}

// A screen reduced to its loads: what was applied, and how often the state was shown.
class LoadRoute : public QWidget {
public:
    std::vector<int> applied;
    int shows = 0;
    // Declared last so that it is destroyed first, while the counters its callbacks write still
    // exist.
    LoadView loads{this, routeParts(), this};

    LoadRoute()
    {
        // Registered before any load starts, so the count includes the showing done by begin(). A
        // load that starts and is then shown adds two: one for the start, one for the outcome.
        loads.onShown([this] { ++shows; });
    }

    // Runs one load the way a screen does: take a request number, wait for the reply, apply it if
    // that request is still the latest. The answer is true when the value was applied, and false
    // for a stale reply, a shown failure or a closed screen.
    QCoro::Task<bool> run(Completion<std::function<int()>> reply)
    {
        // QCoro tasks start at once, so this has run by the time run() returns. Tests rely on
        // that: isLoading() is true straight after the call, and the order of calls is the order
        // of the requests.
        const quint64 request = loads.begin();
        co_return co_await loads.settle(request, heldReply(std::move(reply)),
                                         [this](int value) { applied.push_back(value); });
    }

private:
    // Answers, once the test completes it, with the value or the failure the test handed it.
    static QCoro::Task<int> heldReply(Completion<std::function<int()>> reply)
    {
        // The function is called after the wait and inside the coroutine, so whatever it throws
        // reaches settle() as the failure of the awaited reply.
        const std::function<int()> answer = co_await reply;
        co_return answer();
    }
};

// A page that takes the back action for itself. It counts the calls and does not pop, so a test
// can see that the navigator left the route in place.
class GuardedRoute : public QWidget, public BackHandler {
public:
    int backs = 0;
    void handleBack() override { ++backs; }
};

// Serves both form dialogs below; for the rate form it carries the typed text, not a parsed
// number.
struct NameForm {
    QString name;
};

// A form whose refusal goes through the return value of check(): a text keeps the dialog open and
// stands in the error line, an empty one lets it be accepted.
class NameDialog : public FormDialog {
public:
    using Result = NameForm;
    QLineEdit* field = new QLineEdit(this);

    explicit NameDialog(QWidget* parent) : FormDialog(parent, QStringLiteral("Add Brand"), QStringLiteral("Save"))
    {
        field->setObjectName(QStringLiteral("name_field"));
        content()->addWidget(field);
    }
    // Trims as check() does, so the text that was judged is the text that is answered: "  Godrej
    // " comes back as "Godrej".
    Result answer() const { return {field->text().trimmed()}; }

protected:
    QString check() override
    {
        return field->text().trimmed().isEmpty() ? QStringLiteral("Name is required") : QString();
    }
};

// A rate form whose message stands under its field, not in the form's error line.
class RateDialog : public FormDialog {
public:
    using Result = NameForm;
    QLineEdit* field = new QLineEdit(this);
    // Created by the form base, which is already constructed at this point; the constructor body
    // then places it below the field.
    QLabel* fieldMessage = addFieldMessage(QStringLiteral("rate_error"));

    explicit RateDialog(QWidget* parent) : FormDialog(parent, QStringLiteral("Rate"), QStringLiteral("Save"))
    {
        content()->addWidget(field);
        content()->addWidget(fieldMessage);
    }
    Result answer() const { return {field->text()}; }

protected:
    QString check() override
    {
        bool number = false;
        field->text().toDouble(&number);
        if (!number)
            setFieldMessage(fieldMessage, QStringLiteral("Enter a valid rate"));
        return QString();
    }
};

// Clicks the dialog's button with this text and names its object.
QString clickedKey(QDialog& dialog, const QString& text)
{
    // Compares the raw button text and stops at the first match. With no match nothing is clicked
    // and the key stays empty.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text) {
            // Read before the click, because the click may close the dialog.
            const QString key = button->objectName();
            button->click();
            return key;
        }
    return {};
}

// Builds a bar without an action. Four seconds outlasts the checks on a shown bar; the test that
// waits for a bar to vanish passes 50 ms instead.
MessageBar textBar(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(4))
{
    MessageBar bar;
    bar.text = text;
    bar.duration = duration;
    return bar;
}

// A reload that fails as the kind says: "none", "api" (an ApiError) or "unreadable".
QCoro::Task<> countReload(int* reloads, QString failure)
{
    // Counted before the failure is thrown, so a reload that fails still counts as one. The
    // failure kind is taken by value because the coroutine keeps its own copy, while the counter
    // must outlive the task.
    ++*reloads;
    if (failure == QLatin1String("api"))
        throw ApiError(QStringLiteral("NETWORK_ERROR"), QStringLiteral("Offline"), true, 0);
    if (failure == QLatin1String("unreadable"))
        throw ReadError("missing key \"id\"");
    co_return;
}

// ---- The load view, the write step and the draft dialog

// A reply the test gives: a value, or a failure thrown.
using HeldReply = Completion<std::function<int()>>;

// Stands in for a request. Copies of a Completion share one state, so the test keeps one, passes
// another here, and ends the wait by completing its own.
QCoro::Task<int> heldAnswer(HeldReply reply)
{
    const std::function<int()> answer = co_await reply;
    co_return answer();
}

// The same for a write whose reply has nothing to read: the value is dropped.
QCoro::Task<> heldDone(HeldReply reply)
{
    // The value is dropped but the function must still be called, since calling it is what throws
    // a refusal.
    const std::function<int()> answer = co_await reply;
    (void)answer();
}

// Declared to return int so that it converts to the function type a held reply takes; it never
// returns. Code NETWORK_ERROR with status 0 is a failure for which the view offers a retry.
int offline() { throw ApiError(QStringLiteral("NETWORK_ERROR"), QStringLiteral("No connection"), false, 0); }
// The counterpart of offline(): a 403 that is not marked retryable, so the view shows the message
// without a retry.
int refusedHere() { throw ApiError(QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"), false, 403); }

// A screen reduced to one load view over some rows; its content holds them.
class LoadViewRoute : public QWidget {
public:
    // Set by the last applied reply. Zero covers both "never read" and "read, but empty", and the
    // view's question about content treats the two alike.
    int rows = 0;
    std::vector<int> applied;
    QLabel* content = new QLabel(QStringLiteral("rows"));
    QLabel* empty = new QLabel(QStringLiteral("none"));
    LoadView* view;
    // One entry for each begin(), at the same index as its task in loads. The handles are kept so
    // that a test can still answer an older load after a newer one has started.
    std::vector<HeldReply> replies;
    // Held until settleAll() so that the outcome of a load can be read after the test has looked
    // at the screen.
    std::vector<QCoro::Task<bool>> loads;

    explicit LoadViewRoute(LoadRunning running = LoadRunning::spinner)
    {
        LoadViewParts parts;
        parts.failureKey = QStringLiteral("rows_error");
        parts.content = content;
        parts.empty = empty;
        parts.running = running;
        parts.barKey = QStringLiteral("rows_bar");
        view = new LoadView(this, parts, this);
        // Asked by the view when it chooses what to show: with rows read, a running reload is a
        // bar above them and a failure leaves them standing; with none, the spinner or the failure
        // stands alone.
        view->setHasContent([this] { return rows > 0; });
        (new QVBoxLayout(this))->addWidget(view);
    }

    // Starts a load that the test answers later.
    void begin()
    {
        // The new handle must be in the list before the load starts, because the load waits on a
        // copy of exactly this one.
        replies.emplace_back();
        loads.push_back(view->load(heldAnswer(replies.back()), [this](int count) {
            rows = count;
            applied.push_back(count);
        }));
    }
    // Needs at least one begin() before it. Completing the reply resumes the load within this
    // call, so tests check the screen on the very next line without running an event loop.
    void answerLatest(std::function<int()> answer) { replies.back().complete(std::move(answer)); }

    // Ends every load still waiting, answering what each applied.
    std::vector<bool> settleAll()
    {
        // Results come in the order the loads were started, true for each that was applied. Loads
        // still waiting are answered with 1.
        std::vector<bool> settled;
        // Goes through the replies answered earlier as well, so it relies on a second completion
        // changing nothing.
        for (HeldReply& reply : replies)
            reply.complete([] { return 1; });
        for (QCoro::Task<bool>& load : loads)
            settled.push_back(runTask(std::move(load)));
        // The tasks were moved from and are finished. The replies stay in their list, which later
        // begin() calls only append to.
        loads.clear();
        return settled;
    }

    // The parts on view, in a fixed order.
    QString shownParts() const
    {
        // isVisibleTo asks whether the part would be on view if the load view were, so this works
        // in tests that never show the window. A part that does not exist counts as not shown.
        const auto shown = [this](const QWidget* part) { return part && part->isVisibleTo(view); };
        QStringList parts;
        if (shown(view->findChild<CentredSpinner*>()))
            parts << QStringLiteral("spinner");
        if (shown(view->findChild<QProgressBar*>(QStringLiteral("rows_bar"))))
            parts << QStringLiteral("bar");
        if (shown(view->failureBox()))
            parts << QStringLiteral("failure");
        if (shown(view->failureBox()->retryButton()) && shown(view->failureBox()))
            parts << QStringLiteral("retry");
        if (shown(empty))
            parts << QStringLiteral("empty");
        if (shown(content))
            parts << QStringLiteral("content");
        // Gives texts such as "failure retry content", which the table of courses compares whole,
        // so a part that should be hidden fails the row just as a missing one does.
        return parts.join(QLatin1Char(' '));
    }
};

struct BrandDraft {
    QString name;
    QString secret;
    // Covers both fields, so drafts that differ only in the hidden field count as different
    // wherever the tests compare them.
    bool operator==(const BrandDraft&) const = default;
};

// What a dialog answers, as ask hands it back.
QCoro::Task<std::optional<BrandDraft>> dialogAnswer(std::optional<BrandDraft> answer) { co_return answer; }

// A brand form holding its kept draft, with a hidden field.
class BrandDraftDialog : public DraftDialog<BrandDraft> {
public:
    using Result = BrandDraft;
    QLineEdit* name = new QLineEdit(this);
    QLineEdit* secret = new QLineEdit(this);

    BrandDraftDialog(QWidget* parent, PendingWrite<BrandDraft> write)
        : DraftDialog(parent, QStringLiteral("Add Brand"), QStringLiteral("Save"), std::move(write))
    {
        secret->setEchoMode(QLineEdit::Password);
        content()->addWidget(name);
        content()->addWidget(secret);
        // Without a kept draft refill() is empty and the fields stay blank. The hidden field goes
        // through refillSecret so that typing into it afterwards replaces the refilled text:
        // "12345678" followed by typing "new9" must give "new9".
        if (refill()) {
            name->setText(refill()->name);
            refillSecret(secret, refill()->secret);
        }
    }
    // Returns the texts as typed, untrimmed.
    Result answer() const { return {name->text(), secret->text()}; }

protected:
    // Never refuses, so the submit button of this dialog depends only on whether the draft's write
    // is in flight.
    QString check() override { return QString(); }
};

// Paints a widget that was never shown. Style and layout are normally settled on the way to the
// screen, so both are forced here before the grab; otherwise children could still stand at their
// initial places.
QImage render(QWidget& widget)
{
    widget.ensurePolished();
    if (widget.layout())
        widget.layout()->activate();
    return widget.grab().toImage();
}

// Compares channel by channel and ignores alpha. The tolerance is inclusive: with the default 3,
// red 0xE2 matches 0xE5 but not 0xE6.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

class TestUiLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Qt runs cleanup() after each test function and each data row. An answer that a failed
        // test left in the queue would otherwise be given to the next test's dialog.
        trovel::test::clearDialogAnswers();
        // Removed routes wait for a deferred deletion, which normally needs a running event loop.
        // Carrying it out here keeps one test's widgets from living into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void pushAwaitsThePoppedResult()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("home"));
        // Not awaited: the task stays pending while the pushed route is open, and the pop below
        // ends it.
        auto result = w.navigator->push(route("editor"));
        QCOMPARE(w.stack->currentWidget()->objectName(), "editor");
        QVERIFY(w.navigator->canPop());

        w.navigator->pop(true);
        const Navigator::Result popped = runTask(std::move(result));
        QVERIFY(popped.has_value());
        // The popped value travels as a variant, hence the second step after checking that there
        // is one at all; a pop without a value leaves the optional empty.
        QCOMPARE(popped->toBool(), true);
        QCOMPARE(w.stack->currentWidget()->objectName(), "home");
        QCOMPARE(w.navigator->depth(), 1);
        QVERIFY(!w.navigator->canPop());
        w.navigator->pop(true);  // the first route stays
        QCOMPARE(w.navigator->depth(), 1);
    }

    void typedPushAnswersNoneForAnotherType()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("home"));
        auto asBool = w.navigator->pushFor<bool>(route("pair"));
        // A variant holding the text "true" would convert to the boolean true, so this pins down
        // that pushFor matches the type itself and does not convert.
        w.navigator->pop(QStringLiteral("true"));
        QCOMPARE(runTask(std::move(asBool)), std::nullopt);

        auto again = w.navigator->pushFor<bool>(route("pair"));
        // A popped false is an answer of the right type and must stay distinct from none, which
        // callers read as "closed without an answer".
        w.navigator->pop(false);
        QCOMPARE(runTask(std::move(again)), std::optional<bool>(false));
    }

    void replaceAndRemoveAllAnswerNoneAndDropTheRoutes()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("gate"));
        QPointer<QWidget> gate = w.navigator->current();
        auto login = w.navigator->push(route("login"));
        QPointer<QWidget> loginRoute = w.navigator->current();
        // The stack is now gate, login, detail. Two openers are waiting, one for login and one for
        // detail, and each must be released by the call that drops its route.
        auto detail = w.navigator->push(route("detail"));

        // Swaps the top route only: detail goes and its opener gets none, login below stays
        // pending, and the depth remains 3.
        w.navigator->replace(route("shell"));
        QCOMPARE(runTask(std::move(detail)), std::nullopt);
        QCOMPARE(w.navigator->depth(), 3);
        QCOMPARE(w.stack->currentWidget()->objectName(), "shell");

        // Drops all three routes at once, which is what finally releases the opener of login.
        w.navigator->pushAndRemoveAll(route("login again"));
        QCOMPARE(runTask(std::move(login)), std::nullopt);
        QCOMPARE(w.navigator->depth(), 1);
        QCOMPARE(w.stack->count(), 1);
        // Both routes count as closed immediately, although their widgets still exist until the
        // deferred deletion. That is why the pointers are checked for null separately, with a
        // wait.
        QVERIFY(!Navigator::stillOpen(gate));
        QVERIFY(!Navigator::stillOpen(loginRoute));
        QVERIFY(Navigator::stillOpen(w.navigator->current()));
        QTRY_VERIFY(gate.isNull() && loginRoute.isNull());
    }

    void aRemovedRouteFindsItselfClosedAfterItsWait()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("home"));
        auto* waiting = new WaitingRoute;
        // Lets the test ask stillOpen about a widget inside a route, not just about the route
        // itself; the answer follows the route that holds it.
        auto* child = new QLabel(waiting);
        (void)w.navigator->push(waiting);
        QVERIFY(Navigator::stillOpen(child));
        Completion<int> reply;
        auto task = waiting->waitThenAct(reply);

        // No event loop runs between this pop and the completion, so the waiting coroutine resumes
        // in a widget that is closed but not yet deleted, the state the check after a wait exists
        // for.
        w.navigator->pop();
        QVERIFY(!Navigator::stillOpen(child));
        reply.complete(1);  // the reply arrives before the deferred deletion
        runTask(std::move(task));
        QVERIFY(!waiting->resumedOpen);
        // A null widget counts as closed, so a caller can pass a pointer that was cleared by a
        // deletion without testing it first.
        QVERIFY(!Navigator::stillOpen(nullptr));
    }

    void aLoadShowsOnlyTheLatestReply()
    {
        Window w;
        auto* screen = new LoadRoute;
        w.navigator->pushAndRemoveAll(screen);
        Completion<std::function<int()>> slow, fast;
        // The slow load takes the older request and the fast one the newer. They are answered in
        // reverse, so the slow reply arrives when its request is no longer the latest.
        auto first = screen->run(slow);
        auto second = screen->run(fast);
        QVERIFY(screen->loads.isLoading());

        fast.complete([] { return 2; });
        QVERIFY(runTask(std::move(second)));
        slow.complete([] { return 1; });
        QVERIFY(!runTask(std::move(first)));
        QCOMPARE(screen->applied, std::vector<int>{2});
        // The stale reply neither applied its value nor started the loading state again.
        QVERIFY(!screen->loads.isLoading());
        QCOMPARE(screen->shows, 3);  // two begins and the one reply shown

        Completion<std::function<int()>> refused;
        auto failing = screen->run(refused);
        // The return type is spelled out because a body that only throws would be deduced as void
        // and would not fit the reply's function type.
        refused.complete([]() -> int { throw ApiError(QStringLiteral("E"), QStringLiteral("Not allowed"), false, 403); });
        QVERIFY(!runTask(std::move(failing)));
        QCOMPARE(screen->loads.errorText(), std::optional<QString>(QStringLiteral("Not allowed")));
        QVERIFY(!screen->loads.retryMayHelp());
        Completion<std::function<int()>> again;
        auto retry = screen->run(again);
        QCOMPARE(screen->loads.errorText(), std::nullopt);  // a new search clears the failure at once
        again.complete([] { return 3; });
        QVERIFY(runTask(std::move(retry)));
        QCOMPARE(screen->applied, (std::vector<int>{2, 3}));
    }

    void aLoadOffersRetryWhereASecondTryMayHelp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("retryable");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("retryMayHelp");
        // Qt stores a plain literal in a data row as a QString, which is what the column declares.
        // Taken together the rows say that a retry is offered for a missing reply, for one marked
        // retryable and for a server fault, and withheld for a refusal.
        QTest::newRow("no reply") << "NETWORK_ERROR" << false << 0 << true;
        QTest::newRow("a reply that says try again") << "UNAVAILABLE" << true << 503 << true;
        QTest::newRow("a refusal") << "FORBIDDEN" << false << 403 << false;
        QTest::newRow("a server fault not marked retryable") << "INTERNAL" << false << 500 << true;
    }
    void aLoadOffersRetryWhereASecondTryMayHelp()
    {
        QFETCH(QString, code);
        QFETCH(bool, retryable);
        QFETCH(int, status);
        QFETCH(bool, retryMayHelp);
        Window w;
        auto* screen = new LoadRoute;
        w.navigator->pushAndRemoveAll(screen);
        Completion<std::function<int()>> reply;
        auto load = screen->run(reply);
        reply.complete([=]() -> int { throw ApiError(code, QStringLiteral("Failed"), retryable, status); });
        QVERIFY(!runTask(std::move(load)));
        QCOMPARE(screen->loads.errorText(), std::optional<QString>(QStringLiteral("Failed")));
        QCOMPARE(screen->loads.retryMayHelp(), retryMayHelp);
    }

    void aLoadLeavesAClosedOrDeletedScreenAlone()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("home"));
        auto* closed = new LoadRoute;
        (void)w.navigator->push(closed);
        // The first half closes the route but leaves the object alive, so the test can look inside
        // it afterwards: loading is still on and only the showing from begin() was counted.
        Completion<std::function<int()>> late;
        auto search = closed->run(late);
        w.navigator->pop();
        late.complete([] { return 1; });  // before the deferred deletion
        QVERIFY(!runTask(std::move(search)));
        QVERIFY(closed->applied.empty());
        QVERIFY(closed->loads.isLoading());  // nothing of the closed screen was touched
        QCOMPARE(closed->shows, 1);

        auto* deleted = new LoadRoute;
        (void)w.navigator->push(deleted);
        Completion<std::function<int()>> orphaned;
        auto lost = deleted->run(orphaned);
        // Stronger than a pop: the screen, its LoadView and the counters are gone when the reply
        // arrives. The load has to notice that without touching them and simply answer false.
        delete deleted;
        orphaned.complete([] { return 1; });
        QVERIFY(!runTask(std::move(lost)));
    }

    void aLoadShowsEveryFailureAndThrowsOnlyTheUnexpected()
    {
        Window w;
        auto* screen = new LoadRoute;
        w.navigator->pushAndRemoveAll(screen);
        // A reply that cannot be read is the screen's failure, like a refusal.
        Completion<std::function<int()>> unreadable;
        // A reply that arrived but could not be read ends as false with its text shown, just like
        // a refusal, and a second try is offered.
        auto read = screen->run(unreadable);
        unreadable.complete([]() -> int { throw ReadError("Reply key \"items\" is missing"); });
        QVERIFY(!runTask(std::move(read)));
        QCOMPARE(screen->loads.errorText(), std::optional<QString>(QStringLiteral("Reply key \"items\" is missing")));
        QVERIFY(!screen->loads.isLoading());
        QVERIFY(screen->loads.retryMayHelp());

        // Any other failure ends the load as a failure too, and is thrown on.
        Completion<std::function<int()>> broken;
        auto load = screen->run(broken);
        broken.complete([]() -> int { throw std::runtime_error("bad state"); });
        // The state is settled first and the exception passed on afterwards, so the screen is not
        // left loading while the caller still learns of the unexpected failure.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(std::move(load)));
        QVERIFY(!screen->loads.isLoading());
        QCOMPARE(screen->loads.errorText(), std::optional<QString>(QStringLiteral("bad state")));
        QVERIFY(screen->applied.empty());
        // Two loads, each shown once at its start and once at its failure: 2 + 2 = 4.
        QCOMPARE(screen->shows, 4);

        auto* closed = new LoadRoute;
        (void)w.navigator->push(closed);
        Completion<std::function<int()>> brokenLate;
        auto late = closed->run(brokenLate);
        w.navigator->pop();
        brokenLate.complete([]() -> int { throw std::runtime_error("bad state"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(std::move(late)));  // even for a closed screen
    }

    void anOpenerMayNavigateAsItResumes()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("login"));
        // The lambda takes the navigator as a parameter and captures nothing, because a coroutine
        // lambda's captures live in the closure and not in the coroutine's own frame.
        auto flow = [](Navigator* navigator) -> QCoro::Task<> {
            const auto registered = co_await navigator->pushFor<bool>(route("pair"));
            if (registered.value_or(false))
                navigator->replace(route("shell"));
        };
        auto task = flow(w.navigator);
        // From login and pair, the pop leaves login; the resumed opener then replaces it with
        // shell. The navigator must have finished its own bookkeeping by then, or the replacement
        // would hit the wrong route. The depth ends at 1.
        w.navigator->pop(true);
        runTask(std::move(task));
        QCOMPARE(w.navigator->depth(), 1);
        QCOMPARE(w.navigator->current()->objectName(), "shell");
    }

    void escapeGoesBackUnlessTheRouteHandlesIt()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("home"));
        // Pushed below the plain route, so one test covers both cases: the first Escape closes
        // plain, the second reaches this page and is left to it.
        auto* guarded = new GuardedRoute;
        (void)w.navigator->push(guarded);
        auto plain = w.navigator->push(route("plain"));
        w.window.show();
        // Keys are sent to the native window, which exists once the widget has been shown, and
        // they need an active window to be delivered as a user's would be.
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));

        QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(runTask(std::move(plain)), std::nullopt);
        QCOMPARE(w.navigator->current(), guarded);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(guarded->backs, 1);
        // Home and the guarded page are both still there: handling the back action replaced the
        // pop.
        QCOMPARE(w.navigator->depth(), 2);
    }

    void destroyingTheWindowResumesOpenersWithNone()
    {
        // Held by pointer so that the window can be destroyed in the middle of the test, while the
        // task waiting on its route lives on outside it.
        auto w = std::make_unique<Window>();
        w->navigator->pushAndRemoveAll(route("home"));
        auto pending = w->navigator->push(route("editor"));
        w.reset();
        // Both roots must be cleared along with the window, since later calls through them would
        // otherwise use destroyed objects. The pending opener is released with none instead of
        // waiting for ever.
        QVERIFY(Navigator::root() == nullptr && MessageBarHost::root() == nullptr);
        QCOMPARE(runTask(std::move(pending)), std::nullopt);
    }

    void aNewerMessageBarReplacesTheShownOne()
    {
        Window w;
        w.window.show();
        showMessageBar(textBar(QStringLiteral("Plan updated")));
        int actions = 0;
        MessageBar withAction = textBar(QStringLiteral("Sync failed"));
        withAction.actionLabel = QStringLiteral("Dismiss");
        withAction.action = [&] { ++actions; };
        // Replaces the first bar at once; bars do not queue behind one another.
        showMessageBar(withAction);
        QCOMPARE(w.messages->current()->text, "Sync failed");
        QCOMPARE(w.messages->findChild<QLabel*>("message_bar_text")->text(), "Sync failed");
        // QRect::bottom() is the last row inside the rectangle. In a window 600 high that is row
        // 583, which leaves rows 584 to 599, a margin of 16 pixels.
        QCOMPARE(w.messages->geometry().bottom(), w.window.height() - 17);

        // One click both runs the action and closes the bar, although its four seconds are not
        // over.
        w.messages->findChild<QPushButton*>("message_bar_action")->click();
        QCOMPARE(actions, 1);
        QVERIFY(!w.messages->current());
        QVERIFY(w.messages->isHidden());

        // Short enough for the test to wait for the bar to expire by itself.
        showMessageBar(textBar(QStringLiteral("Code copied to clipboard"), std::chrono::milliseconds(50)));
        QTRY_VERIFY(!w.messages->current());
    }

    void globalErrorIsDarkRedForEightSeconds()
    {
        showGlobalError(QStringLiteral("before any window"));  // no host yet: nothing, no crash
        Window w;
        showGlobalError(QStringLiteral("boom"));
        const MessageBar* bar = w.messages->current();
        QVERIFY(bar);
        QCOMPARE(bar->text, "Unexpected error: boom");
        QCOMPARE(bar->background, QColor::fromRgba(0xFFD32F2F));
        QCOMPARE(bar->duration, std::chrono::milliseconds(8000));
    }

    void confirmAnswersByTheButtonClicked_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirming button") << "Deactivate" << true;
        QTest::newRow("Cancel") << "Cancel" << false;
    }

    void confirmAnswersByTheButtonClicked()
    {
        QFETCH(QString, click);
        QFETCH(bool, answer);
        QWidget parent;
        QString confirmKey;
        // Queued before confirm() opens its dialog. The lambda runs while the dialog is open and
        // stores the clicked button's key for the checks that follow.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            confirmKey = clickedKey(dialog, click);
        });
        const bool confirmed = runTask(confirm(&parent, QStringLiteral("Deactivate product?"), QStringLiteral("It leaves the counter."),
                                               QStringLiteral("Deactivate"), AppColors::error, QStringLiteral("Cancel"),
                                               QStringLiteral("master_data_deactivate_confirm")));
        QCOMPARE(confirmed, answer);
        // Pins the object names as well as the texts: the confirming button takes the name passed
        // in, and the other one has a fixed name.
        QCOMPARE(confirmKey, answer ? "master_data_deactivate_confirm" : "confirm_cancel");
        // Zero shows that a dialog really opened and used the queued answer, so the result did not
        // come about without one.
        QCOMPARE(DialogAnswerer::pendingAnswers(), 0);
    }

    void confirmWithACustomNoAndEscape()
    {
        QWidget parent;
        // Escape must count as the refusing button, whatever text that button carries.
        DialogAnswerer::answerNext([](QDialog& dialog) {
            QVERIFY(dialog.findChild<QPushButton*>("confirm_cancel")->text() == "No");
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QVERIFY(!runTask(confirm(&parent, QStringLiteral("Cancel count?"), QString(), QStringLiteral("Yes"),
                                 AppColors::error, QStringLiteral("No"))));
    }

    void formDialogKeepsItsErrorLineUntilValid()
    {
        QWidget parent;
        QString firstError;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            // The cast holds because the only dialog opened under this queued answer is the
            // NameDialog passed to askForm below.
            auto& form = static_cast<NameDialog&>(dialog);
            // Enter in the field submits, as the button does.
            QTest::keyClick(form.field, Qt::Key_Return);  // blank: stays open
            // Copied out while the form is still open; the comparison happens in the test body,
            // after the dialog has ended.
            firstError = form.errorText();
            QVERIFY(form.isVisible());
            form.field->setText(QStringLiteral("  Godrej  "));
            QTest::keyClick(form.field, Qt::Key_Return);
        });
        const auto answer = runTask(askForm(new NameDialog(&parent)));
        QCOMPARE(firstError, "Name is required");
        QVERIFY(answer);
        QCOMPARE(answer->name, "Godrej");

        // Cancel yields no answer at all, which differs from a form answered with an empty name.
        DialogAnswerer::clickNext(QStringLiteral("Cancel"));
        QVERIFY(!runTask(askForm(new NameDialog(&parent))));
    }

    // A button's "&" is shown, read out and grabs no shortcut; a painted text is read out as painted.
    void textsReadAsShown()
    {
        QWidget parent;
        BusyButton busy(QStringLiteral("Override & Charge"), Kind::filled, &parent);
        AppDialog dialog(&parent, QStringLiteral("Brands"));
        QPushButton* tile = dialog.addButton(QStringLiteral("Categories & Brands"), Kind::text);
        // One button is built directly and one is made by the dialog, so both ways of giving a
        // button its text are held to the same rule.
        const QList<std::pair<QAbstractButton*, QString>> buttons{{&busy, QStringLiteral("Override & Charge")},
                                                                  {tile, QStringLiteral("Categories & Brands")}};
        for (const auto& [button, shown] : buttons) {
            // Qt reads a single "&" in a button's text as the mark of a shortcut letter, so the
            // text held by the button must not contain one that counts as such. The accessible
            // name checked next must still be the text as the user sees it.
            QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), shown);
        }
    }

    void fieldMessagesStandUnderTheirFieldUntilValid()
    {
        QWidget parent;
        DialogAnswerer::answerNext([](QDialog& dialog) {
            auto& form = static_cast<RateDialog&>(dialog);
            // The comma makes the text no number in the C locale, so the first click leaves the
            // form open with its message under the field and the form's own error line empty.
            form.field->setText(QStringLiteral("9,5"));
            form.submitButton()->click();
            QVERIFY(form.isVisible());
            QVERIFY(form.fieldMessage->isVisibleTo(&form));
            QCOMPARE(form.fieldMessage->text(), "Enter a valid rate");
            QCOMPARE(form.errorText(), QString());
            form.field->setText(QStringLiteral("9.5"));
            form.submitButton()->click();
        });
        const auto answer = runTask(askForm(new RateDialog(&parent)));
        QVERIFY(answer);
        QCOMPARE(answer->name, "9.5");
    }

    void datePickerHoldsItsBounds()
    {
        QWidget parent;
        const QDate first(2025, 1, 10), last(2025, 3, 31);
        // The initial date passed below, 1 June, lies after the last allowed day, so the calendar
        // has to open on 31 March.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            auto* calendar = dialog.findChild<QCalendarWidget*>("date_picker_calendar");
            QCOMPARE(calendar->selectedDate(), last);  // the initial date is held inside the bounds
            QCOMPARE(calendar->minimumDate(), first);
            QCOMPARE(calendar->maximumDate(), last);
            calendar->setSelectedDate(QDate(2024, 12, 1));  // before the first: held at the first
            QCOMPARE(calendar->selectedDate(), first);
            dialog.findChild<QPushButton*>("date_picker_ok")->click();
        });
        QCOMPARE(runTask(pickDate(&parent, QDate(2025, 6, 1), first, last)), std::optional<QDate>(first));

        // Cancelling gives no date, even though a valid one was selected when the picker opened.
        DialogAnswerer::clickNext(QStringLiteral("Cancel"));
        QCOMPARE(runTask(pickDate(&parent, first, first, last)), std::nullopt);
    }

    void clockTestsCanSet()
    {
        // Midnight in this zone is 18:30 UTC on the day before. Comparing date-times compares the
        // instant, so the equality holds in any system zone; the check on timeSpec is what shows
        // that the clock hands it out as local time.
        const QDateTime moment(QDate(2025, 6, 1), QTime(0, 0), QTimeZone("Asia/Kolkata"));
        Clock::setForTests(moment);
        QCOMPARE(Clock::now(), moment);
        QCOMPARE(Clock::now().timeSpec(), Qt::LocalTime);
        // Puts the real clock back for the tests that run later in the same process. The five
        // seconds leave room for a slow machine.
        Clock::reset();
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void aDialogDestroyedWithItsScreenAnswersNo()
    {
        auto parent = std::make_unique<QWidget>();
        // The dialog opens at once as a child of the parent and is destroyed with it before anyone
        // clicks. The waiting caller must then get false, so that the guarded action does not run.
        auto asked = confirm(parent.get(), QStringLiteral("Delete?"), QString(), QStringLiteral("Delete"), AppColors::error);
        parent.reset();
        QVERIFY(!runTask(std::move(asked)));
    }

    // Shadows painted once are kept; a box that differs in anything a shadow depends on must not
    // get another box's shadow. A thread of its own paints with nothing kept.
    void keptShadowsMatchFreshOnes()
    {
        const auto paint = [](const BoxDecoration& decoration, QSize box, qreal scale) {
            // Leaves 30 units around the box for the shadow. The image is enlarged by the scale
            // and told its pixel ratio, so the painter keeps working in unscaled units: a 200 by
            // 80 box at scale 2 gives 520 by 280 pixels.
            QImage image((box + QSize(60, 60)) * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paintBoxDecoration(painter, QRectF(QPointF(30, 30), box), decoration);
            return image;
        };
        const auto paintFresh = [&paint](const BoxDecoration& decoration, QSize box, qreal scale) {
            QImage image;
            // A new thread starts with no kept shadows, so this image is always blurred afresh. It
            // is joined before the image is returned, which keeps the captures by reference valid.
            std::thread([&] { image = paint(decoration, box, scale); }).join();
            return image;
        };
        const BoxDecoration card = AppDecorations::card();
        // Each variant below changes one property against the plain card. If the lookup of kept
        // shadows left that property out, the variant would be painted with the card's shadow and
        // differ from its fresh image.
        BoxDecoration otherColour = card;
        otherColour.shadows[0].color = QColor::fromRgba(0x400F172A);
        BoxDecoration otherRadius = card;
        otherRadius.radius = 4;
        BoxDecoration otherBlur = card;
        otherBlur.shadows[0].blurRadius = 30;
        const struct {
            const char* name;
            // Refers to the decorations above instead of copying them, so they must stay alive as
            // long as the table.
            const BoxDecoration& decoration;
            QSize box;
            qreal scale;
        } variants[] = {{"same", card, {200, 80}, 1},     {"colour", otherColour, {200, 80}, 1},
                        {"radius", otherRadius, {200, 80}, 1}, {"blur", otherBlur, {200, 80}, 1},
                        {"size", card, {201, 80}, 1},     {"pixel ratio", card, {200, 80}, 2}};
        // Fills the kept shadows with the plain card first. Without it the first variant would
        // find nothing to reuse and the comparison would prove little.
        paint(card, {200, 80}, 1);
        for (const auto& variant : variants)
            QVERIFY2(paint(variant.decoration, variant.box, variant.scale) ==
                         paintFresh(variant.decoration, variant.box, variant.scale),
                     variant.name);
    }

    // A large card's shadow is blurred small and stretched along its straight edges: its
    // corners must match those of a card too small to stretch, and its edges must not seam.
    void stretchedShadowsMatchBlurredOnes()
    {
        const BoxDecoration card = AppDecorations::card();
        const auto paint = [&card](QSize box, qreal scale) {
            QImage image((box + QSize(80, 80)) * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paintBoxDecoration(painter, QRectF(QPointF(40, 40), box), card);
            return image;
        };
        // Both pixel ratios are tried because the blur and the stretching work on device pixels.
        for (const qreal scale : {1.0, 2.0}) {
            const QImage small = paint({80, 80}, scale);
            const QImage large = paint({640, 360}, scale);
            // The corners: the shadow's reach, the round corner and the blur beside it.
            const QSize corner = QSize(60, 60) * scale;
            // The small image is 80 + 80 = 160 wide, so a 60 wide piece starting at 100 ends
            // exactly at its edge. The cards differ by 640 - 80 = 560 and 360 - 80 = 280, so the
            // same piece of the 720 by 440 image starts at (660, 380).
            const QPoint farCorner = QPoint(100, 100) * scale;
            const QPoint shift = QPoint(560, 280) * scale;
            QCOMPARE(large.copy(QRect(QPoint(), corner)), small.copy(QRect(QPoint(), corner)));
            QCOMPARE(large.copy(QRect(farCorner + shift, corner)), small.copy(QRect(farCorner, corner)));
            // Below the bottom edge, every column between the corners is the same.
            const int below = int(405 * scale);
            // The card ends at 40 + 360 = 400, so row 405 lies in the shadow below it. The card
            // spans columns 40 to 680; staying between 140 and 540 keeps at least 100 clear of
            // both corners. Every seventh unit or so is enough to cross a seam.
            for (int x = int(140 * scale); x < int(540 * scale); x += 7)
                QCOMPARE(large.pixel(x, below), large.pixel(int(140 * scale), below));
        }
    }

    void cardDefaults()
    {
        // Spells the look out as numbers on purpose: a changed default fails here and has to be
        // changed in both places.
        const BoxDecoration card = AppDecorations::card();
        QCOMPARE(card.color, std::optional<QColor>(Qt::white));
        QVERIFY(!card.gradient);
        QCOMPARE(card.border.color, QColor::fromRgba(0xFFE2E8F0));
        QCOMPARE(card.border.width, 1.0);
        QCOMPARE(card.radius, 14.0);
        QCOMPARE(card.shadows.size(), 2);
        QCOMPARE(card.shadows[0].color, QColor::fromRgba(0x0A0F172A));
        QCOMPARE(card.shadows[0].offset, QPointF(0, 4));
        QCOMPARE(card.shadows[0].blurRadius, 18.0);
        QCOMPARE(card.shadows[1].color, QColor::fromRgba(0x050F172A));
        QCOMPARE(card.shadows[1].offset, QPointF(0, 1));
        QCOMPARE(card.shadows[1].blurRadius, 6.0);

        CardFrame frame;
        frame.resize(200, 120);
        const QImage image = render(frame);
        // The card is drawn in this rectangle and not necessarily over the whole widget, so the
        // sample points are taken from it.
        const QRect box = frame.boxRect();
        QCOMPARE(image.pixelColor(box.center()), QColor(Qt::white));
        // The border is one unit wide, so its row is compared with a wider tolerance of 6 instead
        // of the default 3.
        QVERIFY(near(image.pixelColor(box.center().x(), box.top()), AppColors::border, 6));
    }

    void cardGradientWinsOverColour()
    {
        const QLinearGradient gradient = diagonalGradient(AppColors::primary, AppColors::success);
        // Sets both on purpose. The gradient must win and the colour must come out unset, so that
        // painting has no second fill to choose from.
        CardOptions both;
        both.color = QColor(Qt::red);
        both.gradient = gradient;
        const BoxDecoration card = AppDecorations::card(both);
        QVERIFY(!card.color);
        QVERIFY(card.gradient);

        CardOptions flatRed;
        flatRed.color = QColor(Qt::red);
        // An empty list that was set means no shadows; leaving the option unset gives the two
        // default ones checked above.
        flatRed.shadows = QList<BoxShadow>{};
        const BoxDecoration plain = AppDecorations::card(flatRed);
        QCOMPARE(plain.color, std::optional<QColor>(Qt::red));
        QVERIFY(plain.shadows.isEmpty());
        QCOMPARE(plain.border.color, AppColors::border);

        CardFrame frame(nullptr, card);
        frame.resize(200, 200);
        const QImage image = render(frame);
        const QRect box = frame.boxRect();
        // The corner radius is 14, so the point (12, 12) lies about 2.8 from the arc's centre at
        // (14, 14), well within the filled area. It is also close to the gradient's ends, which is
        // why a tolerance of 8 suffices.
        const QPoint inset(12, 12);  // inside the round corners
        QVERIFY(near(image.pixelColor(box.topLeft() + inset), AppColors::primary, 8));
        QVERIFY(near(image.pixelColor(box.bottomRight() - inset), AppColors::success, 8));
        QVERIFY(!near(image.pixelColor(box.center()), Qt::red, 60));
    }

    void alertBannerColours_data()
    {
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("warning") << false << QColor::fromRgba(0xFFD97706) << QColor::fromRgba(0xFFFEF3C7)
                                 << QColor::fromRgba(0xFF92400E);
        QTest::newRow("critical") << true << QColor::fromRgba(0xFFE11D48) << QColor::fromRgba(0xFFFFE4E6)
                                  << QColor::fromRgba(0xFF9F1239);
    }

    void alertBannerColours()
    {
        QFETCH(bool, critical);
        QFETCH(QColor, accent);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        AlertBanner banner(QStringLiteral("Storage at 92 %"), critical);
        // The height is taken from the size hint, so it includes the gap that the banner keeps
        // below its coloured box.
        banner.resize(400, banner.sizeHint().height());
        const QImage image = render(banner);
        // Near the right end and close to the top, clear of the icon and of this short text, so
        // the plain background is hit.
        QCOMPARE(image.pixelColor(banner.width() - 20, 12), background);
        QCOMPARE(image.pixelColor(banner.width() / 2, banner.height() - 2), banner.palette().color(QPalette::Window));  // 8 below it
        auto* message = banner.findChild<QLabel*>("alert_banner_message");
        QCOMPARE(message->text(), "Storage at 92 %");
        QCOMPARE(message->palette().color(QPalette::WindowText), text);
        // Glyph edges are smoothed and partly transparent, so only fully opaque pixels are held
        // against the accent colour. Each match adds one; more than 20 shows that a real shape was
        // drawn in it.
        const QImage icon = banner.findChild<QLabel*>("alert_banner_icon")->pixmap().toImage();
        int accentPixels = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                accentPixels += icon.pixelColor(x, y).alpha() == 255 && near(icon.pixelColor(x, y), accent);
        QVERIFY(accentPixels > 20);
    }

    void iconFontDrawsOneGlyphPerName()
    {
        const QImage icon = IconFont::icon(QStringLiteral("admin_panel_settings"), Qt::black, 48).pixmap(48, 48).toImage();
        // Starts as a null rectangle, so the first inked pixel sets it and the later ones widen it
        // into the bounding box. Pixels at half opacity or less are left out, so faint edges do
        // not enlarge it.
        QRect ink;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (icon.pixelColor(x, y).alpha() > 128)
                    ink |= QRect(x, y, 1, 1);
        // A ligature fills most of the square; the spelled-out name would be a thin line of text.
        QVERIFY2(ink.width() > 30 && ink.height() > 30, qPrintable(QStringLiteral("ink %1x%2").arg(ink.width()).arg(ink.height())));
    }

    void busyButtonEndsBusyWhateverTheOutcome()
    {
        BusyButton button(QStringLiteral("Log In"), Kind::filled);
        // Shown because the spinner's isVisible() is true only when its ancestors are visible too.
        button.show();
        // The exception leaves the block while the button is busy. Unwinding destroys the scope
        // object, and that alone must end the busy state, hide the spinner and enable the button
        // again.
        try {
            BusyScope busy(&button);
            QVERIFY(button.isBusy() && !button.isEnabled());
            QVERIFY(button.findChild<Spinner*>()->isVisible());
            // The text stays readable through the property while the spinner runs, which keeps the
            // button's name for assistive tools and for tests that look it up.
            QCOMPARE(button.text(), "Log In");
            throw std::runtime_error("refused");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!button.isBusy() && button.isEnabled());
        QVERIFY(!button.findChild<Spinner*>()->isVisible());
    }

    // The message as plain text; "Retry" only where the view offers it, shown only while a retry may help.
    void failureBoxShowsItsMessageAndRetryOnlyWhileItMayHelp_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("retryMayHelp");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("centred");
        QTest::newRow("offered, a retry may help") << true << true << QString() << true;
        QTest::newRow("offered, a refusal") << true << false << QString() << true;
        QTest::newRow("not offered") << false << true << QString() << true;
        QTest::newRow("inline, with an icon") << true << true << QStringLiteral("error_outline") << false;
    }
    void failureBoxShowsItsMessageAndRetryOnlyWhileItMayHelp()
    {
        QFETCH(bool, offered);
        QFETCH(bool, retryMayHelp);
        QFETCH(QString, icon);
        QFETCH(bool, centred);
        QWidget host;
        auto* box = new FailureBox(QStringLiteral("stock_error"),
                                   offered ? FailureBox::Retry::offered : FailureBox::Retry::none,
                                   FailureLook{icon, AppColors::onErrorContainer, centred}, &host);
        QSignalSpy retries(box, &FailureBox::retryClicked);
        // Holds markup and an ampersand so that a label guessing its format would change it. With
        // plain text the user sees these characters exactly as the server sent them.
        const QString message = QStringLiteral("Server <b>busy</b> & down");
        box->showFailure(message, retryMayHelp);

        QCOMPARE(box->objectName(), "stock_error");
        auto* text = host.findChild<QLabel*>(QStringLiteral("stock_error_text"));
        QVERIFY(text);
        QCOMPARE(text->text(), message);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(box->message(), message);
        QCOMPARE(host.findChild<QLabel*>(QStringLiteral("stock_error_icon")) != nullptr, !icon.isEmpty());
        auto* retry = host.findChild<QPushButton*>(QStringLiteral("stock_error_retry"));
        QCOMPARE(box->retryButton(), retry);
        // Two different absences: where no retry is offered the button is never created, and after
        // a refusal it exists but is hidden, so that a later failure can bring it back.
        QCOMPARE(retry != nullptr, offered);
        if (!retry)
            return;
        QCOMPARE(retry->isVisibleTo(&host), retryMayHelp);
        // The same box is used again, so this shows that the button's state follows the latest
        // failure and not the first.
        box->showFailure(QStringLiteral("Offline"), true);  // a later failure that a retry may end
        QVERIFY(retry->isVisibleTo(&host));
        retry->click();
        QCOMPARE(retries.count(), 1);
    }

    // What the load view shows after each course of loads: "begin" a load, answered with "rows", with
    // "none", "offline" (a retry may help) or "refused".
    void loadViewShowsOneStateForEachCourse_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("barOnly");
        QTest::addColumn<QString>("shown");
        // Cuts a course into its steps, which the test below plays in order; a course ending in
        // "begin" is inspected while that load is still running.
        const auto steps = [](const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
        QTest::newRow("a first load") << steps("begin") << false << "spinner";
        // In bar mode the content stands from the start, even with nothing read, whereas the
        // spinner mode keeps it hidden until the first rows arrive.
        QTest::newRow("a first load, running as a bar") << steps("begin") << true << "bar content";
        QTest::newRow("a failure with nothing read") << steps("begin offline") << false << "failure retry";
        QTest::newRow("a refusal with nothing read") << steps("begin refused") << false << "failure";
        QTest::newRow("answered empty") << steps("begin none") << false << "empty";
        QTest::newRow("answered") << steps("begin rows") << false << "content";
        QTest::newRow("a reload") << steps("begin rows begin") << false << "bar content";
        // Traced: the first load sets rows to 3, the second starts as a bar above them, and its
        // failure replaces the bar. The content stays because rows is still 3, and the retry shows
        // because the failure is the offline one.
        QTest::newRow("a reload's failure") << steps("begin rows begin offline") << false << "failure retry content";
        QTest::newRow("a reload's refusal") << steps("begin rows begin refused") << false << "failure content";
        QTest::newRow("a reload answered empty") << steps("begin rows begin none") << false << "empty";
        // An empty answer leaves rows at 0, so after the failed reload there is nothing to keep
        // and the failure stands alone.
        QTest::newRow("answered empty, then the reload fails") << steps("begin none begin offline") << false
                                                               << "failure retry";
        // Starting the new load takes the old failure away at once, before any reply.
        QTest::newRow("a load after a failure with nothing read") << steps("begin offline begin") << false
                                                                   << "spinner";
        QTest::newRow("a retry answered") << steps("begin offline begin rows") << false << "content";
    }
    void loadViewShowsOneStateForEachCourse()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, barOnly);
        QFETCH(QString, shown);
        Window w;
        auto* screen = new LoadViewRoute(barOnly ? LoadRunning::bar : LoadRunning::spinner);
        w.navigator->pushAndRemoveAll(screen);
        w.window.show();
        // The position check further down needs a laid out window, so the test waits until it is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        for (const QString& step : steps) {
            if (step == QLatin1String("begin"))
                screen->begin();
            else if (step == QLatin1String("rows"))
                screen->answerLatest([] { return 3; });
            else if (step == QLatin1String("none"))
                screen->answerLatest([] { return 0; });
            else
                screen->answerLatest(step == QLatin1String("offline") ? offline : refusedHere);
        }
        QCOMPARE(screen->shownParts(), shown);
        QCOMPARE(screen->view->isEmptyShown(), shown == QLatin1String("empty"));
        if (shown.contains(QLatin1String("failure"))) {
            // The parts string shows only that the box is visible, so its text is checked
            // separately.
            QVERIFY(!screen->view->failureBox()->message().isEmpty());
            if (shown.contains(QLatin1String("content"))) {
                // The failure stands above what was read.
                QTRY_VERIFY(screen->view->failureBox()->mapTo(screen, QPoint()).y() <
                            screen->content->mapTo(screen, QPoint()).y());
            }
        }
        // Ends the load that some courses leave running, so that no task is still waiting when the
        // window is destroyed.
        screen->settleAll();
    }

    void loadViewShowsOnlyTheLatestReplyAndRetryRunsTheLoad()
    {
        Window w;
        auto* screen = new LoadViewRoute;
        w.navigator->pushAndRemoveAll(screen);
        screen->begin();
        // A copy of the handle, taken before the next begin() makes another reply the latest;
        // completing the copy answers the first load.
        HeldReply older = screen->replies.back();
        screen->begin();
        screen->answerLatest([] { return 2; });
        QVERIFY(!screen->view->isLoading());
        older.complete([] { return 1; });
        QCOMPARE(screen->applied, std::vector<int>{2});
        QCOMPARE(screen->shownParts(), "content");
        // In starting order: the first load was overtaken, the second applied.
        QCOMPARE(screen->settleAll(), (std::vector<bool>{false, true}));

        int retries = 0;
        // This coroutine uses its captures without suspending, so they are still valid throughout.
        // The load it starts is held by the screen, not by the retry.
        screen->view->onRetry([screen, &retries]() -> QCoro::Task<> {
            ++retries;
            screen->begin();
            co_return;
        });
        screen->begin();
        // The rows from the earlier load are still there, so the failure stands above them and its
        // retry can be clicked.
        screen->answerLatest(offline);
        screen->view->failureBox()->retryButton()->click();
        QCOMPARE(retries, 1);
        QCOMPARE(screen->shownParts(), "bar content");  // the retry runs, the rows read before stay
        screen->settleAll();
    }

    void loadViewDropsAReplyThatCameAfterItsScreenClosed()
    {
        Window w;
        w.navigator->pushAndRemoveAll(route("home"));
        auto* screen = new LoadViewRoute;
        (void)w.navigator->push(screen);
        screen->begin();
        w.navigator->pop();
        screen->answerLatest([] { return 3; });  // before the deferred deletion
        QVERIFY(screen->applied.empty());
        // The spinner from begin() is still there: a closed screen is left exactly as it was, not
        // tidied up.
        QCOMPARE(screen->shownParts(), "spinner");
        QCOMPARE(screen->settleAll(), std::vector<bool>{false});
    }

    // One write: what shows, whether the screen reads again (its reload failing or not), and
    // whether its draft, when it has one, is kept; a write with a reply to read or without one.
    void runWriteSettlesTheDraftAndShowsTheOutcome_data()
    {
        QTest::addColumn<bool>("withReply");  // the write's reply is read (a count), or it has none
        // (none)
        QTest::addColumn<QString>("answer");  // "taken", "unreadable" (a 2xx whose body cannot be read), "refused"
        QTest::addColumn<QString>("reloadFailure");
        QTest::addColumn<bool>("refusalByScreen");
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<bool>("withDraft");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("reloads");
        // Read down the table, a draft is kept exactly where one was sent and the write was
        // refused. A taken write drops it, whether or not its reply could be read and whether or
        // not the screen was still open.
        QTest::addColumn<bool>("draftKept");
        const QString none = QStringLiteral("none");
        QTest::newRow("taken") << true << "taken" << none << false << false << true << "Brand 7 saved" << 1 << false;
        QTest::newRow("taken, without a reply") << false << "taken" << none << false << false << false << "Brand saved"
                                                << 1 << false;
        // A failing reload must not change the report: the write was taken, and the bar has to say
        // so.
        QTest::newRow("taken, the reload refused") << true << "taken" << "api" << false << false << false
                                                   << "Brand 7 saved" << 1 << false;
        QTest::newRow("taken, the reload unreadable") << false << "taken" << "unreadable" << false << false << false
                                                      << "Brand saved" << 1 << false;
        // The server took the write although its body could not be read, so it counts as taken:
        // the report falls back to the text without a number, the list is read again and the draft
        // is dropped.
        QTest::newRow("taken, reply unreadable") << true << "unreadable" << none << false << false << true
                                                 << "Brand saved" << 1 << false;
        QTest::newRow("refused, in a message bar") << true << "refused" << none << false << false << true
                                                   << "Already exists" << 0 << true;
        QTest::newRow("refused without a reply, in a message bar") << false << "refused" << none << false << false
                                                                   << false << "Already exists" << 0 << false;
        QTest::newRow("refused, shown by the screen") << true << "refused" << none << true << false << true << "" << 0
                                                      << true;
        // Nobody is looking any more, so there is no bar and no reload, but the draft must still
        // be settled or the next dialog would offer something already saved.
        QTest::newRow("taken after the screen closed") << true << "taken" << none << false << true << true << "" << 0
                                                       << false;
        QTest::newRow("taken without a reply after the screen closed") << false << "taken" << none << false << true
                                                                       << false << "" << 0 << false;
        QTest::newRow("refused after the screen closed") << true << "refused" << none << false << true << true << ""
                                                         << 0 << true;
    }
    void runWriteSettlesTheDraftAndShowsTheOutcome()
    {
        QFETCH(bool, withReply);
        QFETCH(QString, answer);
        QFETCH(QString, reloadFailure);
        QFETCH(bool, refusalByScreen);
        QFETCH(bool, closedFirst);
        QFETCH(bool, withDraft);
        QFETCH(QString, bar);
        QFETCH(int, reloads);
        QFETCH(bool, draftKept);
        Window w;
        w.navigator->pushAndRemoveAll(route("list"));
        QWidget* screen = route("detail");
        // Pushed above another route, so that closing it first is possible; the navigator never
        // pops its first route. The task is kept to be ended at the bottom.
        auto opened = w.navigator->push(screen);
        PendingWrites drafts;
        PendingWrite<BrandDraft> pending = drafts.entry<BrandDraft>(QStringLiteral("brand"));
        bool busy = false;
        int busyShows = 0;
        int reloaded = 0;
        HeldReply reply;
        // Runs the write with the options every row shares, answers it as the row says, and gives
        // whether it was taken and the refusal's text.
        const auto write = [&]<class T>(WriteOptions<T> options, QCoro::Task<T> sent) -> std::pair<bool, QString> {
            // The failure kind is captured by value because the options move into the write, while
            // the counter is captured by reference for the check afterwards.
            options.reload = [&reloaded, reloadFailure] { return countReload(&reloaded, reloadFailure); };
            options.refusal = refusalByScreen ? RefusalShown::byScreen : RefusalShown::inMessageBar;
            if (withDraft)
                options.sending.emplace(std::move(*pending.send(BrandDraft{QStringLiteral("Kibble"), QString()})));
            options.busy = &busy;
            options.showBusy = [&busyShows] { ++busyShows; };
            // Starts at once and runs up to the held reply, so the busy flag and the draft's
            // flight can be checked before the answer is given.
            auto written = runWrite(screen, std::move(sent), std::move(options));
            // QVERIFY and QCOMPARE leave their function with a plain return, which does not fit a
            // lambda that returns a pair, so they stand in an inner one that returns nothing. A
            // failure there ends only the inner lambda and is picked up by the currentTestFailed()
            // check below.
            [&] {
                QVERIFY(busy);
                QCOMPARE(pending.inFlight(), withDraft);
            }();
            if (closedFirst)
                w.navigator->pop();
            if (answer == QLatin1String("unreadable")) {
                // Announces the warning that belongs to this case. Qt fails the test if the
                // announced message never comes, so the logging is checked too.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": write taken, reply unreadable: ")));
                reply.complete([]() -> int { throw ReadError("missing key \"id\""); });
            } else if (answer == QLatin1String("refused")) {
                reply.complete([]() -> int {
                    throw ApiError(QStringLiteral("CONFLICT"), QStringLiteral("Already exists"), false, 409);
                });
            } else {
                reply.complete([] { return 7; });
            }
            const SentWrite<T> outcome = runTask(std::move(written));
            return {outcome.taken(), outcome.refusal ? outcome.refusal->message() : QString()};
        };
        std::pair<bool, QString> outcome;
        if (withReply) {
            WriteOptions<int> options;
            // Called with null when the write was taken but its reply could not be read, so it
            // must have a text that needs no value: "Brand 7 saved" for a reply of 7, "Brand
            // saved" for none.
            options.reportFor = [](const int* reply) {
                return reply ? QStringLiteral("Brand %1 saved").arg(*reply) : QStringLiteral("Brand saved");
            };
            outcome = write(std::move(options), heldAnswer(reply));
        } else {
            WriteOptions<void> options;
            options.done = QStringLiteral("Brand saved");
            outcome = write(std::move(options), heldDone(reply));
        }
        QVERIFY(!QTest::currentTestFailed());

        // Taken means that the server did not refuse; an unreadable reply therefore counts as
        // taken.
        QCOMPARE(outcome.first, answer != QLatin1String("refused"));
        QCOMPARE(outcome.second, answer == QLatin1String("refused") ? QStringLiteral("Already exists") : QString());
        QCOMPARE(w.messages->current() ? w.messages->current()->text : QString(), bar);
        QCOMPARE(reloaded, reloads);
        QVERIFY(!pending.inFlight());
        QCOMPARE(pending.kept().has_value(), draftKept);
        if (!closedFirst) {
            QVERIFY(!busy);
            // Shown twice, once when the write starts and once when it ends. This is checked only
            // where the screen was still open to show it.
            QCOMPARE(busyShows, 2);
            w.navigator->pop();  // the first route stays
        }
        // The route has been popped by now in either case, so its opener can finish.
        runTask(std::move(opened));
    }

    // Ask, post under the draft's key, write: the dialog opens refilled with the kept draft, an unchanged
    // draft repeats its key, a changed one gets a new key, and Cancel gives the draft up.
    void askThenWriteRefillsRepeatsItsKeyAndDropsOnCancel()
    {
        Window w;
        QWidget* screen = route("brands");
        w.navigator->pushAndRemoveAll(screen);
        PendingWrites drafts;
        PendingWrite<BrandDraft> pending = drafts.entry<BrandDraft>(QStringLiteral("brand"));
        // Records what each opened dialog was given to refill from; none means that it opened
        // blank.
        std::vector<std::optional<BrandDraft>> refills;
        QStringList keys;
        // Swapped between the asks below. The post lambda refers to this variable, so each write
        // uses the outcome set at that moment.
        std::function<int()> outcome = [] { return 1; };
        const auto askAnswering = [&refills](std::optional<BrandDraft> answer) {
            // Takes the place of the dialog: it notes the kept draft and hands back a fixed
            // answer, where none stands for Cancel.
            return [&refills, answer](std::optional<BrandDraft> kept) {
                refills.push_back(std::move(kept));
                return dialogAnswer(answer);
            };
        };
        const auto post = [&keys, &outcome](const BrandDraft&, const QString& key) {
            keys << key;
            HeldReply reply;
            // Completed before anyone waits on it, so the write ends without the test having to
            // step in.
            reply.complete(outcome);
            return heldAnswer(reply);
        };
        const auto ask = [&](std::optional<BrandDraft> answer) {
            return runTask(askThenWrite(screen, pending, askAnswering(answer), post, WriteOptions<int>{}));
        };
        const BrandDraft kibble{QStringLiteral("Kibble"), QString()};
        const BrandDraft pellets{QStringLiteral("Pellets"), QString()};

        outcome = refusedHere;
        QVERIFY(!ask(kibble)->taken());
        QVERIFY(!ask(kibble)->taken());
        QVERIFY(!ask(pellets)->taken());
        // The first dialog opens blank. The refusal keeps Kibble, which refills the second, and
        // the second refusal keeps it for the third, where the user changes it to Pellets.
        QCOMPARE(refills, (std::vector<std::optional<BrandDraft>>{std::nullopt, kibble, kibble}));
        QCOMPARE(keys.size(), 3);
        // The same draft sent again carries the same key, so a server can recognise the
        // repetition; the changed draft must not pass as one and gets a new key.
        QCOMPARE(keys[1], keys[0]);
        QVERIFY(keys[2] != keys[0]);
        QCOMPARE(w.messages->current()->text, "Not allowed");

        QCOMPARE(ask(std::nullopt), std::nullopt);  // Cancel
        // This dialog was still refilled with Pellets from the third refusal; cancelling it is
        // what gave that draft up. No key was added, so nothing was posted.
        QCOMPARE(refills.back(), pellets);
        QCOMPARE(keys.size(), 3);
        QCOMPARE(pending.kept(), std::nullopt);

        // Taken, with options made from the draft for a report naming it.
        outcome = [] { return 1; };
        // Passed in place of ready options, because the report names a draft that is known only
        // after the dialog has been answered.
        const auto named = [](const BrandDraft& draft) {
            WriteOptions<int> options;
            options.done = draft.name + QStringLiteral(" added");
            return options;
        };
        QVERIFY(runTask(askThenWrite(screen, pending, askAnswering(pellets), post, named))->taken());
        QCOMPARE(refills.back(), std::nullopt);
        QVERIFY(keys[3] != keys[2]);  // sent afresh after Cancel
        QCOMPARE(w.messages->current()->text, "Pellets added");
        QCOMPARE(pending.kept(), std::nullopt);
    }

    void askThenWriteOpensNothingWhileTheDraftIsInFlight()
    {
        Window w;
        QWidget* screen = route("brands");
        w.navigator->pushAndRemoveAll(screen);
        PendingWrites drafts;
        PendingWrite<BrandDraft> pending = drafts.entry<BrandDraft>(QStringLiteral("brand"));
        // The draft counts as in flight for as long as this object lives, so it is held in a
        // variable to the end of the test although nothing reads it.
        const std::optional<PendingSend> inFlight = pending.send(BrandDraft{QStringLiteral("Kibble"), QString()});
        int asked = 0;
        int posted = 0;
        const auto ask = [&asked](std::optional<BrandDraft>) {
            ++asked;
            return dialogAnswer(BrandDraft{QStringLiteral("Kibble"), QString()});
        };
        const auto post = [&posted](const BrandDraft&, const QString&) {
            ++posted;
            HeldReply reply;
            reply.complete([] { return 1; });
            return heldAnswer(reply);
        };
        // The answer is none, as after Cancel, and neither the dialog nor the post ran. A second
        // tap while the first write is under way therefore cannot send the draft twice.
        QCOMPARE(runTask(askThenWrite(screen, pending, ask, post, WriteOptions<int>{})), std::nullopt);
        QCOMPARE(asked, 0);
        QCOMPARE(posted, 0);
    }

    void draftDialogRefillsDropsOnCancelAndWaitsForItsFlight()
    {
        Window w;
        PendingWrites drafts;
        PendingWrite<BrandDraft> pending = drafts.entry<BrandDraft>(QStringLiteral("brand"));
        {
            // Lives in its own block so that it is gone before a draft is kept; it shows the blank
            // case.
            BrandDraftDialog fresh(&w.window, pending);
            QCOMPARE(fresh.refill(), std::nullopt);
            QCOMPARE(fresh.name->text(), QString());
        }

        const BrandDraft kept{QStringLiteral("Kibble"), QStringLiteral("12345678")};
        // Called for its effect and not its result: asking for a key keeps the draft, as a write
        // that had been refused would leave it.
        pending.keyFor(kept);
        QPointer<BrandDraftDialog> dialog = new BrandDraftDialog(&w.window, pending);
        QCOMPARE(dialog->refill(), kept);
        QCOMPARE(dialog->name->text(), "Kibble");
        QCOMPARE(dialog->secret->text(), "12345678");
        // Typed as keystrokes and not set as a text, because the replacing depends on how the
        // refilled field reacts to input.
        QTest::keyClicks(dialog->secret, "new9");  // a refilled hidden field is replaced, not added to
        QCOMPARE(dialog->secret->text(), "new9");
        QVERIFY(dialog->submitButton()->isEnabled());
        dialog->open();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(pending.kept(), std::nullopt);
        // Deleting through the guarded pointer does no harm if closing has already destroyed the
        // dialog, since it is null then.
        delete dialog.data();

        // While the draft's write is in flight, its dialog cannot send it again, and Cancel keeps it.
        std::optional<PendingSend> inFlight = pending.send(kept);
        dialog = new BrandDraftDialog(&w.window, pending);
        QVERIFY(!dialog->submitButton()->isEnabled());
        dialog->open();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(pending.kept(), kept);
        // Ends the flight while the second dialog still exists. Its submit button must follow at
        // once, without the dialog being built again.
        inFlight.reset();
        QVERIFY(dialog->submitButton()->isEnabled());
        delete dialog.data();
    }

    void themeStylesTheComponents()
    {
        const Theme& theme = AppTheme::lightTheme();
        QCOMPARE(theme.palette.color(QPalette::Window), AppColors::background);
        QWidget container;
        // Set on a container, so the style sheet reaches the children below without changing the
        // application that the other tests share.
        container.setStyleSheet(theme.styleSheet);
        auto* filled = new QPushButton(&container);
        AppTheme::setKind(filled, Kind::filled);
        auto* busy = new BusyButton(QString(), Kind::filled, &container);
        busy->setBusy(true);
        auto* field = new QLineEdit(&container);
        auto* wrong = new QLineEdit(&container);
        // Marks the field as wrong after the style sheet is in place, so the test also covers a
        // state that changes on an already styled widget.
        AppTheme::setError(wrong, true);
        // They all lie in the same rectangle; that does not matter, because each is grabbed by
        // itself.
        for (QWidget* w : {static_cast<QWidget*>(filled), static_cast<QWidget*>(busy), static_cast<QWidget*>(field),
                           static_cast<QWidget*>(wrong)})
            w->setGeometry(0, 0, 120, 52);

        // In a widget of 120 by 52, (60, 26) is the middle, (10, 26) lies at the left, clear of
        // the middle where a spinner would turn, and (0, 26) is on the left border.
        const auto pixel = [](QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); };
        QCOMPARE(pixel(filled, {60, 26}), AppColors::primary);
        // A busy button is disabled, yet it must keep the filled colour and not fade to a disabled
        // look.
        QCOMPARE(pixel(busy, {10, 26}), AppColors::primary);
        QVERIFY(near(pixel(field, {0, 26}), AppColors::border, 6));
        QVERIFY(near(pixel(wrong, {0, 26}), AppColors::error, 6));
        QCOMPARE(pixel(field, {60, 26}), QColor(Qt::white));
    }
};

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the test class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestUiLayer)
#include "test_ui_layer.moc"
