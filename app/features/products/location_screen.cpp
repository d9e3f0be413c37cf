/*
 * Shows the stock locations and keeps the list in step with the server. The constructor lays out
 * the widgets and starts load(), which stores the reply in m_locations and has m_rows show it. A
 * row's signals start openForm() or toggleActive(); a saved form leads back to load(), and a
 * toggle passes load() on as its reload step. These coroutines run detached from the signal
 * handlers, so they carry their own copy of the location they act on.
 */
#include "features/products/location_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "features/products/location_admin_api.h"
#include "features/products/location_row.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The stretches above and below push the two lines to the vertical middle of the page.
QWidget* locationEmptyHint(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("location_empty"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    for (const QString& line : {QStringLiteral("No locations yet."),
                                QStringLiteral("Add at least one — a shop counter or godown — before you can receive "
                                               "stock via GRN.")}) {
        QLabel* label = styledLabel(line, 14, QFont::Normal, AppColors::secondaryText, page);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return page;
}

}  // namespace

LocationScreen::LocationScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_create(pendingLocationCreate(services.authSession().pendingWrites()))
{
    AppTheme::fillBackground(this);

    const ScrollingColumn list = makeScrollingColumn(this, QMargins(16, 16, 16, 96), 10);
    list.area->setObjectName(QStringLiteral("location_list"));
    m_rowsHolder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<LocationDetail>(list.rows);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("location_error");
    parts.content = list.area;
    parts.empty = locationEmptyHint(this);
    m_view = new LoadView(this, parts, this);
    // Content is judged by m_locations, which load() fills before it shows the rows.
    m_view->setHasContent([this] { return !m_locations.empty(); });
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Locations & Warehouses"), this));
    layout->addWidget(m_view, 1);

    auto* add = FloatingActionButton::iconOnly(QStringLiteral("add"), QStringLiteral("Add Location"), this);
    add->setObjectName(QStringLiteral("location_add_fab"));
    connect(add, &QPushButton::clicked, this, [this] { detach(openForm(std::nullopt)); });
    // The button watches the same m_create that openForm() hands to the form of a new location.
    disableWhileInFlight(add, m_create);

    detach(load());
}

bool LocationScreen::isLoading() const
{
    return m_view->isLoading();
}

QCoro::Task<> LocationScreen::load()
{
    co_await m_view->load(LocationAdminApi(m_services.apiClient()).listAll(), [this](std::vector<LocationDetail> found) {
        // The vector is stored first and the rows are then built from it. Each handler captures
        // its own copy of the location, because the next load replaces m_locations.
        m_locations = std::move(found);
        m_rows.show(m_locations, [this](const LocationDetail& location) {
            auto* row = new LocationRow(location, m_rowsHolder);
            connect(row, &LocationRow::editRequested, this, [this, location] { detach(openForm(location)); });
            connect(row, &LocationRow::switchToggled, this, [this, location] { detach(toggleActive(location)); });
            return row;
        });
    });
}

QCoro::Task<> LocationScreen::openForm(std::optional<LocationDetail> existing)
{
    QPointer<LocationScreen> self(this);
    // An edit has a pending write of its own, found by the location's id; a new location uses
    // m_create. The id has to be read here, before existing is moved into the form.
    PendingWrite<LocationDraft> write =
        existing ? pendingLocationUpdate(m_services.authSession().pendingWrites(), existing->id) : m_create;
    const bool saved = co_await openLocationForm(this, m_services.apiClient(), std::move(existing), std::move(write));
    // The screen may have been closed while the form was open, so self is tested before load()
    // touches any member.
    if (saved && Navigator::stillOpen(self))
        co_await load();
}

QCoro::Task<> LocationScreen::toggleActive(LocationDetail location)
{
    // The new state is the opposite of the one in the row's copy: a location loaded as active
    // sends false.
    co_await runWrite(this, LocationAdminApi(m_services.apiClient()).setActive(location.id, !location.active),
                      {.reload = [this] { return load(); }});
}

}  // namespace trovel
