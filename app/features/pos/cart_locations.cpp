/*
 * Gets the shop's locations and keeps the one the sale uses, either picked in the chooser or taken
 * over when the list has a single entry. load() hands fetch() to the load view; a list it brings
 * goes to apply(), which refills the chooser and emits changed(). shown() is the load view's
 * callback: it decides whether the widget is visible and reports a failure that is new or has
 * ended. The chooser mirrors m_selected, so a new list is followed by showSelected().
 */
#include "features/pos/cart_locations.h"

#include "core/api/api_error.h"
#include "core/json/json_read.h"
#include "core/json/read_error.h"
#include "core/local/local_database.h"
#include "core/theme/app_colors.h"
#include "core/ui/load_view.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/styled_label.h"
#include "shared/sales/pos_api.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace trovel {

namespace {

const QString locationsCacheKey = QStringLiteral("locations");

bool isLocationsNetworkError(const ApiError& error) { return error.code() == QLatin1String("NETWORK_ERROR"); }

std::vector<LocationInfo> cachedLocations(const QString& text)
{
    // Text that is not JSON parses to a discarded value here instead of throwing, so it fails the
    // same array check as valid JSON of another shape, such as {}.
    const Json cached = Json::parse(toStd(text), nullptr, /*allow_exceptions=*/false);
    if (!cached.is_array())
        throw ReadError("The cached location list is not a list");
    std::vector<LocationInfo> locations;
    for (const Json& item : cached)
        locations.push_back(LocationInfo::fromJson(asObject(item, "locations")));
    return locations;
}

}  // namespace

CartLocations::CartLocations(ApiClient& api, LocalDatabase& database, QWidget* parent)
    : QWidget(parent), m_api(api), m_database(database)
{
    auto* choice = new QWidget;
    QLabel* label = styledLabel(QStringLiteral("Fulfillment Location"), 12, QFont::DemiBold, AppColors::secondaryText,
                                choice);
    m_chooser = new DropDown(choice);
    m_chooser->setObjectName(QStringLiteral("fulfillment_location_dropdown"));
    m_chooser->setPlaceholderText(QStringLiteral("Fulfillment Location"));
    auto* choiceColumn = new QVBoxLayout(choice);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(4);
    choiceColumn->addWidget(label);
    choiceColumn->addWidget(m_chooser);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("fulfillment_location_error");
    parts.content = choice;
    parts.failureLook = inlineFailureLook();
    parts.failureMargins = QMargins();
    m_view = new LoadView(this, parts, this);
    // A spinner, not an empty chooser, while a retry runs.
    m_view->setHasContent([this] { return !m_locations.empty(); });
    m_view->leadFailuresWith(QStringLiteral("Failed to load locations: "));
    m_view->onRetry([this] { return load(); });
    m_view->onShown([this] { shown(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);

    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        // An entry with an empty id is no choice: the chooser goes back to m_selected and
        // changed() is not emitted.
        const QString id = m_chooser->itemData(index).toString();
        if (id.isEmpty()) {
            showSelected();
            return;
        }
        m_selected = id;
        Q_EMIT changed();
    });
    // Hidden from the start, since there is neither a choice nor a failure yet; shown() decides
    // from then on.
    setVisible(false);
}

const std::optional<QString>& CartLocations::loadError() const { return m_view->errorText(); }

void CartLocations::setEditable(bool editable) { m_chooser->setEnabled(editable); }

QCoro::Task<> CartLocations::load()
{
    co_await m_view->load(fetch(), [this](std::vector<LocationInfo> locations) { apply(std::move(locations)); });
}

QCoro::Task<std::vector<LocationInfo>> CartLocations::fetch()
{
    LocalDatabase& database = m_database;
    const StoreTenant asking = database.currentTenant();
    std::optional<ApiError> unreachable;
    try {
        std::vector<LocationInfo> locations = co_await PosApi(m_api).listLocations();
        // A reply that comes back after another shop signed in is not that shop's to cache.
        if (database.currentTenant() != asking)
            co_return locations;
        Json cached = Json::array();
        for (const LocationInfo& location : locations)
            cached.push_back(location.toJson());
        co_await database.setCache(locationsCacheKey, fromStd(cached.dump()));
        co_return locations;
    } catch (const ApiError& error) {
        if (!isLocationsNetworkError(error))
            throw;
        // The error is kept for later because C++ does not allow co_await inside a handler, and
        // the cache read below needs one.
        unreachable = error;
    }
    const std::optional<QString> text = co_await database.getCache(locationsCacheKey);
    // With no cached list either, the caller gets the network error that led here.
    if (!text)
        throw *unreachable;
    co_return cachedLocations(*text);
}

void CartLocations::apply(std::vector<LocationInfo> locations)
{
    m_locations = std::move(locations);
    // A list of one leaves nothing to ask: its id is selected, although the chooser stays hidden
    // below two entries.
    if (m_locations.size() == 1)
        m_selected = m_locations.front().id;
    {
        // Refilling can move the chooser's current index by itself, so signals are blocked and
        // showSelected() sets the index from m_selected afterwards.
        const QSignalBlocker quiet(m_chooser);
        m_chooser->clear();
        for (const LocationInfo& location : m_locations)
            m_chooser->addItem(location.name, location.id);
    }
    showSelected();
    Q_EMIT changed();
}

void CartLocations::shown()
{
    const std::optional<QString>& failure = m_view->errorText();
    // Once set it stays set, so a first load runs hidden while a retry after a failure keeps the
    // widget in view.
    m_failedBefore = m_failedBefore || failure;
    // The chooser only for a choice; a failure, and the retry after one, stand in its place.
    setVisible(m_locations.size() >= 2 || failure || (m_failedBefore && m_view->isLoading()));
    if (failure == m_shownFailure)
        return;
    // The new failure is stored before the signal goes out, so a call made from a listener finds
    // nothing changed and does not emit again.
    const std::optional<QString> before = std::exchange(m_shownFailure, failure);
    Q_EMIT failureChanged(before);
}

void CartLocations::showSelected()
{
    // Without a selection, or with an id not in the list, the index is -1, which makes QComboBox
    // show its placeholder.
    const int selected = m_selected ? m_chooser->findData(*m_selected) : -1;
    if (m_chooser->currentIndex() != selected) {
        const QSignalBlocker quiet(m_chooser);
        m_chooser->setCurrentIndex(selected);
    }
}

}  // namespace trovel
