/*
 * Decides which top-level screen the application shows and swaps it when either session changes.
 * The constructor starts the restore of the shop session and of the console session, and
 * awaitRestore records how each one ends. Every change leads through scheduleRebuild to rebuild,
 * which asks whatToShow for the screen, compares it with the one in place and has build make a new
 * one only if needed. The two Restore records tell a session that is still being restored from one
 * whose restore failed, since both have the status unknown. Push errors take a separate path and
 * appear as a message bar.
 */
#include "root/session_gate.h"

#include "core/async/detach.h"
#include "core/errors/error_hooks.h"
#include "core/local/local_database.h"
#include "core/services/app_services.h"
#include "core/services/push_diagnostics.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/spinner.h"
#include "features/auth/login_screen.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/platform_shell.h"
#include "root/connectivity_sync_gate.h"
#include "root/shell/app_shell.h"

#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace trovel {

using namespace std::chrono_literals;

namespace {

const char* nameOf(SessionGate::Shown shown)
{
    switch (shown) {
    case SessionGate::Shown::spinner: return "waiting for the session";
    case SessionGate::Shown::restoreFailed: return "session not restored";
    case SessionGate::Shown::platformShell: return "console";
    case SessionGate::Shown::appShell: return "shop";
    case SessionGate::Shown::login: return "sign-in";
    }
    Q_UNREACHABLE();
    return "";
}

// Builds a centred column: the stretches above and below take up the spare height equally. The
// retry connection has the view as its context, so it ends when the view is destroyed.
QWidget* restoreFailedView(const QString& failure, const std::function<void()>& retry)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    auto* box = new FailureBox(QStringLiteral("restore_failed_box"), FailureBox::Retry::offered);
    box->setMessage(QStringLiteral("Could not restore the session: ") + failure);
    box->setMaximumWidth(420);
    QObject::connect(box, &FailureBox::retryClicked, view, retry);
    column->addWidget(box, 0, Qt::AlignHCenter);
    auto* note = new QLabel(QStringLiteral("It is tried again when the connection returns."));
    note->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::secondaryText.name()));
    column->addWidget(note, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

}  // namespace

SessionGate::SessionGate(AppServices& services, ConnectivitySyncGate* connectivity, QWidget* parent)
    : QWidget(parent), m_services(services), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    AuthSession& shop = services.authSession();
    PlatformApiClient& platform = services.platformApiClient();
    // Connected before the restores start, so that a change made while they run is not missed.
    connect(&shop, &AuthSession::changed, this, &SessionGate::scheduleRebuild);
    connect(&platform, &PlatformApiClient::changed, this, &SessionGate::scheduleRebuild);
    if (connectivity)
        connect(connectivity, &ConnectivitySyncGate::connectionAvailable, this, &SessionGate::retryFailedRestores);

    restoreShop();
    restorePlatform();

    PushDiagnostics& push = services.pushDiagnostics();
    connect(&push, &PushDiagnostics::lastErrorChanged, this, &SessionGate::showPushError);
    // An error recorded before the connection above sends no further signal, so it is looked for
    // here and shown on the next turn of the event loop, after construction has ended.
    if (push.lastError())
        QTimer::singleShot(0, this, &SessionGate::showPushError);

    rebuild();
}

SessionGate::~SessionGate() = default;

void SessionGate::restoreShop() { detach(awaitRestore(m_shopRestore, m_services.authSession().restoreSession())); }

void SessionGate::restorePlatform()
{
    detach(awaitRestore(m_platformRestore, m_services.platformApiClient().restoreSession()));
}

