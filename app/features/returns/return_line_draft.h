#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "features/returns/invoice_for_return.h"

#include <QString>

#include <optional>
#include <vector>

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

    // The same line whatever the invoice's figures say now: a return booked under a lost reply
    // lowers what is eligible, and its repeat must still be known as one.
    bool operator==(const ReturnLineDraft& other) const
    {
        return line.id == other.line.id && quantity == other.quantity && conditionStatus == other.conditionStatus &&
               restockLocationId == other.restockLocationId;
    }
};

// A whole return as one press of "Post Return" asks for it; an unchanged repeat after a failure
// goes out under the same idempotency key.
struct ReturnDraft {
    std::vector<ReturnLineDraft> lines;
    QString invoiceId;
    QString reason;
    QString refundMethod;

    bool operator==(const ReturnDraft&) const = default;
};

}  // namespace trovel
