/*
 * Shows one staff account and runs the changes made to it. A load fetches the account and the
 * shop's roles into m_account, m_roleIds and m_roles, and rebuildProfile redraws the card, the
 * chips and the title bar from them. Writes do not touch these members: role, status and profile
 * changes are followed by another load, so the screen shows what the server stored. Until the
 * first load succeeds m_account is empty, which hides the actions and makes those three handlers
 * return at once. A password reset changes nothing shown, so it ends in a message without a
 * reload.
 */
#include "features/staff/staff_detail_screen.h"

#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/switch_active.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/kept_focus.h"
#include "core/ui/load_view.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/role_chip_row.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "features/staff/reset_password_dialog.h"
#include "features/staff/staff_api.h"
#include "features/staff/staff_edit_dialog.h"
#include "features/staff/staff_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The results of one load, gathered so that the screen takes over all of them or, when a request
// fails, none.
struct StaffAccount {
    StaffDetail detail;
    QStringList roleIds;
    std::vector<Role> roles;
};

// The API object is taken by value, so it lives in this coroutine's frame across both requests.
// They run in sequence: the roles are asked for only once the account has been read.
QCoro::Task<StaffAccount> fetchStaffAccount(StaffApi staff, QString userId)
{
    StaffAccount account;
    account.detail = co_await staff.getDetail(userId);
    // The screen shows the roles: an id that does not read fails the load here.
    account.roleIds = account.detail.roleIds();
    account.roles = co_await staff.listRoles();
    co_return account;
}

// The text is the server's status word as it came, while the colours follow isActive alone, so
// every status that is not active gets the error colours.
ChipLabel* statusPill(const StaffDetail& account, QWidget* parent)
{
    const QString text = QStringLiteral("Status: ") + account.status;
    auto* pill = account.isActive() ? new ChipLabel(text, AppColors::successLight, AppColors::success, {}, parent)
                                    : new ChipLabel(text, AppColors::errorContainer, AppColors::error, {}, parent);
    pill->setObjectName(QStringLiteral("staff_status_text"));
    pill->setAccessibleName(text);
    return pill;
}

QLabel* contactLine(const QString& text, const QString& key, QWidget* parent)
{
    QLabel* line = styledLabel(text, 13, QFont::Normal, AppColors::mainText, parent);
    line->setObjectName(key);
    return line;
}

}  // namespace

StaffDetailScreen::StaffDetailScreen(AppServices& services, QString userId, QWidget* parent)
    : QWidget(parent), m_services(services), m_userId(std::move(userId))
{
    AppTheme::fillBackground(this);

    m_titleBar = new ScreenTitleBar(QStringLiteral("Staff Details"), this);
    m_edit = m_titleBar->addAction(QStringLiteral("edit"), QStringLiteral("Edit Profile"), QStringLiteral("edit_staff_button"));
    m_reset = m_titleBar->addAction(QStringLiteral("key"), QStringLiteral("Reset Password"),
                                    QStringLiteral("reset_staff_password_button"));
    m_toggle = m_titleBar->addAction(QStringLiteral("block"), QStringLiteral("Deactivate"),
                                     QStringLiteral("toggle_staff_active_button"));
    connect(m_edit, &QToolButton::clicked, this, [this] { detach(editProfile()); });
    connect(m_reset, &QToolButton::clicked, this, [this] { detach(resetPassword()); });
    // Watches the pending entry that the dialog is also given, so the button is held even while a
    // reset from an already closed dialog is still running.
    disableWhileInFlight(m_reset, pendingPasswordReset(m_services.authSession().pendingWrites(), m_userId));
    connect(m_toggle, &QToolButton::clicked, this, [this] { detach(toggleActive()); });

    const ScrollingColumn column = makeScrollingColumn(this, QMargins(16, 16, 16, 24), 12);
    column.area->setObjectName(QStringLiteral("staff_detail_list"));
    // An empty layout that keeps the card's place above the roles heading, since rebuildProfile
    // deletes the card and adds a new one on each load.
    m_profilePlace = new QVBoxLayout;
    m_profilePlace->setContentsMargins(0, 0, 0, 0);
    column.rows->addLayout(m_profilePlace);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* shield = new QLabel(column.holder);
    shield->setPixmap(IconFont::icon(QStringLiteral("shield"), AppColors::primary, 20).pixmap(20, 20));
    heading->addWidget(shield);
    heading->addWidget(
        styledLabel(QStringLiteral("Assigned Roles & Permissions"), 16, QFont::Bold, AppColors::mainText, column.holder), 1);
    column.rows->addLayout(heading);
    auto* rolesCard = new CardFrame(column.holder);
    auto* rolesLayout = new QVBoxLayout(rolesCard);
    rolesLayout->setContentsMargins(16, 14, 16, 14);
    m_roleChips = new RoleChipRow(QStringLiteral("staff_detail_role_chip_"), RoleChipRow::Taps::report, rolesCard);
    connect(m_roleChips, &RoleChipRow::tapped, this,
            [this](const QString& id, bool select) { detach(switchRole(id, select)); });
    rolesLayout->addWidget(m_roleChips);
    column.rows->addWidget(rolesCard);
    column.rows->addStretch(1);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("staff_detail_error");
    parts.content = column.area;
    m_view = new LoadView(this, parts, this);
    // Lets the view tell a first load from a reload over an account that is already held.
    m_view->setHasContent([this] { return m_account.has_value(); });
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_view, 1);

    // Runs before any account is held, so the screen opens with the plain title and without the
    // three buttons.
    showActions();
    detach(load());
}

