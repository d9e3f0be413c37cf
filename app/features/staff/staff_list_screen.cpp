#include "features/staff/staff_list_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/kept_send.h"
#include "core/ui/navigator.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/gradient_banner.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "features/staff/staff_api.h"
#include "features/staff/staff_detail_screen.h"
#include "features/staff/staff_look.h"
#include "features/staff/staff_row.h"

#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace trovel {

StaffListScreen::StaffListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_create(services.authSession().pendingWrites().entry<StaffFormResult>(QStringLiteral("staff create")))
{
    AppTheme::fillBackground(this);

    m_field = new SearchField(QStringLiteral("staff_search_field"), QStringLiteral("Search by username or name"), this);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("staff");
    look.accent = staffBannerFrom;
    look.track = AppColors::secondaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 96);
    look.emptyIcon = QStringLiteral("group_off");
    look.emptyText = QStringLiteral("No staff found");
    m_list = new SearchedList<StaffSummary>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchStaff(std::move(query)); },
        [this](const StaffSummary& staff, QWidget* parent) { return makeRow(staff, parent); });

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 16, 16, 12);
    top->setSpacing(12);
    top->addWidget(gradientBanner(QStringLiteral("groups"), QStringLiteral("Staff & Role Directory"),
                                  QStringLiteral("Manage employee accounts, permissions & access status"),
                                  staffBannerFrom, staffBannerTo, this));
    top->addWidget(m_field);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Staff"), this));
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    m_add = new FloatingActionButton(QStringLiteral("person_add"), QStringLiteral("Add Staff"), this);
    m_add->setObjectName(QStringLiteral("add_staff_fab"));
    connect(m_add, &QPushButton::clicked, this, [this] { detach(addStaff()); });
    disableWhileInFlight(m_add, m_create);

    setFocusProxy(m_field);
    detach(m_list->search());
}

QCoro::Task<std::vector<StaffSummary>> StaffListScreen::fetchStaff(QString query)
{
    co_return co_await StaffApi(m_services.apiClient()).list(query);
}

QWidget* StaffListScreen::makeRow(const StaffSummary& staff, QWidget* parent)
{
    auto* row = new StaffRow(staff, parent);
    connect(row, &StaffRow::tapped, this, [this, id = staff.id] { detach(openStaff(id)); });
    return row;
}

QCoro::Task<> StaffListScreen::addStaff()
{
    QPointer<StaffListScreen> self(this);
    if (m_create.inFlight())
        co_return;
    const std::optional<StaffFormResult> form = co_await askForm(new StaffFormDialog(this, m_services.apiClient()));
    if (!form || !Navigator::stillOpen(self))
        co_return;
    std::optional<PendingSend> sending = m_create.send(*form);
    if (!sending)
        co_return;
    // What was typed goes with the dialog, so a later form is a new account under a new key.
    const auto forget = qScopeGuard([create = m_create]() mutable { create.drop(); });
    QCoro::Task<QString> write = StaffApi(m_services.apiClient())
                                     .create(form->username, form->password, form->displayName, form->phone,
                                             form->email, form->roleIds, sending->key());
    QCoro::Task<std::optional<SentWrite<QString>>> kept = sendKept(this, std::move(*sending), std::move(write));
    const std::optional<SentWrite<QString>> sent = co_await std::move(kept);
    if (!sent)
        co_return;
    if (Navigator::stillOpen(self)) {
        const QString done = form->displayName + QStringLiteral(" added to staff");
        const Reload reload = [this] { return m_list->reload(); };
        co_await reportThenReload(done, reload);
    }
}

QCoro::Task<> StaffListScreen::openStaff(QString id)
{
    QPointer<StaffListScreen> self(this);
    co_await Navigator::pushOnRoot(new StaffDetailScreen(m_services, id));
    if (Navigator::stillOpen(self))
        co_await m_list->reload();
}

}  // namespace trovel
