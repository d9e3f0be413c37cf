/*
 * Settles which receiving location stays chosen after a load and runs that load through the
 * screen's view.
 */
#include "shared/documents/receiving_location.h"

#include "core/api/api_client.h"
#include "shared/sales/pos_api.h"

#include <algorithm>

namespace trovel {

std::optional<QString> locationAfterLoad(const std::vector<LocationInfo>& locations,
                                         const std::optional<QString>& selected)
{
    // A single location wins even over a different earlier choice.
    if (locations.size() == 1)
        return locations.front().id;
    // The test of selected comes first, so an empty one is not dereferenced.
    const bool listed = selected && std::any_of(locations.begin(), locations.end(), [&](const LocationInfo& l) {
                            return l.id == *selected;
                        });
    return listed ? selected : std::nullopt;
}

QCoro::Task<> loadReceivingLocations(LoadView& view, ApiClient& api,
                                     std::function<void(std::vector<LocationInfo>)> apply)
{
    // Held in the coroutine's frame; api and view are references and must outlive the task.
    PosApi pos(api);
    view.leadFailuresWith(QStringLiteral("Failed to load locations: "));
    co_await view.load(pos.listLocations(), std::move(apply));
}

}  // namespace trovel
