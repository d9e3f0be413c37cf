#pragma once

#include "core/json/json.h"

#include <QString>

namespace trovel {

// An id and the label shown for it in drop-downs and chips (categories, brands, units of
// measure, tax profiles). Each option list builds its own label.
struct MasterDataOption {
    QString id;
    QString name;

    bool operator==(const MasterDataOption&) const = default;
};

}  // namespace trovel
