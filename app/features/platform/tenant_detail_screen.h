#pragma once

#include "core/ui/latest_load.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace trovel {

class AppServices;
class ErrorBox;
class PlatformApi;
class ScreenTitleBar;
class TenantOverview;

// One tenant on a page of its own: Overview, Users, Devices and Billing. Each change made here
// runs through run(), which reloads the tenant after a success and shows a refusal in a message
// bar. Every reload builds the tabs afresh (each from its own first load) and keeps the chosen
// tab and the Overview's scroll. A failed load shows its message in place of the tabs, with
// "Retry" when trying again may help (a reply that could not be read).
class TenantDetailScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { overviewTab, usersTab, devicesTab, billingTab };

    TenantDetailScreen(AppServices& services, QString tenantId, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    const std::optional<TenantDetail>& tenant() const { return m_tenant; }

    QCoro::Task<> load();

private:
    QCoro::Task<> run(std::function<QCoro::Task<>(PlatformApi&)> action);
    QCoro::Task<> changeStatus(QString target);
    QCoro::Task<> toggleFeature(QString code, bool enabled);
    QCoro::Task<> editTenant();
    QCoro::Task<> editPlan();
    QCoro::Task<> editBranding();
    void applyState();
    void rebuildTabs();
    void showTab(int index);

    AppServices& m_services;
    QString m_tenantId;
    std::optional<TenantDetail> m_tenant;
    LatestLoad m_load;
    int m_overviewScroll = 0;

    ScreenTitleBar* m_title;
    QToolButton* m_edit;
    QTabBar* m_tabs;
    QStackedWidget* m_body;
    QLabel* m_error;
    ErrorBox* m_retry;
    QStackedWidget* m_pages;
    std::array<QWidget*, 4> m_tabPages{};
};

}  // namespace trovel
