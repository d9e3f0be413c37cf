#pragma once

#include "features/pos/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

class ApiClient;

// The receiving location after the locations were (re)loaded: a single one is chosen by itself,
// and a chosen one no longer listed is dropped, so nothing goes into a location just closed.
std::optional<QString> locationAfterLoad(const std::vector<LocationInfo>& locations,
                                         const std::optional<QString>& selected);

// One load of the receiving locations: the list, the text a refusal shows, or the text of a
// list that could not be read, which a retry may read.
struct LocationLoad {
    std::optional<std::vector<LocationInfo>> locations;
    std::optional<QString> errorText;
    std::optional<QString> unreadText;
};

// Reads the locations; a refusal becomes "Failed to load locations: " and its message, an
// unreadable reply the same with what could not be read; any other failure is thrown on.
QCoro::Task<LocationLoad> loadReceivingLocations(ApiClient* api);

}  // namespace trovel
