#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/searched_list.h"
#include "features/platform/platform_requests.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

namespace trovel {

class AppServices;
struct UserFormResult;

// The Users tab of a tenant: a search by username or name (at once, then 300 ms after the last
// change; only the latest search is shown), a row per user with Edit, Activate or Deactivate and
// Reset Password, and "Add User". A reset password is shown once, in its own dialog.
class TenantUsersTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    TenantUsersTab(AppServices& services, QString tenantId, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<PlatformTenantUser>& users() const { return m_list->records(); }

    // Searches again in place, after the tenant changed elsewhere.
    QCoro::Task<> refresh();

private:
    QWidget* makeRow(const PlatformTenantUser& user, QWidget* parent);
    QCoro::Task<> addUser();
    QCoro::Task<QString> postUser(NewTenantUser user, QString key);
    QCoro::Task<> editUser(PlatformTenantUser user);
    QCoro::Task<> saveUser(QString userId, UserFormResult form);
    QCoro::Task<> toggleStatus(PlatformTenantUser user);
    QCoro::Task<> resetPassword(PlatformTenantUser user);

    AppServices& m_services;
    QString m_tenantId;
    // A new user whose sending failed, with its key, offered again by the next "Add User".
    PendingWrite<NewTenantUser> m_create;

    SearchedList<PlatformTenantUser>* m_list;
};

}  // namespace trovel
