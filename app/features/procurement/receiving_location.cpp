/*
 * Fetches the places goods can be received into and settles which one stays chosen. A load that
 * returns has filled one of the three LocationLoad members, and locationAfterLoad then takes the
 * new list with the earlier choice.
 */
#include "features/procurement/receiving_location.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "features/pos/pos_api.h"

#include <algorithm>

namespace trovel {

std::optional<QString> locationAfterLoad(const std::vector<LocationInfo>& locations,
                                         const std::optional<QString>& selected)
{
    // A lone location wins even over a different id in selected.
    if (locations.size() == 1)
        return locations.front().id;
    // An empty list ends here too and drops the choice. With A and B listed, a selected B is kept
    // and a selected C gives none.
    const bool listed = selected && std::any_of(locations.begin(), locations.end(), [&](const LocationInfo& l) {
                            return l.id == *selected;
                        });
    return listed ? selected : std::nullopt;
}

QCoro::Task<LocationLoad> loadReceivingLocations(ApiClient* api)
{
    LocationLoad load;
    try {
        load.locations = co_await PosApi(*api).listLocations();
    } catch (const ApiError& error) {
        load.errorText = QStringLiteral("Failed to load locations: ") + error.message();
    } catch (const ReadError& error) {
        load.unreadText = QStringLiteral("Failed to load locations: ") + QString::fromUtf8(error.what());
    }
    co_return load;
}

}  // namespace trovel
