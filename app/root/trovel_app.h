#pragma once

#include "root/root_services.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QStackedWidget;
class QWidget;

namespace trovel {

class CloseGuard;
class ConnectivitySyncGate;
class MessageBarHost;
class Navigator;

// The root: the services, the look, the window's route stack and message-bar host (the
// process's root navigator and messenger), the connectivity gate, and the session gate as the
// first route. It fills the view it is given and lives as long as that view; its window does not
// close while a sale waits unsaved before the cashier is warned.
class TrovelApp : public QObject {
    Q_OBJECT
public:
    TrovelApp(QString apiBaseUrl, SessionHolder& sessions, SecureStorage& secureStorage, LocalDatabase& localDatabase,
              RootServices::SecureStoreFactory makeSecureStore, PlatformPlugins platform, QWidget* view);
    ~TrovelApp() override;

    AppServices& services() { return m_services; }
    Navigator& navigator() { return *m_navigator; }
    MessageBarHost& messages() { return *m_messages; }
    ConnectivitySyncGate& connectivityGate() { return *m_connectivity; }

private:
    void showTitle();

    RootServices m_services;
    QPointer<QWidget> m_view;
    QPointer<QStackedWidget> m_stack;
    Navigator* m_navigator;
    QPointer<MessageBarHost> m_messages;
    std::unique_ptr<ConnectivitySyncGate> m_connectivity;
};

}  // namespace trovel