// The failure is kept in a local until the wait is over, because the gate, and with it the restore
// record, may be destroyed meanwhile. Only after self has been checked may members be touched.
QCoro::Task<> SessionGate::awaitRestore(Restore& restore, QCoro::Task<> running)
{
    QPointer self(this);
    // Clears the old failure as well. A record of {false, "no network"} shows the failure view;
    // after a retry it is {true, nullopt} and shows the spinner.
    restore = Restore{.running = true, .failure = std::nullopt};
    std::optional<QString> failure;
    try {
        co_await std::move(running);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    restore = Restore{.running = false, .failure = failure};
    scheduleRebuild();
}

void SessionGate::retryFailedRestores()
{
    // A restore under way has no failure, so a click on "Retry" followed by a returning connection
    // starts it only once. A session whose status became known in some other way is left alone.
    const bool shop = m_shopRestore.failure && m_services.authSession().status() == AuthStatus::unknown;
    const bool platform =
        m_platformRestore.failure && m_services.platformApiClient().status() == PlatformAuthStatus::unknown;
    if (shop)
        restoreShop();
    if (platform)
        restorePlatform();
    // The failure view gives way to the spinner through this rebuild, on the next turn of the
    // event loop.
    if (shop || platform)
        scheduleRebuild();
}

// The order of the tests is the rule. Nothing but the spinner or the failure view appears until
// both statuses are known, and the console goes before the shop. With both sessions logged in the
// result is platformShell; with the shop logged in and the console still restoring it is spinner.
SessionGate::Shown SessionGate::whatToShow() const
{
    const AuthStatus shop = m_services.authSession().status();
    const PlatformAuthStatus platform = m_services.platformApiClient().status();
    const auto waiting = [](const Restore& restore) {
        return restore.failure && !restore.running ? Shown::restoreFailed : Shown::spinner;
    };
    if (shop == AuthStatus::unknown)
        return waiting(m_shopRestore);
    if (platform == PlatformAuthStatus::unknown)
        return waiting(m_platformRestore);
    if (platform == PlatformAuthStatus::loggedIn)
        return Shown::platformShell;
    if (shop == AuthStatus::loggedIn)
        return Shown::appShell;
    return Shown::login;
}

// Several changes in one turn of the event loop lead to one rebuild: the first sets the flag and
// starts the timer, the others return at once.
void SessionGate::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild and before the check for an open gate, so that a change
        // arriving during the rebuild, or after a skipped one, can schedule again.
        m_rebuildScheduled = false;
        if (Navigator::stillOpen(this))
            rebuild();
    });
}

void SessionGate::rebuild()
{
    const Shown shown = whatToShow();
    // The same screen stays with its state; a failure view is rebuilt for its new text.
    if (m_child && shown == m_shown && shown != Shown::restoreFailed)
        return;
    // The console login replaces itself with a console of its own: a second one under it would
    // load every section again.
    const Navigator* navigator = Navigator::root();
    // Returns before m_shown is updated, so the next rebuild compares with the screen that is
    // really in place and can still make the console.
    if (m_child && shown == Shown::platformShell && navigator && qobject_cast<PlatformShell*>(navigator->current()))
        return;
    m_shown = shown;
    // On the console, so that a start that hangs or fails shows where it stopped.
    qInfo().noquote() << "Session gate:" << nameOf(shown);
    if (m_child) {
        m_child->hide();
        // Deletion waits for the event loop because the old child may still be handling the event
        // that led here. It is hidden at once so that it takes no space beside its successor.
        m_child->deleteLater();
    }
    m_child = build(shown);
    m_layout->addWidget(m_child);
    m_child->show();
}

QWidget* SessionGate::build(Shown shown)
{
    switch (shown) {
    case Shown::spinner:
        return new CentredSpinner;
    case Shown::restoreFailed: {
        // whatToShow answers restoreFailed only when at least one record holds a failure, so if
        // the shop's is empty the console's is set and the dereference below is valid.
        const Restore& failed = m_shopRestore.failure ? m_shopRestore : m_platformRestore;
        return restoreFailedView(*failed.failure, [this] { retryFailedRestores(); });
    }
    case Shown::platformShell:
        return new PlatformShell(m_services);
    case Shown::appShell:
        // The tenant is known now: the first offline search should not wait for the product keys.
        m_services.localDatabase().prepareProductSearch();
        return new AppShell(m_services, 0);
    case Shown::login:
        return new LoginScreen(m_services);
    }
    Q_UNREACHABLE();
}

void SessionGate::showPushError()
{
    PushDiagnostics& push = m_services.pushDiagnostics();
    // Both the signal and the timer started in the constructor lead here, so the error may already
    // have been shown and cleared.
    if (!push.lastError())
        return;
    // Copied before clear(), which would otherwise take the text away before the bar is filled.
    const QString message = *push.lastError();
    push.clear();
    MessageBar bar;
    bar.text = message;
    bar.background = AppColors::pushError;
    bar.actionLabel = QStringLiteral("Dismiss");
    bar.action = [] {};
    bar.actionColor = Qt::white;
    bar.duration = 20s;
    showMessageBar(std::move(bar));
}

}  // namespace trovel
