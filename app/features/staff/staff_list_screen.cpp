/*
 * Shows the staff directory as a searched list and leads from it to an account's detail or to the
 * add form. The search text reaches fetchStaff() through m_list, which has makeRow() build a row
 * for a record; a tap on that row runs openStaff(). Returning from the detail and adding an
 * account both end in a reload of the same list. m_create is shared by addStaff() and the button
 * that starts it.
 */
#include "features/staff/staff_list_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/form_dialog.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/gradient_banner.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "features/staff/staff_api.h"
#include "features/staff/staff_detail_screen.h"
#include "features/staff/staff_look.h"
#include "features/staff/staff_row.h"

#include <QPointer>
#include <QVBoxLayout>

namespace trovel {

StaffListScreen::StaffListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_create(pendingStaffCreate(services.authSession().pendingWrites()))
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
    // The list is given m_field, so the search field has to be created before it.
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
    // Ties the button to the same pending create that addStaff() writes through, so it is disabled
    // while that create is being sent.
    disableWhileInFlight(m_add, m_create);

    // Focus given to the screen lands in the search field.
    setFocusProxy(m_field);
    // A constructor cannot await, so the first search is detached. It comes last, when the list
    // and the widgets around it are in place.
    detach(m_list->search());
}

// Awaiting here keeps the temporary StaffApi and the query alive until the answer is in; handing
// back the inner task from a plain function would destroy both first.
QCoro::Task<std::vector<StaffSummary>> StaffListScreen::fetchStaff(QString query)
{
    co_return co_await StaffApi(m_services.apiClient()).list(query);
}

QWidget* StaffListScreen::makeRow(const StaffSummary& staff, QWidget* parent)
{
    auto* row = new StaffRow(staff, parent);
    // The handler copies the id, as staff is only a reference and the tap comes long after this
    // call.
    connect(row, &StaffRow::tapped, this, [this, id = staff.id] { detach(openStaff(id)); });
    return row;
}

// Supplies askThenWrite() with its three parts: ask opens the form with the kept draft, if there
// is one, post sends the answer with the given key, and options sets the success text and the
// reload.
QCoro::Task<> StaffListScreen::addStaff()
{
    const auto ask = [this](std::optional<StaffFormResult> kept) {
        return askForm(new StaffFormDialog(this, m_services.apiClient(), std::move(kept)));
    };
    // Holds its own StaffApi and does not capture the screen.
    const auto post = [staff = StaffApi(m_services.apiClient())](const StaffFormResult& form, QString key) mutable {
        return staff.create(form.username, form.password, form.displayName, form.phone, form.email, form.roleIds,
                            std::move(key));
    };
    // Built from the submitted form, so a display name of "Ann Lee" gives "Ann Lee added to
    // staff".
    const auto options = [this](const StaffFormResult& form) {
        return WriteOptions<QString>{.done = form.displayName + QStringLiteral(" added to staff"),
                                     .reload = [this] { return m_list->reload(); }};
    };
    co_await askThenWrite(this, m_create, ask, post, options);
}

// The screen may be gone by the time the detail closes, so self is tested before m_list is used.
// The list reloads whether or not anything was changed there.
QCoro::Task<> StaffListScreen::openStaff(QString id)
{
    QPointer<StaffListScreen> self(this);
    co_await Navigator::pushOnRoot(new StaffDetailScreen(m_services, id));
    if (Navigator::stillOpen(self))
        co_await m_list->reload();
}

}  // namespace trovel
