#pragma once

#include "core/decimal.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace trovel {

// What a charge is made of, to tell a repeat of the same charge from a changed one: the
// location, each line's product and quantity, the customer and the tenders. A single tender
// counts by its method (the server prices it from the lines); split tenders count with their
// amounts. The credit override is left out: the same cart charged again after an override post
// whose reply was lost must repeat that post, not book the sale a second time.
struct SaleDraft {
    QString locationId;
    std::vector<std::pair<QString, Decimal>> lines;  // product id, quantity
    std::optional<QString> customerId;
    std::vector<std::pair<QString, std::optional<Decimal>>> tenders;  // method, amount of a split row

    bool operator==(const SaleDraft&) const = default;
};

}  // namespace trovel
