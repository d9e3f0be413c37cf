#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// The cash session of the current day, open or closed, with the server's figures.
struct EodSession {
    Decimal openingCash;
    Decimal cashSales;
    Decimal cashRefunds;
    Decimal expectedCash;
    std::optional<Decimal> actualCash;
    std::optional<Decimal> variance;
    QString status;  // "OPEN" while the drawer is open, "CLOSED" after the close

    static constexpr char statusOpen[] = "OPEN";
    static constexpr char statusClosed[] = "CLOSED";

    bool isOpen() const { return status == QLatin1String(statusOpen); }
    bool isClosed() const { return status == QLatin1String(statusClosed); }

    // "session_id" must be text and "business_date" a date-time; neither is kept.
    static EodSession fromJson(const Json& object);
};

}  // namespace trovel
