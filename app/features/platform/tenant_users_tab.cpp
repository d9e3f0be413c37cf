#include "features/platform/tenant_users_tab.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/ids/uuid.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/search_field.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/tenant_user_row.h"
#include "features/platform/user_form_dialog.h"
#include "root/app_services.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

TenantUsersTab::TenantUsersTab(AppServices& services, QString tenantId, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_tenantId(std::move(tenantId))
    , m_search(this, [this] { applyState(); })
    , m_create(services.platformApiClient().pendingWrites().entry<NewTenantUser>(QStringLiteral("tenant user create"),
                                                                                 m_tenantId))
    , m_delay(new QTimer(this))
{
    setObjectName(QStringLiteral("tenant_users_tab"));
    AppTheme::fillBackground(this);
    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    m_field = new SearchField(QStringLiteral("platform_user_search_field"), QStringLiteral("Search by username or name"),
                              this);
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_delay->start(); });

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("platform_user");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 96);
    look.emptyIcon = QStringLiteral("badge");
    look.emptyText = QStringLiteral("No users found");
    m_results = new SearchResultsPanel(look, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 0, 16, 0);
    top->addWidget(m_field);
    layout->addLayout(top);
    layout->addWidget(m_results, 1);

    auto* add = new FloatingActionButton(QStringLiteral("person_add"), QStringLiteral("Add User"), this);
    add->setObjectName(QStringLiteral("platform_add_user_fab"));
    connect(add, &QPushButton::clicked, this, [this] { detach(addUser()); });
    disableWhileInFlight(add, m_create);

    applyState();
    setFocusProxy(m_field);
    detach(search(QString()));
}

QCoro::Task<> TenantUsersTab::search(QString query)
{
    const quint64 request = m_search.begin();
    co_await m_search.settle(request, PlatformApi(m_services.platformApiClient()).listTenantUsers(m_tenantId, query),
                             [this](ListWithTotal<PlatformTenantUser> found) {
                                 m_users = std::move(found.items);
                                 rebuildRows();
                             });
}

QCoro::Task<> TenantUsersTab::addUser()
{
    QPointer<TenantUsersTab> self(this);
    if (m_create.inFlight())
        co_return;
    PlatformApiClient& client = m_services.platformApiClient();
    auto* dialog = new UserFormDialog(this, client, m_tenantId, std::nullopt);
    const std::optional<UserFormResult> form = co_await askForm(dialog);
    if (!form || !Navigator::stillOpen(self))
        co_return;
    const NewTenantUser user{form->username, form->password.value_or(QString()), form->displayName,
                             form->phone,    form->email,                       form->roleIds};
    std::optional<PendingSend> sending = m_create.send(user);
    if (!sending)
        co_return;
    // One key for this dialog's answer: a later form is another user under another key.
    const auto forget = qScopeGuard([create = m_create]() mutable { create.drop(); });
    try {
        co_await PlatformApi(client).createTenantUser(m_tenantId, user, sending->key());
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    sending->succeeded();
    if (!Navigator::stillOpen(self))
        co_return;
    showMessageBar(form->displayName + QStringLiteral(" added"));
    co_await search(m_field->text());
}

QCoro::Task<> TenantUsersTab::editUser(PlatformTenantUser user)
{
    QPointer<TenantUsersTab> self(this);
    PlatformApiClient& client = m_services.platformApiClient();
    try {
        const PlatformTenantUserDetail detail = co_await PlatformApi(client).getTenantUser(m_tenantId, user.id);
        if (!Navigator::stillOpen(self))
            co_return;
        // Named before the awaits: a temporary held across co_await is destroyed twice by this compiler.
        auto* dialog = new UserFormDialog(this, client, m_tenantId, detail);
        const std::optional<UserFormResult> form = co_await askForm(dialog);
        if (!form || !Navigator::stillOpen(self))
            co_return;
        const TenantUserUpdate update{form->displayName, form->phone, form->email};
        co_await PlatformApi(client).updateTenantUser(m_tenantId, user.id, update);
        co_await PlatformApi(client).setTenantUserRoles(m_tenantId, user.id, form->roleIds);
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    if (!Navigator::stillOpen(self))
        co_return;
    co_await search(m_field->text());
    if (Navigator::stillOpen(self))
        showMessageBar(QStringLiteral("User updated"));
}

QCoro::Task<> TenantUsersTab::toggleStatus(PlatformTenantUser user)
{
    QPointer<TenantUsersTab> self(this);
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
    try {
        co_await PlatformApi(m_services.platformApiClient())
            .setTenantUserStatus(m_tenantId, user.id, activate, newUuidV4());
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    if (!Navigator::stillOpen(self))
        co_return;
    co_await search(m_field->text());
    if (Navigator::stillOpen(self))
        showMessageBar(activate ? QStringLiteral("User activated") : QStringLiteral("User deactivated"));
}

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
    QString password;
    try {
        password = co_await PlatformApi(m_services.platformApiClient())
                       .resetTenantUserPassword(m_tenantId, user.id, newUuidV4());
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    if (Navigator::stillOpen(self))
        co_await showDialog(new NewPasswordDialog(this, password));
}

void TenantUsersTab::applyState()
{
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_users.empty());
}

void TenantUsersTab::rebuildRows()
{
    showRowsFor(m_results, m_users, [this](const PlatformTenantUser& user, QWidget* parent) {
        auto* row = new TenantUserRow(user, parent);
        connect(row, &TenantUserRow::editAsked, this, [this, user] { detach(editUser(user)); });
        connect(row, &TenantUserRow::statusAsked, this, [this, user] { detach(toggleStatus(user)); });
        connect(row, &TenantUserRow::resetPasswordAsked, this, [this, user] { detach(resetPassword(user)); });
        return row;
    });
}

}  // namespace trovel
