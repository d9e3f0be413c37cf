#pragma once

#include "core/ui/load_view.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QStackedWidget;
class QTabBar;
class QToolButton;

namespace trovel {

class AppServices;
class PlatformApi;
class ScreenTitleBar;
class TenantOverview;

// One tenant on a page of its own: Overview, Users, Devices and Billing. Each change made here
// runs through run(), which reloads the tenant after a success and shows a refusal in a message
// bar. A reload keeps the page on view and then shows the new record on the Overview alone, which
// keeps its scroll and focus; the Users, Devices and Billing tabs are given only the tenant id, so
// they are built once and keep their dialogs, searches, pages and focus across every reload, and a
// change refreshes those built so far in place.
class TenantDetailScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { overviewTab, usersTab, devicesTab, billingTab };

    TenantDetailScreen(AppServices& services, QString tenantId, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    const std::optional<TenantDetail>& tenant() const { return m_tenant; }

    QCoro::Task<> load();

private:
    QCoro::Task<> run(std::function<QCoro::Task<>(PlatformApi&)> action);
    QCoro::Task<> changeStatus(QString target);
    QCoro::Task<> toggleFeature(QString code, bool enabled);
    QCoro::Task<> editTenant();
    QCoro::Task<> editPlan();
    QCoro::Task<> editBranding();
    void showTitle();
    void showOverview();
    void showTab(int index);
    void refreshTabs();
    // Notes how tab refreshes, and answers it.
    template <class Tab>
    QWidget* keptForRefresh(Tab* tab);

    AppServices& m_services;
    QString m_tenantId;
    std::optional<TenantDetail> m_tenant;

    ScreenTitleBar* m_title;
    QToolButton* m_edit;
    QTabBar* m_tabs;
    LoadView* m_view;
    QStackedWidget* m_pages;
    QStackedWidget* m_overviewSlot;  // the tenant's Overview, made again by each load
    TenantOverview* m_overview = nullptr;
    std::array<QWidget*, 4> m_tabPages{};
    std::vector<std::function<QCoro::Task<>()>> m_tabRefreshes;  // one per tab built
};

}  // namespace trovel
