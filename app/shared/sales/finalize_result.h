#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

namespace trovel {

// The server's answer to a posted sale; a repeat of an earlier post reads the same way.
struct FinalizeResult {
    QString invoiceId;
    QString invoiceNumber;  // as printed on the invoice
    Decimal grandTotal;

    // "duplicate" must be true, false, null or absent; it is not kept.
    static FinalizeResult fromJson(const Json& object);
};

}  // namespace trovel
