#pragma once

#include "core/json/json.h"

#include <QString>

namespace trovel {

// A stock location offered for selection.
struct LocationInfo {
    QString id;
    QString name;

    static LocationInfo fromJson(const Json& object);
    // {"id", "name"}, as the counter caches its list.
    Json toJson() const;
};

}  // namespace trovel
