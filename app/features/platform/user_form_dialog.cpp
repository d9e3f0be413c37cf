#include "features/platform/user_form_dialog.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/copy_to_clipboard.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/refilled_field.h"
#include "core/widgets/role_chip_row.h"
#include "core/widgets/rose_box.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/tappable_card.h"
#include "features/platform/create_tenant_screen.h"
#include "features/platform/platform_api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

namespace {

enum UserRolesPage { userRolesLoading, userRolesFailed, userRolesShown };

std::optional<QString> noneWhenBlank(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

UserFormDialog::UserFormDialog(QWidget* parent, PlatformApiClient& client, QString tenantId,
                               std::optional<PlatformTenantUserDetail> user)
    : FormDialog(parent, user ? QStringLiteral("Edit User") : QStringLiteral("Add User"),
                 user ? QStringLiteral("Save") : QStringLiteral("Add"))
    , m_client(client)
    , m_tenantId(std::move(tenantId))
    , m_isEdit(user.has_value())
{
    setObjectName(QStringLiteral("platform_user_form_dialog"));
    setMinimumWidth(460);
    submitButton()->setObjectName(QStringLiteral("platform_user_form_submit"));

    m_username = addField(QStringLiteral("Username"), QStringLiteral("person"), QStringLiteral("platform_user_username_field"),
                          user ? user->username : QString());
    m_username->setReadOnly(m_isEdit);
    m_usernameMessage = addFieldMessage(QStringLiteral("platform_user_username_message"));
    content()->addWidget(m_usernameMessage);
    if (!m_isEdit) {
        auto* password = new LabelledField(QStringLiteral("Password"), QStringLiteral("lock"), this);
        password->setObscured(true);
        m_password = password->edit();
        m_password->setObjectName(QStringLiteral("platform_user_password_field"));
        content()->addWidget(password);
        m_passwordMessage = addFieldMessage(QStringLiteral("platform_user_password_message"));
        content()->addWidget(m_passwordMessage);
    }
    m_displayName = addField(QStringLiteral("Display Name"), QStringLiteral("badge"),
                             QStringLiteral("platform_user_display_name_field"), user ? user->displayName : QString());
    m_displayNameMessage = addFieldMessage(QStringLiteral("platform_user_display_name_message"));
    content()->addWidget(m_displayNameMessage);
    m_phone = addField(QStringLiteral("Phone (optional)"), QStringLiteral("phone"), QStringLiteral("platform_user_phone_field"),
                       user ? user->phone.value_or(QString()) : QString());
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(QStringLiteral("Email (optional)"), QStringLiteral("email"), QStringLiteral("platform_user_email_field"),
                       user ? user->email.value_or(QString()) : QString());
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    content()->addWidget(styledLabel(QStringLiteral("Roles"), 14, QFont::Bold, AppColors::mainText, this));
    m_roles = new QStackedWidget(this);
    m_roles->addWidget(new Spinner(24, AppColors::primary, m_roles));
    QLabel* failed = styledLabel(QStringLiteral("Failed to load roles"), 13, QFont::Normal, AppColors::error, m_roles);
    failed->setObjectName(QStringLiteral("platform_user_roles_error"));
    m_roles->addWidget(failed);
    m_roleChips = new RoleChipRow(QStringLiteral("platform_user_role_chip_"), RoleChipRow::Taps::select, m_roles);
    m_roles->addWidget(m_roleChips);
    m_roles->setCurrentIndex(userRolesLoading);
    content()->addWidget(m_roles);
    if (user)
        m_roleChips->setSelected(user->roleIds);
    (m_isEdit ? m_displayName : m_username)->setFocus();
}

void UserFormDialog::refill(const NewTenantUser& kept)
{
    m_username->setText(kept.username);
    if (m_password) {
        m_password->setText(kept.password);
        replaceOnFirstEdit(m_password);
    }
    m_displayName->setText(kept.displayName);
    m_phone->setText(kept.phone.value_or(QString()));
    m_email->setText(kept.email.value_or(QString()));
    m_roleChips->setSelected(kept.roleIds);
}

QLineEdit* UserFormDialog::addField(const QString& label, const QString& icon, const QString& key, const QString& text)
{
    auto* field = new LabelledField(label, icon, this);
    field->edit()->setObjectName(key);
    field->edit()->setText(text);
    content()->addWidget(field);
    return field->edit();
}

void UserFormDialog::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    if (m_rolesAsked)
        return;
    m_rolesAsked = true;
    QTimer::singleShot(0, this, [this] { detach(loadRoles()); });
}

QCoro::Task<> UserFormDialog::loadRoles()
{
    QPointer<UserFormDialog> self(this);
    std::optional<std::vector<PlatformRole>> roles;
    try {
        roles = co_await PlatformApi(m_client).listTenantRoles(m_tenantId);
    } catch (...) {
        // Any failure leaves the form usable, with the chosen roles as they were.
    }
    if (!self)
        co_return;
    if (!roles) {
        m_roles->setCurrentIndex(userRolesFailed);
        co_return;
    }
    std::vector<ChipChoice> choices;
    for (const PlatformRole& role : *roles)
        choices.push_back({role.id, role.name});
    // The row keeps only ids it shows; the chosen ones stay chosen whatever the tenant's roles.
    const QStringList chosen = m_roleChips->selected();
    m_roleChips->setChoices(std::move(choices));
    m_roleChips->setSelected(chosen);
    m_roles->setCurrentIndex(userRolesShown);
}

QString UserFormDialog::check()
{
    if (m_username->text().trimmed().isEmpty())
        setFieldMessage(m_usernameMessage, QStringLiteral("Required"));
    if (m_password && m_password->text().size() < CreateTenantScreen::minimumPasswordLength)
        setFieldMessage(m_passwordMessage, QStringLiteral("At least 8 characters"));
    if (m_displayName->text().trimmed().isEmpty())
        setFieldMessage(m_displayNameMessage, QStringLiteral("Required"));
    return {};
}

UserFormDialog::Result UserFormDialog::answer() const
{
    return {m_username->text().trimmed(),
            m_password ? std::optional<QString>(m_password->text()) : std::nullopt,
            m_displayName->text().trimmed(),
            noneWhenBlank(m_phone),
            noneWhenBlank(m_email),
            m_roleChips->selected()};
}

NewPasswordDialog::NewPasswordDialog(QWidget* parent, const QString& password)
    : AppDialog(parent, QStringLiteral("New Password Generated"))
{
    setObjectName(QStringLiteral("platform_reset_password_dialog"));
    setMinimumWidth(420);
    setTitleIcon(QStringLiteral("key"), AppColors::pending);
    auto* warning = new RoseBox(QString(), this);
    warning->setText(QStringLiteral(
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
    shown->setTextFormat(Qt::PlainText);
    shown->setAlignment(Qt::AlignCenter);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(24);
    mono.setWeight(QFont::Bold);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    shown->setFont(mono);
    column->addWidget(shown);
    QLabel* hint = styledLabel(QStringLiteral("Tap to copy"), 12, QFont::Medium, AppColors::secondaryText, box);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    connect(box, &TappableCard::tapped, this,
            [password] { copyToClipboard(password, QStringLiteral("Password copied to clipboard")); });
    content()->addWidget(box);

    QPushButton* done = addButton(QStringLiteral("I've copied the password"), Kind::filled);
    done->setObjectName(QStringLiteral("platform_new_password_acknowledge"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace trovel
