#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

namespace trovel {

// The server's answer to a posted return.
struct PostReturnResult {
    QString returnNumber;
    Decimal totalRefund;

    // "return_id" must be there as text; it is not kept.
    static PostReturnResult fromJson(const Json& object);
};

}  // namespace trovel
