#pragma once

#include "core/json/json.h"

#include <QString>

namespace trovel {

// A stock location as administered; the pickers read the shorter LocationInfo.
struct LocationDetail {
    QString id;
    QString code;  // chosen at creation, never changed afterwards
    QString name;
    QString type;  // one of locationTypeCodes, or a code of the server's own
    bool active = true;

    // Every key is required.
    static LocationDetail fromJson(const Json& object);

    bool operator==(const LocationDetail&) const = default;
};

}  // namespace trovel
