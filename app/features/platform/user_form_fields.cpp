/*
 * Builds the console's user form, checks it and turns it into a UserFormResult. The constructor
 * decides between adding and editing by whether a user is given, and later methods tell the two
 * apart by m_password, which stays null when editing. The texts are there at once, while the role
 * chips are filled by loadRoles() after the form is first shown. Role ids can therefore be
 * selected before the chips exist, and loadRoles() carries that selection over.
 */
#include "features/platform/user_form_fields.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/ui/first_show.h"
#include "core/ui/load_view.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/refilled_field.h"
#include "core/widgets/role_chip_row.h"
#include "core/widgets/styled_label.h"
#include "features/platform/create_tenant_screen.h"
#include "features/platform/platform_api.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace trovel {

namespace {

// Text of only spaces becomes none, and " 123 " becomes "123".
std::optional<QString> userTextOrNone(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The tenant's roles; any failure reads "Failed to load roles", with Retry where a retry of the
// failure itself may help: a refusal keeps its status, so it offers none.
QCoro::Task<std::vector<PlatformRole>> tenantRoles(PlatformApiClient* client, QString tenantId)
{
    const QString failed = QStringLiteral("Failed to load roles");
    try {
        co_return co_await PlatformApi(*client).listTenantRoles(std::move(tenantId));
    } catch (const ApiError& error) {
        // Only the text is replaced; the code, the retryable flag and the status pass through, so
        // the view can still decide on a retry.
        throw ApiError(error.code(), failed, error.retryable(), error.statusCode());
    } catch (...) {
        // A failure of another kind has no status or flag to pass on, so it is given status 0 and
        // marked as retryable.
        throw ApiError(QString(), failed, true, 0);
    }
}

}  // namespace

// Widgets appear in the order they are added, so each message line is added right after its field.
// The lines come from addMessage, which is called only in here and is not stored.
UserFormFields::UserFormFields(PlatformApiClient& client, QString tenantId,
                               const std::optional<PlatformTenantUserDetail>& user, const AddMessage& addMessage,
                               QWidget* parent)
    : QWidget(parent), m_client(client), m_tenantId(std::move(tenantId))
{
    // The layout has to exist before the first addField(), which appends to layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const bool editing = user.has_value();
    m_username = addField(QStringLiteral("Username"), QStringLiteral("person"),
                          QStringLiteral("platform_user_username_field"), user ? user->username : QString());
    // Read-only still lets the name be selected and copied, and answer() still returns it.
    m_username->setReadOnly(editing);
    m_usernameMessage = addMessage(QStringLiteral("platform_user_username_message"));
    column->addWidget(m_usernameMessage);
    // When editing, both password pointers keep their null default, so code that uses them must
    // test m_password first.
    if (!editing) {
        auto* password = new LabelledField(QStringLiteral("Password"), QStringLiteral("lock"), this);
        password->setObscured(true);
        m_password = password->edit();
        m_password->setObjectName(QStringLiteral("platform_user_password_field"));
        column->addWidget(password);
        m_passwordMessage = addMessage(QStringLiteral("platform_user_password_message"));
        column->addWidget(m_passwordMessage);
    }
    m_displayName = addField(QStringLiteral("Display Name"), QStringLiteral("badge"),
                             QStringLiteral("platform_user_display_name_field"), user ? user->displayName : QString());
    m_displayNameMessage = addMessage(QStringLiteral("platform_user_display_name_message"));
    column->addWidget(m_displayNameMessage);
    m_phone = addField(QStringLiteral("Phone (optional)"), QStringLiteral("phone"),
                       QStringLiteral("platform_user_phone_field"), user ? user->phone.value_or(QString()) : QString());
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(QStringLiteral("Email (optional)"), QStringLiteral("email"),
                       QStringLiteral("platform_user_email_field"), user ? user->email.value_or(QString()) : QString());
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    column->addWidget(styledLabel(QStringLiteral("Roles"), 14, QFont::Bold, AppColors::mainText, this));
    m_roleChips = new RoleChipRow(QStringLiteral("platform_user_role_chip_"), RoleChipRow::Taps::select);
    // Selected before any roles are loaded; if the load fails, these ids are still what answer()
    // returns.
    if (user)
        m_roleChips->setSelected(user->roleIds);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("platform_user_roles_error");
    parts.content = m_roleChips;
    parts.running = LoadRunning::bar;
    parts.failureLook.centred = false;
    parts.failureMargins = QMargins();
    m_roles = new LoadView(this, parts, this);
    // A retry runs the same coroutine as the first load, so it too keeps the chips chosen so far.
    m_roles->onRetry([this] { return loadRoles(); });
    column->addWidget(m_roles);
    (editing ? m_displayName : m_username)->setFocus();
    // After the form's first frame.
    onFirstShow(this, [this] { QTimer::singleShot(0, this, [this] { detach(loadRoles()); }); });
}

// Returns the inner line edit, not the labelled field around it, because callers only read and set
// the text. The labelled field is a child of this form and goes with it.
QLineEdit* UserFormFields::addField(const QString& label, const QString& icon, const QString& key, const QString& text)
{
    auto* field = new LabelledField(label, icon, this);
    field->edit()->setObjectName(key);
    field->edit()->setText(text);
    layout()->addWidget(field);
    return field->edit();
}

void UserFormFields::refill(const NewTenantUser& kept)
{
    m_username->setText(kept.username);
    if (m_password) {
        m_password->setText(kept.password);
        // Called once the kept password is in place, so that the next typing replaces it and is
        // not added to its end.
        replaceOnFirstEdit(m_password);
    }
    m_displayName->setText(kept.displayName);
    m_phone->setText(kept.phone.value_or(QString()));
    m_email->setText(kept.email.value_or(QString()));
    m_roleChips->setSelected(kept.roleIds);
}

// tenantRoles() gets its own copy of the tenant id, which lives in that coroutine's frame while
// the request runs.
QCoro::Task<> UserFormFields::loadRoles()
{
    co_await m_roles->load(tenantRoles(&m_client, m_tenantId), [this](std::vector<PlatformRole> roles) {
        std::vector<ChipChoice> choices;
        for (const PlatformRole& role : roles)
            choices.push_back({role.id, role.name});
        // The row keeps only ids it shows; the chosen ones stay chosen whatever the tenant's roles.
        const QStringList chosen = m_roleChips->selected();
        m_roleChips->setChoices(std::move(choices));
        // With a and x chosen and roles a and b loaded, setting the choices would drop x; putting
        // the list back keeps both for answer().
        m_roleChips->setSelected(chosen);
    });
}

// The tests do not stop at the first error, so an empty adding form gets all three messages in one
// pass. Phone and e-mail are optional and are not tested.
void UserFormFields::check(const SetMessage& setMessage) const
{
    if (m_username->text().trimmed().isEmpty())
        setMessage(m_usernameMessage, QStringLiteral("Required"));
    // Counts the password as typed, spaces included, because answer() sends it untrimmed. The
    // length is in UTF-16 units, so an emoji can count as two. The message has its number written
    // out and must be changed together with the constant.
    if (m_password && m_password->text().size() < CreateTenantScreen::minimumPasswordLength)
        setMessage(m_passwordMessage, QStringLiteral("At least 8 characters"));
    if (m_displayName->text().trimmed().isEmpty())
        setMessage(m_displayNameMessage, QStringLiteral("Required"));
}

// The values fill UserFormResult by position, so their order must match its members. A missing
// password means editing, not a blank entry.
UserFormResult UserFormFields::answer() const
{
    return {m_username->text().trimmed(),
            m_password ? std::optional<QString>(m_password->text()) : std::nullopt,
            m_displayName->text().trimmed(),
            userTextOrNone(m_phone),
            userTextOrNone(m_email),
            m_roleChips->selected()};
}

}  // namespace trovel
