#include "features/staff/reset_password_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/sent_write.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/refilled_field.h"
#include "core/widgets/styled_label.h"
#include "features/staff/staff_api.h"
#include "features/staff/staff_form_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace trovel {

ResetPasswordDialog::ResetPasswordDialog(QWidget* parent, ApiClient& api, QString userId, PendingWrite<QString> reset)
    : FormDialog(parent, QStringLiteral("Reset Password"), QStringLiteral("Reset Password"))
    , m_api(api)
    , m_userId(std::move(userId))
    , m_reset(reset)
{
    setObjectName(QStringLiteral("reset_password_dialog"));
    setMinimumWidth(400);
    submitButton()->setObjectName(QStringLiteral("reset_password_submit"));
    auto* field = new LabelledField(QStringLiteral("New Password"), QStringLiteral("key"), this);
    field->setObscured(true);
    m_password = field->edit();
    m_password->setObjectName(QStringLiteral("reset_password_field"));
    if (m_reset.refill()) {
        m_password->setText(*m_reset.refill());
        replaceOnFirstEdit(m_password);
    }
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
    disableWhileInFlight(submitButton(), reset, sending);
    m_password->setFocus();
}

QString ResetPasswordDialog::check()
{
    if (const QString message = staffPasswordMessage(m_password->text()); !message.isEmpty())
        setFieldMessage(m_passwordMessage, message);
    return {};
}

void ResetPasswordDialog::accept()
{
    if (!m_saving)
        detach(save());
}

void ResetPasswordDialog::dismissed()
{
    m_reset.cancelled();
}

QCoro::Task<> ResetPasswordDialog::save()
{
    QPointer<ResetPasswordDialog> self(this);
    const QString password = m_password->text();
    std::optional<PendingSend> sending = m_reset.send(password);
    if (!sending)
        co_return;
    m_saving = true;
    m_saveError->hide();
    showSaving();
    const auto idle = qScopeGuard([&] {
        if (self) {
            m_saving = false;
            showSaving();
        }
    });
    const SentWrite<void> sent = co_await sendWrite(StaffApi(m_api).resetPassword(m_userId, password, sending->key()));
    if (!sent.taken()) {
        if (self) {
            m_saveError->setText(sent.refusal->message());
            m_saveError->show();
        }
        co_return;
    }
    sending->succeeded();
    if (self && isVisible())
        FormDialog::accept();
}

void ResetPasswordDialog::showSaving()
{
    holdOpen(m_saving);
    submitButton()->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Reset Password"));
}

PendingWrite<QString> pendingPasswordReset(PendingWrites& writes, const QString& userId)
{
    return writes.entry<QString>(QStringLiteral("staff password reset"), userId);
}

QCoro::Task<bool> askResetPassword(QWidget* parent, ApiClient& api, QString userId, PendingWrite<QString> reset)
{
    co_return co_await showDialog(new ResetPasswordDialog(parent, api, std::move(userId), std::move(reset))) ==
              QDialog::Accepted;
}

}  // namespace trovel
