#pragma once

#include "core/ui/app_dialog.h"
#include "core/ui/draft_dialog.h"
#include "core/ui/form_dialog.h"
#include "features/platform/platform_requests.h"
#include "features/platform/platform_tenant_records.h"
#include "features/platform/user_form_fields.h"

namespace trovel {

class PlatformApiClient;

// "Add User" for one tenant, opened filled with the new user kept from a failed sending.
class NewUserDialog : public DraftDialog<NewTenantUser> {
public:
    using Result = NewTenantUser;

    NewUserDialog(QWidget* parent, PlatformApiClient& client, QString tenantId, std::optional<NewTenantUser> kept);

    Result answer() const;

protected:
    QString check() override;

private:
    UserFormFields* m_fields;
};

// "Edit User" for one of a tenant's users: the username fixed, and no password.
class EditUserDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = UserFormResult;

    EditUserDialog(QWidget* parent, PlatformApiClient& client, QString tenantId, const PlatformTenantUserDetail& user);

    Result answer() const { return m_fields->answer(); }

protected:
    QString check() override;

private:
    UserFormFields* m_fields;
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
