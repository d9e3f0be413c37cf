#pragma once

#include "features/platform/platform_requests.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace trovel {

class LoadView;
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

// The fields of the console's user form for one tenant: the account's texts (the username fixed
// and no password when editing) and the tenant's roles as chips, loaded once the form shows. A
// role load that fails, of any kind, shows "Failed to load roles", with "Retry" where a retry may
// help; the chosen ids stay chosen and are sent as they are, whether or not the loaded roles hold
// them.
class UserFormFields : public QWidget {
    Q_OBJECT
public:
    // Makes a message line under a field, as the dialog holding the fields keeps them.
    using AddMessage = std::function<QLabel*(const QString& key)>;
    // Shows a message under its field and keeps the form open.
    using SetMessage = std::function<void(QLabel* message, const QString& text)>;

    UserFormFields(PlatformApiClient& client, QString tenantId, const std::optional<PlatformTenantUserDetail>& user,
                   const AddMessage& addMessage, QWidget* parent);

    // Fills a new user's form with a draft kept from a failed sending; what is typed into the
    // password replaces it.
    void refill(const NewTenantUser& kept);
    void check(const SetMessage& setMessage) const;
    UserFormResult answer() const;

private:
    QCoro::Task<> loadRoles();
    QLineEdit* addField(const QString& label, const QString& icon, const QString& key, const QString& text);

    PlatformApiClient& m_client;
    QString m_tenantId;
    QLineEdit* m_username;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_displayName;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLabel* m_usernameMessage;
    QLabel* m_passwordMessage = nullptr;
    QLabel* m_displayNameMessage;
    RoleChipRow* m_roleChips;
    LoadView* m_roles;
};

}  // namespace trovel
