/*
 * Wires the application together inside one view and takes it apart again in a fixed order.
 * Construction sets up services, route stack and message host, registers the last two as
 * process-wide roots, and only then pushes the first screen.
 */
#include "root/trovel_app.h"

#include "core/services/branding_provider.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "root/close_guard.h"
#include "root/connectivity_sync_gate.h"
#include "root/root_services.h"
#include "root/session_gate.h"

#include <QApplication>
#include <QLocale>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

// The initialisers run in the order the members are declared, so m_services exists before the
// connectivity gate asks it for the sync service. platform is copied rather than moved because the
// gate still reads it.
TrovelApp::TrovelApp(QString apiBaseUrl, SessionHolder& sessions, SecureStorage& secureStorage,
                     LocalDatabase& localDatabase, RootServices::SecureStoreFactory makeSecureStore,
                     PlatformPlugins platform, QWidget* view)
    : QObject(view)
    , m_services(std::move(apiBaseUrl), sessions, secureStorage, localDatabase, std::move(makeSecureStore), platform)
    , m_view(view)
    , m_stack(new QStackedWidget(view))
    , m_navigator(new Navigator(m_stack))
    , m_messages(new MessageBarHost(view))
    , m_connectivity(std::make_unique<ConnectivitySyncGate>(platform.connectivity, m_services.syncService()))
{
    // Month names and digits read the same whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        AppTheme::lightTheme().apply(*application);

    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    Navigator::setRoot(m_navigator);
    MessageBarHost::setRoot(m_messages);

    connect(&m_services.brandingProvider(), &BrandingProvider::changed, this, &TrovelApp::showTitle);
    // The signal reports later changes only, so the current name is set by hand.
    showTitle();

    m_navigator->push(new SessionGate(m_services, m_connectivity.get()));
    new CloseGuard(m_services, view, this);
}

// The screens go before the services they hold on to.
TrovelApp::~TrovelApp()
{
    // Clears the root only if it is still this object's own, so that a newer one stays registered.
    if (Navigator::root() == m_navigator)
        Navigator::setRoot(nullptr);
    if (MessageBarHost::root() == m_messages)
        MessageBarHost::setRoot(nullptr);
    // The session gate in the stack was given a raw pointer to the connectivity gate, so the stack
    // goes first. Both guarded pointers are null if the view has already deleted their widgets,
    // and deleting null does nothing.
    delete m_stack;
    delete m_messages;
    m_connectivity.reset();
}

void TrovelApp::showTitle()
{
    if (m_view)
        m_view->setWindowTitle(m_services.brandingProvider().appName());
}

}  // namespace trovel
