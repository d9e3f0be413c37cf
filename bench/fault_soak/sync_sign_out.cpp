/*
 * Runs a sync of the outbox and signs the cashier out from within it, by watching the requests
 * that reach the proxy, then waits for the sign-out to end before signing in again.
 */
#include "sync_sign_out.h"

#include "fault_proxy.h"
#include "faults_off.h"
#include "soak_client.h"
#include "state_wait.h"

#include <QScopeGuard>

#include <utility>

namespace trovel::soak {

QCoro::Task<bool> syncSigningOut(SoakClient& client, test::FaultProxy& proxy)
{
    if (co_await client.outbox->pendingInvoiceCount() == 0)
        co_return false;
    {
        // Faults are off only while the counter is brought up; the sync below runs after this
        // scope has ended.
        const FaultsOff quiet(proxy);
        co_await client.desk.counter();
    }
    bool signedOut = false;
    // The exchange lets only the first matching request sign out; later ones find the flag already
    // set.
    const QMetaObject::Connection watch =
        QObject::connect(&proxy, &test::FaultProxy::requestArrived, &proxy, [&client, &signedOut](const QByteArray& line) {
            // The sync's quote or post of a queued sale, not a look-up of a screen.
            if (line.startsWith("POST /api/v1/pos/") && !std::exchange(signedOut, true))
                client.desk.signOut();
        });
    // The watcher refers to signedOut, a local of this coroutine, so it must be disconnected on
    // every way out.
    const auto unwatch = qScopeGuard([watch] { QObject::disconnect(watch); });
    try {
        // A failed sync is logged and not passed on, because a sign-out it set off must still be
        // waited for.
        co_await client.sync.syncPendingInvoices();
    } catch (const std::exception& failure) {
        qWarning("soak: sync failed: %s", failure.what());
    }
    // No matching request went out, so the cashier is still signed in and waiting for loggedOut
    // could stall.
    if (!signedOut)
        co_return false;
    StateWait out(QStringLiteral("the sign-out at the counter to end"));
    out.wakeOn(&client.session, &AuthSession::changed);
    co_await out.until([&client] { return client.session.status() == AuthStatus::loggedOut; });
    co_await signIn(client.session);
    co_return true;
}

}  // namespace trovel::soak
