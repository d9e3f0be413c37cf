/*
 * Takes a new password for one account and sends it through the draft handling of its base class.
 * Submitting reaches accept, which starts save; save hands sendDraft the password, a callable that
 * posts it and the label for errors. The PendingWrite comes in from the caller, looked up by user
 * id, so the state of a reset is not tied to one opening of the dialog.
 */
#include "features/staff/reset_password_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "features/staff/staff_api.h"
#include "features/staff/staff_form_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

ResetPasswordDialog::ResetPasswordDialog(QWidget* parent, ApiClient& api, QString userId, PendingWrite<QString> reset)
    : DraftDialog(parent, QStringLiteral("Reset Password"), QStringLiteral("Reset Password"), std::move(reset))
    , m_api(api)
    , m_userId(std::move(userId))
{
    setObjectName(QStringLiteral("reset_password_dialog"));
    setMinimumWidth(400);
    submitButton()->setObjectName(QStringLiteral("reset_password_submit"));
    auto* field = new LabelledField(QStringLiteral("New Password"), QStringLiteral("key"), this);
    field->setObscured(true);
    m_password = field->edit();
    m_password->setObjectName(QStringLiteral("reset_password_field"));
    // There may be no earlier draft, so refill() is tested before it is dereferenced; without one
    // the field starts blank.
    if (refill())
        refillSecret(m_password, *refill());
    content()->addWidget(field);
    m_passwordMessage = addFieldMessage(QStringLiteral("reset_password_message"));
    content()->addWidget(m_passwordMessage);
    m_saveError = styledLabel(QString(), 13, QFont::Normal, AppColors::error, this);
    m_saveError->setObjectName(QStringLiteral("reset_password_error"));
    m_saveError->hide();
    content()->addWidget(m_saveError);
    // Sent from here or from an earlier opening, the reset in flight holds the button.
    auto* sending = styledLabel(QStringLiteral("The new password is being sent…"), 13, QFont::Normal,
                                AppColors::secondaryText, this);
    sending->setObjectName(QStringLiteral("reset_password_sending"));
    content()->addWidget(sending);
    showWhileInFlight(sending);
    m_password->setFocus();
}

// A password that breaks the rule is reported under the field; the returned string is empty either
// way.
QString ResetPasswordDialog::check()
{
    if (const QString message = staffPasswordMessage(m_password->text()); !message.isEmpty())
        setFieldMessage(m_passwordMessage, message);
    return {};
}

// Replaces QDialog's accept, which would close the dialog at once: here it only starts the save,
// and a repeated submit while one is being sent does nothing.
void ResetPasswordDialog::accept()
{
    if (!isSending())
        detach(save());
}

QCoro::Task<> ResetPasswordDialog::save()
{
    const QString password = m_password->text();
    // The callable owns copies of the API object, the id and the password, so later typing cannot
    // change what it posts. Its key is an argument, left to sendDraft to supply.
    const auto post = [staff = StaffApi(m_api), userId = m_userId, password](QString key) mutable {
        return staff.resetPassword(userId, password, std::move(key));
    };
    co_await sendDraft(password, post, m_saveError);
}

void ResetPasswordDialog::showSending(bool sending)
{
    DraftDialog::showSending(sending);
    submitButton()->setText(sending ? QStringLiteral("Saving…") : QStringLiteral("Reset Password"));
}

PendingWrite<QString> pendingPasswordReset(PendingWrites& writes, const QString& userId)
{
    // The kind and the user id together name the entry, so resets of two accounts stay apart.
    return writes.entry<QString>(QStringLiteral("staff password reset"), userId);
}

QCoro::Task<bool> askResetPassword(QWidget* parent, ApiClient& api, QString userId, PendingWrite<QString> reset)
{
    // Only Accepted answers true; Cancel or Escape gives false.
    co_return co_await showDialog(new ResetPasswordDialog(parent, api, std::move(userId), std::move(reset))) ==
              QDialog::Accepted;
}

}  // namespace trovel
