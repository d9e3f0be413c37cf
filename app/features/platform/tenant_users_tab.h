#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/latest_load.h"
#include "features/platform/platform_requests.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;

namespace trovel {

class AppServices;
class SearchField;
class SearchResultsPanel;

// The Users tab of a tenant: a search by username or name (at once, then 300 ms after the last
// change; only the latest search is shown), a row per user with Edit, Activate or Deactivate and
// Reset Password, and "Add User". A reset password is shown once, in its own dialog.
class TenantUsersTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    TenantUsersTab(AppServices& services, QString tenantId, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<PlatformTenantUser>& users() const { return m_users; }

private:
    QCoro::Task<> search(QString query);
    QCoro::Task<> addUser();
    QCoro::Task<> editUser(PlatformTenantUser user);
    QCoro::Task<> toggleStatus(PlatformTenantUser user);
    QCoro::Task<> resetPassword(PlatformTenantUser user);
    void applyState();
    void rebuildRows();

    AppServices& m_services;
    QString m_tenantId;
    std::vector<PlatformTenantUser> m_users;
    LatestLoad m_search;
    // Held while a new user is sent, so "Add User" cannot send another meanwhile.
    PendingWrite<NewTenantUser> m_create;

    QTimer* m_delay;
    SearchField* m_field;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
