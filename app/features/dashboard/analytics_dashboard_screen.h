#pragma once

#include "core/ui/load_view.h"
#include "features/dashboard/dashboard_overview.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QScrollArea;
class QToolButton;

namespace trovel {

class AppServices;

// The shop's business at a glance from the server's overview: key figures, the sales trend, the
// payment mix, stock health, best sellers, debtors and creditors, and the latest invoices.
// Read-only; only the latest load's reply is shown, and a reload that fails keeps the figures on
// screen under its failure. The refresh button and F5 wait while a load runs.
class AnalyticsDashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsDashboardScreen(AppServices& services, QWidget* parent = nullptr);

    const std::optional<DashboardOverview>& overview() const { return m_overview; }
    bool loading() const { return m_view->isLoading(); }
    QCoro::Task<> load();

private:
    void showRefreshEnabled();
    void showOverview();

    AppServices& m_services;
    std::optional<DashboardOverview> m_overview;

    QToolButton* m_refresh;
    QScrollArea* m_content;
    LoadView* m_view;
};

}  // namespace trovel
