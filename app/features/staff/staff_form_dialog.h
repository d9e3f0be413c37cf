#pragma once

#include "core/ui/draft_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;

namespace trovel {

class ApiClient;
class LoadView;
class RoleChipRow;

// A new account as the add-staff form gives it: the texts trimmed but for the password, which
// goes exactly as typed; a blank phone or e-mail as none; the role ids in the order chosen.
struct StaffFormResult {
    QString username;
    QString password;
    QString displayName;
    std::optional<QString> phone;
    std::optional<QString> email;
    QStringList roleIds;

    friend bool operator==(const StaffFormResult&, const StaffFormResult&) = default;
};

// The pending create of a staff account, kept for the signed-in account.
PendingWrite<StaffFormResult> pendingStaffCreate(PendingWrites& writes);

// The password rule of both staff dialogs: at least 8 characters as typed, spaces included.
// Answers the field's message, or an empty text when it passes.
QString staffPasswordMessage(const QString& password);

// "Add Staff": the account's fields and the shop's roles as chips, loaded once the dialog shows.
// A failed role load, of any kind, shows "Failed to load roles", with Retry where a retry may
// help, and leaves the form usable. It opens refilled with the draft of a create that failed;
// what is typed replaces the refilled password.
class StaffFormDialog : public DraftDialog<StaffFormResult> {
    Q_OBJECT
public:
    using Result = StaffFormResult;

    StaffFormDialog(QWidget* parent, ApiClient& api, std::optional<StaffFormResult> kept);

    Result answer() const;

protected:
    QString check() override;

private:
    QCoro::Task<> loadRoles();
    QLineEdit* addField(const QString& label, const QString& icon, const QString& key);

    ApiClient& m_api;
    QLineEdit* m_username;
    QLineEdit* m_password;
    QLineEdit* m_displayName;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLabel* m_usernameMessage;
    QLabel* m_passwordMessage;
    QLabel* m_displayNameMessage;
    LoadView* m_roles;
    RoleChipRow* m_roleChips;
};

}  // namespace trovel
