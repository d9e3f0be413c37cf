#include "features/products/location_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/load_page.h"
#include "core/ui/navigator.h"
#include "core/widgets/error_box.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "features/products/location_admin_api.h"
#include "features/products/location_row.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

enum LocationPage { locationSpinnerPage, locationErrorPage, locationEmptyPage, locationListPage };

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
    , m_create(services.authSession().pendingWrites().entry<LocationForm::CreateDraft>(QStringLiteral("location create")))
{
    AppTheme::fillBackground(this);

    m_pages = new QStackedWidget(this);
    m_pages->insertWidget(locationSpinnerPage, new CentredSpinner(m_pages));
    auto* errorPlace = new QWidget(m_pages);
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, errorPlace);
    m_error->setObjectName(QStringLiteral("location_error"));
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(load()); });
    auto* errorLayout = new QVBoxLayout(errorPlace);
    errorLayout->addStretch(1);
    errorLayout->addWidget(m_error, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_pages->insertWidget(locationErrorPage, errorPlace);
    m_pages->insertWidget(locationEmptyPage, locationEmptyHint(m_pages));
    const ScrollingColumn list = makeScrollingColumn(m_pages, QMargins(16, 16, 16, 96), 10);
    list.area->setObjectName(QStringLiteral("location_list"));
    m_rowsHolder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<LocationDetail>(list.rows);
    m_pages->insertWidget(locationListPage, list.area);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Locations & Warehouses"), this));
    layout->addWidget(m_pages, 1);

    auto* add = FloatingActionButton::iconOnly(QStringLiteral("add"), QStringLiteral("Add Location"), this);
    add->setObjectName(QStringLiteral("location_add_fab"));
    connect(add, &QPushButton::clicked, this, [this] { detach(openForm(std::nullopt)); });
    disableWhileInFlight(add, m_create);

    applyState();
    detach(load());
}

QCoro::Task<> LocationScreen::load()
{
    co_await m_load.load(LocationAdminApi(m_services.apiClient()).listAll(), [this](std::vector<LocationDetail> found) {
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
    const bool saved = co_await openLocationForm(this, m_services.apiClient(), std::move(existing), m_create);
    if (saved && Navigator::stillOpen(self))
        co_await load();
}

QCoro::Task<> LocationScreen::toggleActive(LocationDetail location)
{
    LocationAdminApi locations(m_services.apiClient());
    co_await applyChange(this, locations.setActive(location.id, !location.active), [this] { return load(); });
}

void LocationScreen::applyState()
{
    showLoadPage(m_pages, {locationSpinnerPage, locationErrorPage, locationEmptyPage, locationListPage}, m_error, m_load,
                 !m_locations.empty());
}

}  // namespace trovel
