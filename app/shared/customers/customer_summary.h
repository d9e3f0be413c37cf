#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// One row of a customer search.
struct CustomerSummary {
    QString id;
    QString customerCode;  // made by the server, shown beside the name
    QString name;
    std::optional<QString> phone;
    Decimal balance;  // 0 when the server sends none

    // "customer_type" must be text, though it is not kept.
    static CustomerSummary fromJson(const Json& object);

    bool operator==(const CustomerSummary&) const = default;
};

}  // namespace trovel
