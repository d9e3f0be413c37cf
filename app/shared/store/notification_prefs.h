#pragma once

#include "core/json/json.h"

#include <optional>

namespace trovel {

// Which events push a notification to the shop's devices. Only a completed sale is off unless
// the shop turns it on.
struct NotificationPrefs {
    bool saleCompleted = false;
    bool creditSale = true;
    bool creditLimitBreach = true;
    bool lowStock = true;
    bool outOfStock = true;
    bool paymentOverdue = true;

    // Each key absent or null takes its default; anything but a boolean is a ReadError.
    static NotificationPrefs fromJson(const Json& object);
    Json toJson() const;

    // Every switch given takes its value; the others keep theirs.
    struct Changes {
        std::optional<bool> saleCompleted;
        std::optional<bool> creditSale;
        std::optional<bool> creditLimitBreach;
        std::optional<bool> lowStock;
        std::optional<bool> outOfStock;
        std::optional<bool> paymentOverdue;
    };
    NotificationPrefs copyWith(const Changes& changes) const;

    friend bool operator==(const NotificationPrefs&, const NotificationPrefs&) = default;
};

}  // namespace trovel