bool StaffDetailScreen::isLoading() const
{
    return m_view->isLoading();
}

QCoro::Task<> StaffDetailScreen::load()
{
    // All three members are set before rebuildProfile reads them, with no suspension between, so
    // no handler can see a new account beside old roles.
    co_await m_view->load(fetchStaffAccount(StaffApi(m_services.apiClient()), m_userId), [this](StaffAccount account) {
        m_account = std::move(account.detail);
        m_roleIds = std::move(account.roleIds);
        m_roles = std::move(account.roles);
        rebuildProfile();
    });
}

QCoro::Task<> StaffDetailScreen::switchRole(QString roleId, bool select)
{
    // One change at a time: the request sends the whole set worked out from m_roleIds, which is
    // refreshed only by the reload. A second tap before that would start from the old set and undo
    // the first. With [a] held, tapping b and then c would send [a, b] and then [a, c].
    if (!m_account || m_changingRoles)
        co_return;
    QPointer<StaffDetailScreen> self(this);
    // The chips go disabled and out of view while the change and its reload run: the focus
    // comes back to the chip pressed.
    const KeptFocus focus(m_roleChips);
    m_changingRoles = true;
    // Disabled only after the focus is noted above, because Qt moves the focus off a widget that
    // gets disabled.
    m_roleChips->setEnabled(false);
    // Runs on every way out, an exception included, so the chips cannot stay locked. The screen
    // may have been destroyed during the wait, hence the test of self before any member is
    // touched. The chips are enabled before the focus is restored, since a disabled widget cannot
    // take it.
    const auto settled = qScopeGuard([&] {
        if (self) {
            m_changingRoles = false;
            m_roleChips->setEnabled(true);
            focus.restore();
        }
    });
    // Copies the held ids in their order and drops repeats, then applies the tap. From [a, b, a],
    // selecting c gives [a, b, c] and deselecting a gives [b]. The start is m_roleIds, not the
    // chips, so a held role that is missing from m_roles is still sent and not lost.
    QStringList roleIds;
    for (const QString& id : std::as_const(m_roleIds)) {
        if (!roleIds.contains(id))
            roleIds.append(id);
    }
    if (select && !roleIds.contains(roleId))
        roleIds.append(roleId);
    if (!select)
        roleIds.removeAll(roleId);
    // The reload passed along brings the stored roles back into m_roleIds, the base of the next
    // switch.
    co_await runWrite(this, StaffApi(m_services.apiClient()).setRoles(m_userId, roleIds),
                      {.reload = [this] { return load(); }});
}

QCoro::Task<> StaffDetailScreen::toggleActive()
{
    if (!m_account)
        co_return;
    // The direction is fixed from the account as it is shown now, before the user is asked, so the
    // texts of the question and the state that is sent agree.
    const bool activate = !m_account->isActive();
    const QString name = m_account->displayName;
    const ActiveSwitchTexts texts =
        activate ? ActiveSwitchTexts{QStringLiteral("Reactivate Staff?"), name + QStringLiteral(" will be able to log in again."),
                                     QStringLiteral("Staff reactivated"), QStringLiteral("check_circle")}
                 : ActiveSwitchTexts{QStringLiteral("Deactivate Staff?"),
                                     name + QStringLiteral(" will be signed out and can never log in again until reactivated."),
                                     QStringLiteral("Staff deactivated"), QStringLiteral("block")};
    // One key per confirmed change, so a post the connection repeats changes the account once.
    auto postStatus = [this, staff = StaffApi(m_services.apiClient())](bool active) mutable {
        // The key is made when the post is called, not when the button is pressed, so a question
        // that is cancelled uses none.
        return staff.setActive(m_userId, active, newUuidV4());
    };
    co_await switchActive(this, activate, texts, QStringLiteral("staff_toggle_active_confirm"), postStatus,
                          [this] { return load(); });
}

