/*
 * Shows one tenant's users and runs the writes on them: adding, editing, switching the status and
 * resetting the password. The add button and the row signals start coroutines through detach();
 * each asks in a dialog, then sends through askThenWrite() or runWrite(), with a reload of m_list
 * as the usual last step. The tab can be closed while a row action waits, so those coroutines hold
 * a QPointer to it and ask Navigator::stillOpen() before they use it again.
 */
#include "features/platform/tenant_users_tab.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/form_dialog.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/floating_action_button.h"
#include "features/platform/console_list_tab.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/tenant_user_row.h"
#include "features/platform/user_form_dialog.h"

#include <QPointer>

#include <exception>

namespace trovel {

// m_tenantId is declared before m_create in the class, so it already holds the moved id when the
// pending entry is looked up. Swapping the two members would pass a string that is not constructed
// yet. The entry belongs to the client's pending writes and is looked up by tenant id, so one
// tenant's draft is not offered for another.
TenantUsersTab::TenantUsersTab(AppServices& services, QString tenantId, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_tenantId(std::move(tenantId))
    , m_create(services.platformApiClient().pendingWrites().entry<NewTenantUser>(QStringLiteral("tenant user create"),
                                                                                 m_tenantId))
{
    const ConsoleListTexts texts{"tenant_users_tab", "platform_user", "Search by username or name", "badge",
                                 "No users found", "person_add", "Add User", "platform_add_user_fab"};
    const TenantListParts<PlatformTenantUser> parts = addTenantList(
        this, services.platformApiClient(), m_tenantId, &PlatformApi::listTenantUsers, texts, searchDelayMs,
        [this](const PlatformTenantUser& user, QWidget* parent) { return makeRow(user, parent); });
    // Set before the search below starts, and before a caller can reach isLoading() or users(),
    // which use the pointer unchecked.
    m_list = parts.list;
    connect(parts.action, &QPushButton::clicked, this, [this] { detach(addUser()); });
    disableWhileInFlight(parts.action, m_create);
    detach(m_list->search());
}

QCoro::Task<> TenantUsersTab::refresh()
{
    co_await m_list->reload();
}

// The row's signals carry no user, so each handler captures its own copy of the record. The
// coroutines take that copy by value as well: a reload may remove the row and its handlers while a
// dialog or request is still waiting.
QWidget* TenantUsersTab::makeRow(const PlatformTenantUser& user, QWidget* parent)
{
    auto* row = new TenantUserRow(user, parent);
    connect(row, &TenantUserRow::editAsked, this, [this, user] { detach(editUser(user)); });
    connect(row, &TenantUserRow::statusAsked, this, [this, user] { detach(toggleStatus(user)); });
    connect(row, &TenantUserRow::resetPasswordAsked, this, [this, user] { detach(resetPassword(user)); });
    return row;
}

// Hands askThenWrite() three steps: ask opens the form with the kept draft if there is one, post
// sends the answer under the given key, and options builds the message and reload from the user
// sent. The lambdas are locals of this coroutine, so they live until the awaited write ends.
QCoro::Task<> TenantUsersTab::addUser()
{
    const auto ask = [this](std::optional<NewTenantUser> kept) {
        return askForm(new NewUserDialog(this, m_services.platformApiClient(), m_tenantId, std::move(kept)));
    };
    const auto post = [this](NewTenantUser user, QString key) { return postUser(std::move(user), std::move(key)); };
    const auto options = [this](const NewTenantUser& user) {
        WriteOptions<QString> added;
        added.done = user.displayName + QStringLiteral(" added");
        added.reload = [this] { return m_list->reload(); };
        return added;
    };
    co_await askThenWrite(this, m_create, ask, post, options);
}

// Takes the user and key by value so that both stay in the coroutine's frame until the reply. The
// key comes from the caller and is not made here, which lets a kept draft go out again under the
// key it had.
QCoro::Task<QString> TenantUsersTab::postUser(NewTenantUser user, QString key)
{
    co_return co_await PlatformApi(m_services.platformApiClient()).createTenantUser(m_tenantId, user, key);
}

// Fetches the detail first, because the edit form is built from a PlatformTenantUserDetail and not
// from the list's record. If that fetch throws an ApiError, its message is shown, provided the tab
// is open, and no form appears.
QCoro::Task<> TenantUsersTab::editUser(PlatformTenantUser user)
{
    QPointer<TenantUsersTab> self(this);
    PlatformApiClient& client = m_services.platformApiClient();
    std::optional<PlatformTenantUserDetail> detail;
    try {
        detail = co_await PlatformApi(client).getTenantUser(m_tenantId, user.id);
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    if (!Navigator::stillOpen(self))
        co_return;
    auto* dialog = new EditUserDialog(this, client, m_tenantId, *detail);
    const std::optional<UserFormResult> form = co_await askForm(dialog);
    // No answer from the form means nothing is sent. The tab is tested again since it may have
    // closed while the form was up.
    if (!form || !Navigator::stillOpen(self))
        co_return;
    WriteOptions<void> options;
    options.done = QStringLiteral("User updated");
    options.reload = [this] { return m_list->reload(); };
    co_await runWrite(this, saveUser(user.id, *form), std::move(options));
}

QCoro::Task<> TenantUsersTab::saveUser(QString userId, UserFormResult form)
{
    QPointer<TenantUsersTab> self(this);
    // The roles go out after the profile even when the tab has closed in between: a save is
    // never left half sent.
    const QString tenantId = m_tenantId;
    // Built before the first wait, as is the copy of the tenant id. Once a request has been
    // awaited the tab may be gone, and reading m_services or m_tenantId then would touch a
    // destroyed object.
    PlatformApi api(m_services.platformApiClient());
    const TenantUserUpdate update{form.displayName, form.phone, form.email};
    // If this throws, the coroutine ends here and the roles are not sent.
    co_await api.updateTenantUser(tenantId, userId, update);
    // Sent even when the roles did not change. A failure here leaves the profile change in place,
    // so the list shows it before the failure is reported.
    std::exception_ptr rolesFailure;
    // A catch block cannot contain co_await, so the exception is stored and the reload is awaited
    // after the block.
    try {
        co_await api.setTenantUserRoles(tenantId, userId, form.roleIds);
    } catch (...) {
        rolesFailure = std::current_exception();
    }
    if (!rolesFailure)
        co_return;
    if (Navigator::stillOpen(self))
        co_await m_list->reload();
    // Rethrown even when the tab has closed, so that the awaiting write sees a failure and not a
    // success.
    std::rethrow_exception(rolesFailure);
}

QCoro::Task<> TenantUsersTab::toggleStatus(PlatformTenantUser user)
{
    QPointer<TenantUsersTab> self(this);
    // The comparison is exact, so every status other than "ACTIVE", even "active", leads to the
    // activation question.
    const bool activate = user.status != QLatin1String("ACTIVE");
    bool yes = false;
    if (activate)
        yes = co_await confirm(this, QStringLiteral("Activate User?"),
                               user.displayName + QStringLiteral(" will be able to log in again."),
                               QStringLiteral("Activate"), AppColors::success, QStringLiteral("Cancel"),
                               QStringLiteral("platform_user_status_confirm"), QStringLiteral("check"));
    else
        yes = co_await confirm(this, QStringLiteral("Deactivate User?"),
                               user.displayName +
                                   QStringLiteral(" will be signed out and unable to log in until reactivated."),
                               QStringLiteral("Deactivate"), AppColors::error, QStringLiteral("Cancel"),
                               QStringLiteral("platform_user_status_confirm"), QStringLiteral("block"));
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    PlatformApi api(m_services.platformApiClient());
    WriteOptions<void> options;
    options.done = activate ? QStringLiteral("User activated") : QStringLiteral("User deactivated");
    options.reload = [this] { return m_list->reload(); };
    // A new id is made for each confirmed change, so repeating the action later does not reuse the
    // earlier one.
    co_await runWrite(this, api.setTenantUserStatus(m_tenantId, user.id, activate, newUuidV4()), std::move(options));
}

// A confirmed reset ends in one of three ways: a write that was not taken stops, a reply holding
// the password opens the dialog that shows it, and a taken write without a reply reloads the list.
// No reload is set in the options, so the last case has to do it itself.
QCoro::Task<> TenantUsersTab::resetPassword(PlatformTenantUser user)
{
    QPointer<TenantUsersTab> self(this);
    const bool yes = co_await confirm(
        this, QStringLiteral("Reset Password?"),
        QStringLiteral("A brand-new password will be generated for ") + user.displayName +
            QStringLiteral(". Their current password stops working immediately."),
        QStringLiteral("Reset Password"), AppColors::pending, QStringLiteral("Cancel"),
        QStringLiteral("platform_reset_password_confirm"));
    if (!yes || !Navigator::stillOpen(self))
        co_return;
    PlatformApi api(m_services.platformApiClient());
    WriteOptions<QString> options;
    // Reset, but the new password cannot be shown: only another reset gives one.
    options.reportFor = [](const QString* password) {
        return password ? QString()
                        : QStringLiteral("Password reset, but the new password could not be read. Reset it again "
                                         "to get one.");
    };
    const SentWrite<QString> sent =
        co_await runWrite(this, api.resetTenantUserPassword(m_tenantId, user.id, newUuidV4()), std::move(options));
    if (!sent.taken() || !Navigator::stillOpen(self))
        co_return;
    if (sent.reply)
        co_await showDialog(new NewPasswordDialog(this, *sent.reply));
    else
        co_await m_list->reload();
}

}  // namespace trovel
