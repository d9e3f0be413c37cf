#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace trovel {

class AppServices;
class ConnectivitySyncGate;

// The home of the application: restores the shop and console sessions side by side and shows a
// spinner, the console shell, the shop shell or the shop login as the two sessions stand. A
// restore that fails (the server cannot be reached) shows the failure with "Retry" and is tried
// again, too, when the connection returns.
class SessionGate : public QWidget {
    Q_OBJECT
public:
    enum class Shown { spinner, restoreFailed, platformShell, appShell, login };

    // connectivity may be null: then only "Retry" restores again.
    SessionGate(AppServices& services, ConnectivitySyncGate* connectivity, QWidget* parent = nullptr);
    ~SessionGate() override;

    Shown shown() const { return m_shown; }
    QWidget* child() const { return m_child; }

private:
    struct Restore {
        bool running = false;
        std::optional<QString> failure;
    };

    void restoreShop();
    void restorePlatform();
    // Notes how the restore under way ends; restore is a member of this gate.
    QCoro::Task<> awaitRestore(Restore& restore, QCoro::Task<> running);
    // Starts again the restores that failed.
    void retryFailedRestores();
    Shown whatToShow() const;
    // Session changes are applied on the next turn of the event loop, once, so that a screen that
    // replaces the route in answer to the same change goes first.
    void scheduleRebuild();
    void rebuild();
    QWidget* build(Shown shown);
    void showPushError();

    AppServices& m_services;
    Restore m_shopRestore;
    Restore m_platformRestore;
    QVBoxLayout* m_layout;
    Shown m_shown = Shown::spinner;
    QPointer<QWidget> m_child;
    bool m_rebuildScheduled = false;
};

}  // namespace trovel
