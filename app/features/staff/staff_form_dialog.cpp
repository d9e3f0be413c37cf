/*
 * Collects a new staff account and hands it back as a StaffFormResult; nothing here sends it. The
 * constructor builds the fields, refills them from a kept draft and puts off loadRoles() until the
 * dialog has been shown. check() marks the fields that do not pass, and answer() turns the
 * widgets' contents into the result. The role chips are filled separately from the texts, so a
 * failed load leaves those untouched.
 */
#include "features/staff/staff_form_dialog.h"

#include "core/async/detach.h"
#include "core/ui/first_show.h"
#include "core/ui/load_view.h"
#include "core/theme/app_colors.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/role_chip_row.h"
#include "core/widgets/styled_label.h"
#include "features/staff/staff_api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The message in staffPasswordMessage() spells this number out, so the two have to change
// together.
constexpr int minimumPasswordLength = 8;

// Trims first, so a field holding only spaces gives none, while " 555 " gives "555".
std::optional<QString> blankAsNone(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

PendingWrite<StaffFormResult> pendingStaffCreate(PendingWrites& writes)
{
    return writes.entry<StaffFormResult>(QStringLiteral("staff create"));
}

// Nothing is trimmed before counting: "abc 123" has a size of 7 and gets the message, "abc 1234"
// has 8 and passes.
QString staffPasswordMessage(const QString& password)
{
    return password.size() < minimumPasswordLength ? QStringLiteral("At least 8 characters") : QString();
}

StaffFormDialog::StaffFormDialog(QWidget* parent, ApiClient& api, std::optional<StaffFormResult> kept)
    : DraftDialog(parent, QStringLiteral("Add Staff"), QStringLiteral("Add"), std::move(kept)), m_api(api)
{
    setObjectName(QStringLiteral("staff_form_dialog"));
    setMinimumWidth(460);
    submitButton()->setObjectName(QStringLiteral("staff_form_submit"));

    m_username = addField(QStringLiteral("Username"), QStringLiteral("person"), QStringLiteral("staff_username_field"));
    m_usernameMessage = addFieldMessage(QStringLiteral("staff_username_message"));
    content()->addWidget(m_usernameMessage);
    // Built by hand because setObscured() belongs to the LabelledField, and addField() gives back
    // only the line edit inside it.
    auto* password = new LabelledField(QStringLiteral("Password"), QStringLiteral("lock"), this);
    password->setObscured(true);
    m_password = password->edit();
    m_password->setObjectName(QStringLiteral("staff_password_field"));
    content()->addWidget(password);
    m_passwordMessage = addFieldMessage(QStringLiteral("staff_password_message"));
    content()->addWidget(m_passwordMessage);
    m_displayName =
        addField(QStringLiteral("Display Name"), QStringLiteral("badge"), QStringLiteral("staff_display_name_field"));
    m_displayNameMessage = addFieldMessage(QStringLiteral("staff_display_name_message"));
    content()->addWidget(m_displayNameMessage);
    m_phone = addField(QStringLiteral("Phone (optional)"), QStringLiteral("phone"), QStringLiteral("staff_phone_field"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(QStringLiteral("Email (optional)"), QStringLiteral("email"), QStringLiteral("staff_email_field"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    content()->addWidget(styledLabel(QStringLiteral("Roles"), 14, QFont::Bold, AppColors::mainText, this));
    m_roleChips = new RoleChipRow(QStringLiteral("staff_role_chip_"), RoleChipRow::Taps::select);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("staff_roles_error");
    parts.content = m_roleChips;
    parts.failureLook.centred = false;
    parts.failureMargins = QMargins();
    m_roles = new LoadView(this, parts, this);
    // Any failure says so in the dialog; the form goes on without the roles.
    m_roles->wordUnexpected(QStringLiteral("Loading the roles failed: "), QString());
    m_roles->leadFailuresWith(QStringLiteral("Failed to load roles: "));
    m_roles->onRetry([this] { return loadRoles(); });
    content()->addWidget(m_roles);

    // Runs before the roles are loaded, so setSelected() receives ids for which no chips exist
    // yet; loadRoles() brings the choices later. Without a draft the fields stay empty.
    if (const std::optional<StaffFormResult>& kept = refill()) {
        m_username->setText(kept->username);
        refillSecret(m_password, kept->password);
        m_displayName->setText(kept->displayName);
        m_phone->setText(kept->phone.value_or(QString()));
        m_email->setText(kept->email.value_or(QString()));
        m_roleChips->setSelected(kept->roleIds);
    }
    m_username->setFocus();
    // After the first frame, as the dialog is drawn before it asks.
    onFirstShow(this, [this] { QTimer::singleShot(0, this, [this] { detach(loadRoles()); }); });
}

// Appends the field to content() right away, so calls must come in display order, with each
// message label added after its field. The object name goes on the inner line edit, which is also
// what the caller keeps.
QLineEdit* StaffFormDialog::addField(const QString& label, const QString& icon, const QString& key)
{
    auto* field = new LabelledField(label, icon, this);
    field->edit()->setObjectName(key);
    content()->addWidget(field);
    return field->edit();
}

// Used for the first load and again for each Retry. The chips are replaced only when a list of
// roles arrives, since the callback needs that list to run.
QCoro::Task<> StaffFormDialog::loadRoles()
{
    co_await m_roles->load(StaffApi(m_api).listRoles(), [this](std::vector<Role> roles) {
        // The refilled roles that are still roles stay chosen.
        std::vector<ChipChoice> choices;
        for (const Role& role : roles)
            choices.push_back({role.id, role.name});
        m_roleChips->setChoices(std::move(choices));
    });
}

// No test returns early, so one pass marks every field that fails: a blank username with a
// five-character password shows both messages. The password is passed untrimmed, just as answer()
// takes it.
QString StaffFormDialog::check()
{
    if (m_username->text().trimmed().isEmpty())
        setFieldMessage(m_usernameMessage, QStringLiteral("Required"));
    if (const QString message = staffPasswordMessage(m_password->text()); !message.isEmpty())
        setFieldMessage(m_passwordMessage, message);
    if (m_displayName->text().trimmed().isEmpty())
        setFieldMessage(m_displayNameMessage, QStringLiteral("Required"));
    return {};
}

// The values are matched to the fields of StaffFormResult by position. Several neighbours share a
// type, so swapping two of them would still compile and put, say, the password into the display
// name.
StaffFormDialog::Result StaffFormDialog::answer() const
{
    return {m_username->text().trimmed(), m_password->text(), m_displayName->text().trimmed(),
            blankAsNone(m_phone),         blankAsNone(m_email), m_roleChips->selected()};
}

}  // namespace trovel
