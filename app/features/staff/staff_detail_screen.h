#pragma once

#include "features/staff/staff_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QToolButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class LoadView;
class RoleChipRow;
class ScreenTitleBar;

// One staff account: its profile card and its roles as chips that apply at once, with the
// profile edit, a password reset and the switch between active and not. A chip shows its new
// state after the reload that follows its change; while a change is sent and reloaded every chip
// is disabled, so each change starts from the roles the server holds and none drops another.
class StaffDetailScreen : public QWidget {
    Q_OBJECT
public:
    StaffDetailScreen(AppServices& services, QString userId, QWidget* parent = nullptr);

    const std::optional<StaffDetail>& account() const { return m_account; }
    bool isLoading() const;

private:
    QCoro::Task<> load();
    QCoro::Task<> switchRole(QString roleId, bool select);
    QCoro::Task<> toggleActive();
    QCoro::Task<> editProfile();
    QCoro::Task<> resetPassword();
    void showActions();
    void rebuildProfile();

    AppServices& m_services;
    QString m_userId;
    std::optional<StaffDetail> m_account;
    QStringList m_roleIds;  // of the account, as read
    std::vector<Role> m_roles;
    bool m_changingRoles = false;

    ScreenTitleBar* m_titleBar;
    QToolButton* m_edit;
    QToolButton* m_reset;
    QToolButton* m_toggle;
    LoadView* m_view;
    QVBoxLayout* m_profilePlace;
    QWidget* m_profile = nullptr;
    RoleChipRow* m_roleChips;
};

}  // namespace trovel
