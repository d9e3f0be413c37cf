#pragma once

#include "features/dashboard/home_figures.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class ActionGrid;
class ActionTile;
class AppServices;
class KeyFigureRow;

// The shop's hub: the day's alerts and key figures, then the tiles to every screen the user's
// permissions allow. The shell hands it the action that opens the Counter and, for users who
// may see reports, the one that opens Reports. Built once per shell, it follows the session and
// the branding itself.
class HomeDashboardScreen : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    HomeDashboardScreen(AppServices& services, Action onOpenCounter, Action onOpenReports,
                        QWidget* parent = nullptr);

    const HomeFigures& figures() const { return m_figures; }
    // Every figure in turn, each step awaited before the next; a failed step keeps its figure.
    QCoro::Task<> loadDashboardData();

private:
    QWidget* buildAppBar();
    QWidget* buildWelcome();
    void rebuild();
    void rebuildGrids();
    void showFigures();
    void showPendingSales();
    QCoro::Task<> readPendingSales();
    QCoro::Task<> openOutboxThenReload();
    bool stillShown() const;

    AppServices& m_services;
    Action m_onOpenCounter;
    Action m_onOpenReports;
    HomeFigures m_figures;

    QLabel* m_appName;
    QLabel* m_tagline;
    QToolButton* m_sync;
    QLabel* m_pendingBadge;
    QLabel* m_greeting;
    QLabel* m_terminal;
    QWidget* m_alerts;
    QVBoxLayout* m_alertRows;
    KeyFigureRow* m_keyFigures;
    ActionGrid* m_quickGrid = nullptr;
    ActionGrid* m_manageGrid = nullptr;
    QVBoxLayout* m_quickHolder;
    QVBoxLayout* m_manageHolder;
};

}  // namespace trovel
