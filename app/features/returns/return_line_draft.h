#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "features/returns/invoice_for_return.h"

#include <QString>

#include <optional>

namespace trovel {

// One line to return: how much of an invoice line comes back, and in what condition.
struct ReturnLineDraft {
    InvoiceLineForReturn line;
    Decimal quantity;  // above zero
    QString conditionStatus;  // one of returnConditions
    std::optional<QString> restockLocationId;

    // {"original_line_id", "quantity" (plain), "condition_status", "restock_location_id"}; the
    // location only for goods that are not sellable.
    Json toJson() const;
};

}  // namespace trovel
