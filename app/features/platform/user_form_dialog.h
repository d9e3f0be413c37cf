#pragma once

#include "core/ui/form_dialog.h"
#include "features/platform/platform_requests.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace trovel {

class PlatformApiClient;
class RoleChipRow;

// What the console's user form answers: the texts trimmed but for the password (as typed, none
// when editing); a blank phone or e-mail as none; the role ids in the order they were chosen.
struct UserFormResult {
    QString username;
    std::optional<QString> password;
    QString displayName;
    std::optional<QString> phone;
    std::optional<QString> email;
    QStringList roleIds;
};

// "Add User" or "Edit User" for one tenant: the account's texts (the username fixed and no
// password when editing) and the tenant's roles as chips, loaded once the dialog shows. A role
// load that fails, of any kind, shows "Failed to load roles"; the chosen ids stay chosen and are
// sent as they are, whether or not the loaded roles hold them.
class UserFormDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = UserFormResult;

    UserFormDialog(QWidget* parent, PlatformApiClient& client, QString tenantId,
                   std::optional<PlatformTenantUserDetail> user);

    bool isEdit() const { return m_isEdit; }
    // Fills a new user's form with a draft kept from a failed sending; what is typed into the
    // password replaces it.
    void refill(const NewTenantUser& kept);
    Result answer() const;

protected:
    QString check() override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> loadRoles();
    QLineEdit* addField(const QString& label, const QString& icon, const QString& key, const QString& text);

    PlatformApiClient& m_client;
    QString m_tenantId;
    bool m_isEdit;
    bool m_rolesAsked = false;
    QLineEdit* m_username;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_displayName;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLabel* m_usernameMessage;
    QLabel* m_passwordMessage = nullptr;
    QLabel* m_displayNameMessage;
    QStackedWidget* m_roles;
    RoleChipRow* m_roleChips;
};

// "New Password Generated": the password the server made, shown this once. Clicking its box
// copies it; only "I've copied the password" closes the dialog, not Escape or a click outside.
class NewPasswordDialog : public AppDialog {
    Q_OBJECT
public:
    NewPasswordDialog(QWidget* parent, const QString& password);

    void reject() override {}
};

}  // namespace trovel
