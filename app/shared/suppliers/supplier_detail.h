#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// One supplier as the detail screen and the edit form show it.
struct SupplierDetail {
    QString id;
    QString supplierCode;
    QString name;  // the legal name
    std::optional<QString> tradeName;
    std::optional<QString> phone;
    std::optional<QString> gstin;
    std::optional<QString> email;
    int paymentTermsDays = 0;     // 0 when the server sends none
    Decimal outstandingPayable;   // what the shop owes the supplier
    bool active = true;           // the status is exactly "ACTIVE", or absent

    static SupplierDetail fromJson(const Json& object);
};

}  // namespace trovel
