#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

namespace trovel {

// The server's reckoning of a closed day.
struct CloseSessionResult {
    Decimal expectedCash;
    Decimal actualCash;
    Decimal variance;

    // "session_id" must be text; it is not kept.
    static CloseSessionResult fromJson(const Json& object);
};

}  // namespace trovel
