#pragma once

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// What staff type for a customer, as create and update send it. The server makes the code;
// the status and the credit limit of an existing customer change through requests of their own.
struct CustomerFields {
    QString name;
    std::optional<QString> localName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> gstin;
    QString customerType;

    // "name", then "local_name", "phone", "email", "gstin" (each only when given and not
    // blank), then "customer_type"; every value text.
    Json toJson() const;
};

}  // namespace trovel
