#include "features/pos/cart_locations.h"

#include "core/api/api_error.h"
#include "core/json/json_read.h"
#include "core/json/read_error.h"
#include "core/local/local_database.h"
#include "core/theme/app_colors.h"
#include "core/ui/navigator.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/styled_label.h"
#include "shared/sales/pos_api.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QString locationsCacheKey = QStringLiteral("locations");

bool isLocationsNetworkError(const ApiError& error) { return error.code() == QLatin1String("NETWORK_ERROR"); }

}  // namespace

CartLocations::CartLocations(ApiClient& api, LocalDatabase& database, QWidget* parent)
    : QWidget(parent), m_api(api), m_database(database)
{
    QLabel* label = styledLabel(QStringLiteral("Fulfillment Location"), 12, QFont::DemiBold, AppColors::secondaryText,
                                this);
    m_chooser = new DropDown(this);
    m_chooser->setObjectName(QStringLiteral("fulfillment_location_dropdown"));
    m_chooser->setPlaceholderText(QStringLiteral("Fulfillment Location"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(label);
    column->addWidget(m_chooser);
    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        const QString id = m_chooser->itemData(index).toString();
        if (id.isEmpty()) {
            showSelected();
            return;
        }
        m_selected = id;
        Q_EMIT changed();
    });
    setVisible(false);
}

void CartLocations::setEditable(bool editable) { m_chooser->setEnabled(editable); }

QCoro::Task<> CartLocations::load()
{
    QPointer<CartLocations> self(this);
    LocalDatabase& database = m_database;
    std::optional<ApiError> failure;
    try {
        std::vector<LocationInfo> locations = co_await PosApi(m_api).listLocations();
        Json cached = Json::array();
        for (const LocationInfo& location : locations)
            cached.push_back(location.toJson());
        co_await database.setCache(locationsCacheKey, fromStd(cached.dump()));
        if (!Navigator::stillOpen(self))
            co_return;
        apply(std::move(locations));
        co_return;
    } catch (const ApiError& error) {
        failure = error;
    }

    if (isLocationsNetworkError(*failure)) {
        const std::optional<QString> text = co_await database.getCache(locationsCacheKey);
        if (text) {
            const Json cached = Json::parse(toStd(*text), nullptr, /*allow_exceptions=*/false);
            if (!cached.is_array())
                throw ReadError("The cached location list is not a list");
            std::vector<LocationInfo> locations;
            for (const Json& item : cached)
                locations.push_back(LocationInfo::fromJson(asObject(item, "locations")));
            if (!Navigator::stillOpen(self))
                co_return;
            apply(std::move(locations));
            co_return;
        }
    }
    if (!Navigator::stillOpen(self))
        co_return;
    m_loadError = QStringLiteral("Failed to load locations: ") + failure->message();
    Q_EMIT loadFailed();
}

void CartLocations::apply(std::vector<LocationInfo> locations)
{
    m_locations = std::move(locations);
    if (m_locations.size() == 1)
        m_selected = m_locations.front().id;
    {
        const QSignalBlocker quiet(m_chooser);
        m_chooser->clear();
        for (const LocationInfo& location : m_locations)
            m_chooser->addItem(location.name, location.id);
    }
    showSelected();
    setVisible(m_locations.size() >= 2);
    Q_EMIT changed();
}

void CartLocations::showSelected()
{
    const int selected = m_selected ? m_chooser->findData(*m_selected) : -1;
    if (m_chooser->currentIndex() != selected) {
        const QSignalBlocker quiet(m_chooser);
        m_chooser->setCurrentIndex(selected);
    }
}

}  // namespace trovel
