/*
 * Edits an existing account in a form and closes it only after the server has taken the change.
 * accept() does not close the dialog but starts save(), which sends the texts and calls
 * FormDialog::accept() itself once the write is taken. m_saving ties the steps together:
 * runWrite() gets its address, accept() reads it to turn away a second save, and showSaving()
 * draws the button from it.
 */
#include "features/staff/staff_edit_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/ui/write_step.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "features/staff/staff_api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

StaffEditDialog::StaffEditDialog(QWidget* parent, ApiClient& api, const StaffDetail& account)
    : FormDialog(parent, QStringLiteral("Edit Staff Profile"), QStringLiteral("Save")), m_api(api), m_userId(account.id)
{
    setObjectName(QStringLiteral("staff_edit_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("staff_edit_submit"));
    // Each call appends to content() at once, so the order of the calls is the order of the
    // fields, and a message label has to be added straight after its own field.
    const auto addField = [this](const QString& label, const QString& icon, const QString& key, const QString& text) {
        auto* field = new LabelledField(label, icon, this);
        field->edit()->setObjectName(key);
        field->edit()->setText(text);
        content()->addWidget(field);
        return field->edit();
    };
    m_displayName = addField(QStringLiteral("Display Name"), QStringLiteral("badge"),
                             QStringLiteral("staff_edit_display_name_field"), account.displayName);
    m_displayNameMessage = addFieldMessage(QStringLiteral("staff_edit_display_name_message"));
    content()->addWidget(m_displayNameMessage);
    m_phone = addField(QStringLiteral("Phone (optional)"), QStringLiteral("phone"), QStringLiteral("staff_edit_phone_field"),
                       account.phone.value_or(QString()));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(QStringLiteral("Email (optional)"), QStringLiteral("email"), QStringLiteral("staff_edit_email_field"),
                       account.email.value_or(QString()));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_saveError = styledLabel(QString(), 13, QFont::Normal, AppColors::error, this);
    m_saveError->setObjectName(QStringLiteral("staff_edit_error"));
    m_saveError->hide();
    content()->addWidget(m_saveError);
    m_displayName->setFocus();
}

// A blank name is reported through its field message alone; the returned text is empty either way.
// Phone and e-mail may be blank and are not checked.
QString StaffEditDialog::check()
{
    if (m_displayName->text().trimmed().isEmpty())
        setFieldMessage(m_displayNameMessage, QStringLiteral("Required"));
    return {};
}

void StaffEditDialog::accept()
{
    if (!m_saving)
        detach(save());
}

QCoro::Task<> StaffEditDialog::save()
{
    // The dialog can be deleted while the write is awaited. self then turns null, and the test
    // after the await returns before any member is touched.
    QPointer<StaffEditDialog> self(this);
    m_saveError->hide();
    StaffApi staff(m_api);
    // A cleared phone or e-mail goes out as an empty text, where the add form turns a blank one
    // into none.
    QCoro::Task<> write = staff.update(m_userId, m_displayName->text().trimmed(), m_phone->text().trimmed(),
                                       m_email->text().trimmed());
    WriteOptions<void> options{.refusal = RefusalShown::byScreen};
    options.busy = &m_saving;
    options.showBusy = [this] { showSaving(); };
    const SentWrite<void> sent = co_await runWrite(this, std::move(write), std::move(options));
    if (!self)
        co_return;
    if (!sent.taken()) {
        m_saveError->setText(sent.refusal->message());
        m_saveError->show();
        co_return;
    }
    // If the dialog was hidden while the write ran, it is left as it is and not accepted on top of
    // that.
    if (isVisible())
        FormDialog::accept();
}

// Serves both ends of a save: with m_saving true the button is disabled and reads "Saving…", with
// false it is enabled and reads "Save" again.
void StaffEditDialog::showSaving()
{
    holdOpen(m_saving);
    submitButton()->setEnabled(!m_saving);
    submitButton()->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Save"));
}

// The account is taken by value, so the coroutine holds its own copy. Any result other than
// Accepted gives false.
QCoro::Task<bool> askStaffEdit(QWidget* parent, ApiClient& api, StaffDetail account)
{
    co_return co_await showDialog(new StaffEditDialog(parent, api, account)) == QDialog::Accepted;
}

}  // namespace trovel
