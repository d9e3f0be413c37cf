#pragma once

#include "core/ui/load_view.h"
#include "shared/locations/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace trovel {

class ApiClient;

// The receiving location after the locations were (re)loaded: a single one is chosen by itself,
// and a chosen one no longer listed is dropped, so nothing goes into a location just closed.
std::optional<QString> locationAfterLoad(const std::vector<LocationInfo>& locations,
                                         const std::optional<QString>& selected);

// Loads the receiving locations through view, which shows them, a failure led by "Failed to load
// locations: "; apply takes the list.
QCoro::Task<> loadReceivingLocations(LoadView& view, ApiClient& api,
                                     std::function<void(std::vector<LocationInfo>)> apply);

}  // namespace trovel
