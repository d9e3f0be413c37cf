#pragma once

#include "core/decimal.h"
#include "features/pos/sale_draft.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/sale_request.h"
#include "shared/sales/tender_input.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// A sale as the cashier charged it, taken from the cart and the panel at the press that posts or
// queues it. Its lines are copies, so it stays what was charged whatever the cart does later:
// the post, the outbox row and the estimate all speak of this sale.
struct ChargedSale {
    // Copies the lines as they are now.
    ChargedSale(QString locationId, const CartLines& lines);
    // A sale rung up while offline: cash without customer, priced when it syncs.
    static ChargedSale rungUpOffline(QString locationId, const CartLines& lines);

    QString locationId;
    CartLines lines;
    std::optional<QString> customerId;
    // One tender, or a split's rows in row order; none for a sale rung up offline.
    std::vector<TenderInput> tenders;
    bool split = false;
    bool overrideCreditLimit = false;
    std::optional<QString> overrideReason;

    SaleRequest request(QString clientTransactionId) const;
    SaleDraft draft() const;
    std::optional<Decimal> estimatedTotal() const { return estimatedTotalOf(lines); }

    // The outbox row of the sale queued under the id, as compact JSON text, keys in order:
    // "client_transaction_id", "location_id", "tender_method" (the single tender's, a split's
    // first row's, cash when there is none), "customer_id" (or null), "lines"; then "tenders"
    // for a split, and "override_credit_limit" and "override_reason" when the post carries them.
    // Each is read off the post's body, so a queued sale repeats exactly what was posted.
    QString outboxPayload(const QString& clientTransactionId) const;
};

}  // namespace trovel
