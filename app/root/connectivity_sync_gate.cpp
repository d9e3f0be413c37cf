/*
 * Turns the platform's connectivity notifications into sync runs. The subscription's callback
 * passes each list to this object's thread, where onConnectivityChanged() ignores lists without a
 * connection, and otherwise starts a run and emits the signal.
 */
#include "root/connectivity_sync_gate.h"

#include "core/async/detach.h"
#include "shared/sales/sync_service.h"

#include <QPointer>

#include <algorithm>

namespace trovel {

ConnectivitySyncGate::ConnectivitySyncGate(ConnectivityPlatform* connectivity, SyncService& sync, QObject* parent)
    : QObject(parent), m_sync(sync)
{
    if (!connectivity)
        return;
    // The platform may call from its own notifications; the run starts on this object's thread.
    m_subscription = connectivity->subscribe([self = QPointer(this)](const QList<ConnectionKind>& kinds) {
        if (self)
            QMetaObject::invokeMethod(self, [self, kinds] {
                if (self)
                    self->onConnectivityChanged(kinds);
            });
    });
}

ConnectivitySyncGate::~ConnectivitySyncGate() = default;

// An empty list, or one of only "none", gives false; one other entry is enough for true.
bool ConnectivitySyncGate::anyConnection(const QList<ConnectionKind>& kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [](ConnectionKind kind) { return kind != ConnectionKind::none; });
}

void ConnectivitySyncGate::onConnectivityChanged(const QList<ConnectionKind>& kinds)
{
    if (!anyConnection(kinds))
        return;
    // Detached, so the signal below does not wait for the run to finish.
    detach(m_sync.syncPendingInvoices());
    Q_EMIT connectionAvailable();
}

}  // namespace trovel
