#pragma once

#include "core/json/json.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/tender_input.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// {"product_id", "quantity"} with the quantity as plain decimal text, as quotes and sales send
// a cart line.
Json saleLineJson(const CartLine& line);
// One line object per cart line, in cart order.
Json saleLinesJson(const CartLines& lines);

// Everything a posted sale carries.
struct SaleRequest {
    QString locationId;
    CartLines lines;
    std::vector<TenderInput> tenders;
    std::optional<QString> customerId;  // none, or blank: a walk-in sale
    bool overrideCreditLimit = false;
    std::optional<QString> overrideReason;  // sent unchanged unless none or blank
    // The id the server recognises a repeat by; none makes a fresh one for the post. A caller
    // that may queue the sale after a failed post sets it, so the queued sale repeats that post.
    std::optional<QString> clientTransactionId;

    // The body: client_transaction_id, location_id, lines, tenders, then customer_id,
    // override_credit_limit (true) and override_reason, each only when set.
    Json toJson(const QString& transactionId) const;
};

}  // namespace trovel
