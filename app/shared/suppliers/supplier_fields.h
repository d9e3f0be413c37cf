#pragma once

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// What staff type for a supplier, as create and update send it. The server makes the code and
// it is never sent; the status changes through a request of its own.
struct SupplierFields {
    QString name;  // the legal name
    std::optional<QString> tradeName;
    std::optional<QString> gstin;
    std::optional<QString> phone;
    std::optional<QString> email;
    int paymentTermsDays = 0;

    bool operator==(const SupplierFields&) const = default;

    // "name", then "trade_name", "gstin", "phone", "email" (each only when given and not
    // empty), then "payment_terms_days" as a JSON integer.
    Json toJson() const;
};

}  // namespace trovel
