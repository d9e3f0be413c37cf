#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

namespace trovel {

// One payment of a sale.
struct TenderInput {
    static constexpr auto cash = "CASH";
    static constexpr auto credit = "CREDIT";  // charged to the customer's account
    static constexpr auto upi = "UPI";
    static constexpr auto bank = "BANK";
    static constexpr auto other = "OTHER";

    QString method;
    Decimal amount;

    // {"method", "amount"} with the amount as two-decimal text.
    Json toJson() const;
    // A method that is text, not empty, and an amount of decimal text.
    static TenderInput fromJson(const Json& object);

    bool operator==(const TenderInput&) const = default;
};

}  // namespace trovel
