#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// One cash-in or cash-out of the day.
struct CashMovement {
    QString id;
    QString movementType;  // EXPENSE, PAYOUT, WITHDRAWAL, ADJUSTMENT or DEPOSIT
    QString direction;     // "IN" or "OUT"
    Decimal amount;
    std::optional<QString> reason;

    static constexpr char directionIn[] = "IN";
    static constexpr char directionOut[] = "OUT";

    // "created_at" must be a date-time; it is not kept.
    static CashMovement fromJson(const Json& object);
};

}  // namespace trovel
