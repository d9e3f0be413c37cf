#pragma once

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// A category or a brand as administered: both carry the same four fields.
struct MasterDataDetail {
    QString id;
    QString name;
    std::optional<QString> localName;  // none when the server sends none or ""
    bool active = true;

    static MasterDataDetail fromJson(const Json& object);
    bool operator==(const MasterDataDetail&) const = default;
};

using CategoryDetail = MasterDataDetail;
using BrandDetail = MasterDataDetail;

}  // namespace trovel
