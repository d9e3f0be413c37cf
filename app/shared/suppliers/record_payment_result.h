#pragma once

#include "core/json/json.h"

namespace trovel {

// The reply to a supplier payment.
struct RecordPaymentResult {
    bool duplicate = false;  // the server had already recorded this idempotency key

    // "payment_id" must be text, though it is not kept.
    static RecordPaymentResult fromJson(const Json& object);
};

}  // namespace trovel
