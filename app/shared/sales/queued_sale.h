#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace trovel {

// One payment of a queued split sale, as the cashier charged it.
struct QueuedTender {
    QString method;
    QString amountText;  // the exact decimal text the checkout wrote, sent as it is
    Decimal amount;

    static QueuedTender fromJson(const Json& object);
};

// A sale queued in the outbox, as its row's "payload_json" holds it.
struct QueuedSale {
    Json locationId;    // sent as it is; may be null
    Json lines;         // the sale lines, sent as they are
    QString tenderMethod;
    Json customerId;    // text or null
    // A split's rows in their order; none for a sale of one tender, which is priced afresh.
    std::optional<std::vector<QueuedTender>> tenders;
    bool overrideCreditLimit = false;
    std::optional<QString> overrideReason;
};

// None when the payload is not a sound queued sale: not a JSON object, without a "lines" list or
// a text "tender_method", with "tenders" that are not a list of rows each with a method and a
// decimal text amount, or with override keys of the wrong kind.
std::optional<QueuedSale> readQueuedSale(const QString& payloadJson);

}  // namespace trovel
