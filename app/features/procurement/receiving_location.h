#pragma once

#include "features/pos/location_info.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// The receiving location after the locations were (re)loaded: a single one is chosen by itself,
// and a chosen one no longer listed is dropped, so nothing goes into a location just closed.
std::optional<QString> locationAfterLoad(const std::vector<LocationInfo>& locations,
                                         const std::optional<QString>& selected);

}  // namespace trovel
