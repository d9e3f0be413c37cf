#include "features/procurement/receiving_location.h"

#include <algorithm>

namespace trovel {

std::optional<QString> locationAfterLoad(const std::vector<LocationInfo>& locations,
                                         const std::optional<QString>& selected)
{
    if (locations.size() == 1)
        return locations.front().id;
    const bool listed = selected && std::any_of(locations.begin(), locations.end(), [&](const LocationInfo& l) {
                            return l.id == *selected;
                        });
    return listed ? selected : std::nullopt;
}

}  // namespace trovel
