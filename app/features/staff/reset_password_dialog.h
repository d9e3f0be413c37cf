#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/draft_dialog.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;

namespace trovel {

class ApiClient;

// "Reset Password": a new password for an account. It sends it itself and closes as accepted
// once the server took it; a refusal stays open with its message, and the same password sent
// again goes under the same repeat key, a changed one under a new key. Cancel gives the password
// up. Refilled, what is typed replaces the password. While a reset of the account is in flight,
// from this opening or an earlier one, the button is disabled and a line says it is being sent.
class ResetPasswordDialog : public DraftDialog<QString> {
    Q_OBJECT
public:
    ResetPasswordDialog(QWidget* parent, ApiClient& api, QString userId, PendingWrite<QString> reset);

protected:
    QString check() override;
    void accept() override;
    void showSending(bool sending) override;

private:
    QCoro::Task<> save();

    ApiClient& m_api;
    QString m_userId;
    QLineEdit* m_password;
    QLabel* m_passwordMessage;
    QLabel* m_saveError;
};

// The pending reset of one account's password, kept for the signed-in account.
PendingWrite<QString> pendingPasswordReset(PendingWrites& writes, const QString& userId);

// Answers whether the password was reset.
QCoro::Task<bool> askResetPassword(QWidget* parent, ApiClient& api, QString userId, PendingWrite<QString> reset);

}  // namespace trovel
