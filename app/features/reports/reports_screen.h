#pragma once

#include <QWidget>

#include <array>

class QTabWidget;

namespace trovel {

class AppServices;
class ReportListTab;
class SalesSummaryTab;

// "Reports & Analytics": the sales summary, stock on hand, customer balances and the cash-day
// history, one tab each. It opens on Sales and makes (and so loads) each other page the first
// time its tab is shown; Refresh (or F5) loads the shown page again.
class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(AppServices& services, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    SalesSummaryTab* salesTab() const { return m_sales; }
    // The page of tab 1, 2 or 3 once it was shown; none before.
    ReportListTab* listTab(int tab) const;

private:
    void showTab(int index);
    void reloadShown();

    AppServices& m_services;
    QTabWidget* m_tabs;
    SalesSummaryTab* m_sales = nullptr;
    std::array<ReportListTab*, 3> m_lists{};
};

}  // namespace trovel
