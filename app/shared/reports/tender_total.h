#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

namespace trovel {

// The total taken by one payment method, as the sales summary and the dashboard overview give it.
struct TenderTotal {
    QString method;  // the method's code as the server gives it ("CASH", "UPI", "CREDIT", ...)
    Decimal total;

    static TenderTotal fromJson(const Json& object);
    bool operator==(const TenderTotal&) const = default;
};

}  // namespace trovel
