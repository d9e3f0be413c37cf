#pragma once

#include "core/platform/connectivity_platform.h"

#include <QObject>

#include <memory>

namespace trovel {

class SyncService;

// Sends the queued sales whenever the platform reports a connection. It lives as long as the
// root, not inside the first route, so sales are still sent home after a login or a logout has
// replaced that route.
class ConnectivitySyncGate : public QObject {
    Q_OBJECT
public:
    // Without a connectivity platform it watches nothing.
    ConnectivitySyncGate(ConnectivityPlatform* connectivity, SyncService& sync, QObject* parent = nullptr);
    ~ConnectivitySyncGate() override;

    // True when the list holds a real connection of any kind.
    static bool anyConnection(const QList<ConnectionKind>& kinds);

Q_SIGNALS:
    // A notification listed a real connection; a sync run has been started.
    void connectionAvailable();

private:
    void onConnectivityChanged(const QList<ConnectionKind>& kinds);

    SyncService& m_sync;
    std::unique_ptr<ConnectivitySubscription> m_subscription;
};

}  // namespace trovel
