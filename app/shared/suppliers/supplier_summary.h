#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// One row of a supplier search.
struct SupplierSummary {
    QString id;
    QString supplierCode;  // made by the server
    QString name;
    std::optional<QString> phone;
    Decimal payable;  // what the shop owes; 0 when the server sends none

    // "gstin" must be text or null, though it is not kept.
    static SupplierSummary fromJson(const Json& object);

    bool operator==(const SupplierSummary&) const = default;
};

}  // namespace trovel
