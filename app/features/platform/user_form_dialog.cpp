/*
 * Puts the shared UserFormFields into a dialog for adding and one for editing, and shows a
 * generated password in a third. The two form dialogs own the message lines: they lend
 * addFieldMessage() to the fields while these are built, and setFieldMessage() each time check()
 * runs. The answers are read from the widgets when answer() is called, so they need the dialog to
 * be alive.
 */
#include "features/platform/user_form_dialog.h"

#include "core/theme/app_colors.h"
#include "core/ui/copy_to_clipboard.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/tappable_card.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The user form's look, shared by adding and editing.
UserFormFields* addUserFields(FormDialog* dialog, UserFormFields* fields)
{
    dialog->setObjectName(QStringLiteral("platform_user_form_dialog"));
    dialog->setMinimumWidth(460);
    dialog->submitButton()->setObjectName(QStringLiteral("platform_user_form_submit"));
    dialog->content()->addWidget(fields);
    return fields;
}

}  // namespace

// Passing no user makes the fields build the adding form, with an editable username and a
// password. The draft has been moved into the base class, so it is read back through refill() and
// not from the parameter.
NewUserDialog::NewUserDialog(QWidget* parent, PlatformApiClient& client, QString tenantId,
                             std::optional<NewTenantUser> kept)
    : DraftDialog(parent, QStringLiteral("Add User"), QStringLiteral("Add"), std::move(kept))
{
    const auto addMessage = [this](const QString& key) { return addFieldMessage(key); };
    m_fields = addUserFields(this, new UserFormFields(client, std::move(tenantId), std::nullopt, addMessage, this));
    if (refill())
        m_fields->refill(*refill());
}

NewUserDialog::Result NewUserDialog::answer() const
{
    // The form for a new user has a password field, so the fallback to an empty password is not
    // reached here. The values below fill NewTenantUser by position and must follow the order of
    // its members.
    const UserFormResult form = m_fields->answer();
    return {form.username, form.password.value_or(QString()), form.displayName, form.phone, form.email, form.roleIds};
}

// Errors are written under the fields they concern, so the returned text is empty.
QString NewUserDialog::check()
{
    m_fields->check([this](QLabel* message, const QString& text) { setFieldMessage(message, text); });
    return {};
}

// Passing the user makes the fields read-only for the username, leave out the password and start
// from the stored texts and roles.
EditUserDialog::EditUserDialog(QWidget* parent, PlatformApiClient& client, QString tenantId,
                               const PlatformTenantUserDetail& user)
    : FormDialog(parent, QStringLiteral("Edit User"), QStringLiteral("Save"))
{
    const auto addMessage = [this](const QString& key) { return addFieldMessage(key); };
    m_fields = addUserFields(this, new UserFormFields(client, std::move(tenantId), user, addMessage, this));
}

QString EditUserDialog::check()
{
    m_fields->check([this](QLabel* message, const QString& text) { setFieldMessage(message, text); });
    return {};
}

NewPasswordDialog::NewPasswordDialog(QWidget* parent, const QString& password)
    : AppDialog(parent, QStringLiteral("New Password Generated"))
{
    setObjectName(QStringLiteral("platform_reset_password_dialog"));
    setMinimumWidth(420);
    setTitleIcon(QStringLiteral("key"), AppColors::pending);
    // A failure box serves as the warning panel; it has no retry, as there is nothing to repeat.
    auto* warning = new FailureBox(QStringLiteral("platform_new_password_warning"), FailureBox::Retry::none,
                                   inlineFailureLook(QString()), this);
    warning->setMessage(QStringLiteral(
        "This password will not be shown again. Copy it now and hand it to the tenant out of band."));
    content()->addWidget(warning);

    auto* box = new TappableCard(this);
    box->setObjectName(QStringLiteral("platform_new_password_copy"));
    box->setAccessibleName(QStringLiteral("Copy password"));
    box->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 12);
    auto* shown = new QLabel(password, box);
    shown->setObjectName(QStringLiteral("platform_new_password_text"));
    // A label otherwise guesses the format, and a password such as "<b>x</b>" would be drawn as
    // bold text without its tags.
    shown->setTextFormat(Qt::PlainText);
    shown->setAlignment(Qt::AlignCenter);
    QFont mono(QStringLiteral("monospace"));
    // The hint lets Qt choose another fixed-width font where no family named "monospace" is
    // installed.
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(24);
    mono.setWeight(QFont::Bold);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    shown->setFont(mono);
    column->addWidget(shown);
    QLabel* hint = styledLabel(QStringLiteral("Tap to copy"), 12, QFont::Medium, AppColors::secondaryText, box);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    // The password is captured by value, since the reference passed to the constructor may be gone
    // when the box is tapped.
    connect(box, &TappableCard::tapped, this,
            [password] { copyToClipboard(password, QStringLiteral("Password copied to clipboard")); });
    content()->addWidget(box);

    QPushButton* done = addButton(QStringLiteral("I've copied the password"), Kind::filled);
    done->setObjectName(QStringLiteral("platform_new_password_acknowledge"));
    // Must be accept(): this class overrides reject() to do nothing, so a button wired to that
    // would leave the dialog open.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace trovel