// The dialog works on the loaded account and answers whether it was saved; a cancelled edit skips
// the reload.
QCoro::Task<> StaffDetailScreen::editProfile()
{
    if (!m_account)
        co_return;
    QPointer<StaffDetailScreen> self(this);
    const bool saved = co_await askStaffEdit(this, m_services.apiClient(), *m_account);
    // The screen can be closed while the dialog is awaited, so self is checked before load touches
    // any member.
    if (saved && Navigator::stillOpen(self))
        co_await load();
}

// Needs only the user id, so it does not test m_account as the other handlers do. The dialog gets
// the same pending entry that the constructor ties to the button.
QCoro::Task<> StaffDetailScreen::resetPassword()
{
    QPointer<StaffDetailScreen> self(this);
    const bool reset = co_await askResetPassword(this, m_services.apiClient(), m_userId,
                                                 pendingPasswordReset(m_services.authSession().pendingWrites(), m_userId));
    if (reset && Navigator::stillOpen(self))
        showMessageBar(QStringLiteral("Password reset — share the new password with the staff member"));
}

// Brings the title and the three buttons in line with m_account; called once from the constructor
// and again after each successful load.
void StaffDetailScreen::showActions()
{
    m_titleBar->setTitle(m_account ? m_account->displayName : QStringLiteral("Staff Details"));
    const bool held = m_account.has_value();
    m_edit->setVisible(held);
    m_reset->setVisible(held);
    m_toggle->setVisible(held);
    // Everything below reads m_account, so without an account the work has to stop here.
    if (!held)
        return;
    // The button shows what a press will do, not the present state: an active account gets the
    // block icon and "Deactivate".
    const bool active = m_account->isActive();
    const QString tip = active ? QStringLiteral("Deactivate") : QStringLiteral("Reactivate");
    m_toggle->setIcon(IconFont::icon(active ? QStringLiteral("block") : QStringLiteral("check_circle"), AppColors::mainText, 22));
    m_toggle->setToolTip(tip);
    m_toggle->setAccessibleName(tip);
}

// Needs m_account to be set, which holds because the only caller is the load callback that has
// just filled it.
void StaffDetailScreen::rebuildProfile()
{
    // Deleting the old card also takes it out of m_profilePlace and destroys its labels, so
    // reloads do not pile up cards.
    delete m_profile;
    // Made without a parent; adding it to m_profilePlace further down gives it to the widget that
    // layout belongs to. The labels inside are its children and go with it.
    m_profile = new CardFrame;
    m_profile->setObjectName(QStringLiteral("staff_profile_card"));
    const StaffDetail& account = *m_account;

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    QLabel* name = styledLabel(account.displayName, 18, QFont::Bold, AppColors::mainText, m_profile);
    name->setObjectName(QStringLiteral("staff_detail_name"));
    names->addWidget(name);
    names->addWidget(styledLabel(QStringLiteral("@") + account.username, 13, QFont::Normal, AppColors::secondaryText, m_profile));
    names->addWidget(statusPill(account, m_profile), 0, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(staffBadge(account.displayName, 56, m_profile), 0, Qt::AlignTop);
    top->addLayout(names, 1);

    auto* divider = new QFrame(m_profile);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::border.name()));

    auto* layout = new QVBoxLayout(m_profile);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(divider);
    // Phone, e-mail and last login are optional; a missing one leaves out its whole line, not just
    // the value.
    if (account.phone)
        layout->addWidget(contactLine(QStringLiteral("Phone: ") + *account.phone, QStringLiteral("staff_detail_phone"), m_profile));
    if (account.email)
        layout->addWidget(contactLine(QStringLiteral("Email: ") + *account.email, QStringLiteral("staff_detail_email"), m_profile));
    if (account.lastLogin)
        layout->addWidget(contactLine(QStringLiteral("Last login: ") + formatDateTime(*account.lastLogin),
                                      QStringLiteral("staff_detail_last_login"), m_profile));
    m_profilePlace->addWidget(m_profile);

    // Every role of the shop becomes a chip, and m_roleIds then marks those the account holds. The
    // choices go in first, so that the selection applies to the new chips.
    std::vector<ChipChoice> choices;
    for (const Role& role : m_roles)
        choices.push_back({role.id, role.name});
    m_roleChips->setChoices(std::move(choices));
    m_roleChips->setSelected(m_roleIds);
    // Last, so the title and the toggle follow a changed name or status as well.
    showActions();
}

}  // namespace trovel
