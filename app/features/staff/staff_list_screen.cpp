#include "features/staff/staff_list_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/gradient_banner.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "features/staff/staff_api.h"
#include "features/staff/staff_detail_screen.h"
#include "features/staff/staff_look.h"
#include "features/staff/staff_row.h"
#include "root/app_services.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

StaffListScreen::StaffListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_search(this, [this] { applyState(); })
    , m_create(services.authSession().pendingWrites().entry<StaffFormResult>(QStringLiteral("staff create")))
    , m_delay(new QTimer(this))
{
    AppTheme::fillBackground(this);

    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    m_field = new SearchField(QStringLiteral("staff_search_field"), QStringLiteral("Search by username or name"), this);
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_delay->start(); });

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("staff");
    look.accent = staffBannerFrom;
    look.track = AppColors::secondaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 96);
    look.emptyIcon = QStringLiteral("group_off");
    look.emptyText = QStringLiteral("No staff found");
    m_results = new SearchResultsPanel(look, this);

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
    layout->addWidget(m_results, 1);

    m_add = new FloatingActionButton(QStringLiteral("person_add"), QStringLiteral("Add Staff"), this);
    m_add->setObjectName(QStringLiteral("add_staff_fab"));
    connect(m_add, &QPushButton::clicked, this, [this] { detach(addStaff()); });
    disableWhileInFlight(m_add, m_create);

    applyState();
    setFocusProxy(m_field);
    detach(search(QString()));
}

QCoro::Task<> StaffListScreen::search(QString query)
{
    const quint64 request = m_search.begin();
    co_await m_search.settle(request, StaffApi(m_services.apiClient()).list(query),
                             [this](std::vector<StaffSummary> found) {
                                 m_staff = std::move(found);
                                 rebuildRows();
                             });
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
    try {
        co_await StaffApi(m_services.apiClient())
            .create(form->username, form->password, form->displayName, form->phone, form->email, form->roleIds,
                    sending->key());
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    sending->succeeded();
    if (!Navigator::stillOpen(self))
        co_return;
    showMessageBar(form->displayName + QStringLiteral(" added to staff"));
    co_await search(m_field->text());
}

QCoro::Task<> StaffListScreen::openStaff(QString id)
{
    QPointer<StaffListScreen> self(this);
    co_await Navigator::pushOnRoot(new StaffDetailScreen(m_services, id));
    if (Navigator::stillOpen(self))
        co_await search(m_field->text());
}

void StaffListScreen::applyState()
{
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_staff.empty());
}

void StaffListScreen::rebuildRows()
{
    showRowsFor(m_results, m_staff, [this](const StaffSummary& staff, QWidget* parent) {
        auto* row = new StaffRow(staff, parent);
        connect(row, &StaffRow::tapped, this, [this, id = staff.id] { detach(openStaff(id)); });
        return row;
    });
}

}  // namespace trovel
