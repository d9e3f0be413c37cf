#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/tender_input.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// One line of a sale: the product and its quantity.
struct SaleLine {
    QString productId;
    Decimal quantity;

    // {"product_id", "quantity"} with the quantity as plain decimal text, as quotes and sales send
    // a line.
    Json toJson() const;
    static SaleLine fromJson(const Json& object);

    bool operator==(const SaleLine&) const = default;
};

// The cart's lines as they are now, in cart order.
std::vector<SaleLine> saleLinesOf(const CartLines& lines);
Json saleLinesJson(const std::vector<SaleLine>& lines);

// A sale as it goes out: the one record of what the checkout posts, the outbox keeps, a repeat
// sends again and the sync posts. "The same sale" is the same whole body; only its client
// transaction id tells one charge from another.
//
// The price rule: a sale rung up offline carries no tender amount and is priced when it syncs,
// its one tender set to the total the server quotes then (pricedAt). A sale that carries tender
// amounts (a split, or any sale charged online) is posted as it was charged, never re-quoted.
struct SaleBody {
    QString clientTransactionId;
    std::optional<QString> locationId;  // none only in a sale queued without one
    std::vector<SaleLine> lines;
    std::optional<QString> customerId;  // none, or blank: a walk-in sale
    // The single tender's method, or a split's first row's.
    QString tenderMethod;
    // As charged, in row order, each with its amount; none while the sale waits for its price.
    std::vector<TenderInput> tenders;
    bool split = false;
    bool overrideCreditLimit = false;
    std::optional<QString> overrideReason;  // sent unchanged unless none or blank

    // A sale charged with its tenders (the single one, or a split's rows).
    static SaleBody charged(QString locationId, std::vector<SaleLine> lines, std::optional<QString> customerId,
                            std::vector<TenderInput> tenders, bool split);
    // Rung up while offline: cash without customer, priced when it syncs.
    static SaleBody rungUpOffline(QString locationId, std::vector<SaleLine> lines);

    bool awaitsPrice() const { return tenders.empty(); }
    // The same sale with its one tender for the total; a sale that carries amounts stays as it is.
    SaleBody pricedAt(const Decimal& grandTotal) const;

    // The outbox's saved sale, compact, keys in order: "client_transaction_id", "location_id",
    // "tender_method", "customer_id" (or null), "lines"; then "tenders" and "split" when the sale
    // carries amounts, and "override_credit_limit" and "override_reason" when set.
    Json toJson() const;
    // Reads what toJson writes, and the saved sales of earlier builds: without "tenders" a sale
    // waits for its price, and "tenders" without "split" is a split. Throws ReadError.
    static SaleBody fromJson(const Json& object);
    // The post's body: "client_transaction_id", "location_id", "lines", "tenders", then
    // "customer_id", "override_credit_limit" (true) and "override_reason", each only when set.
    // Only for a priced sale.
    Json requestJson() const;

    bool operator==(const SaleBody&) const = default;
};

// The sale an outbox row saved (its "payload_json"); none when the text is not JSON or not a
// sound saved sale.
std::optional<SaleBody> readSavedSale(const QString& payloadJson);

}  // namespace trovel
