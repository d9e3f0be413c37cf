/*
 * Reads a queued sale back from its saved JSON text. readQueuedSale checks the payload key by key
 * and gives none at the first unsound one, with split rows read by QueuedTender::fromJson.
 */
#include "shared/sales/queued_sale.h"

#include "core/json/json_read.h"
#include "core/json/read_error.h"

#include <utility>

namespace trovel {

QueuedTender QueuedTender::fromJson(const Json& object)
{
    QueuedTender tender;
    tender.method = requireString(object, "method");
    tender.amountText = requireString(object, "amount");
    // The text is parsed to prove it is a decimal, and both forms are kept.
    const std::optional<Decimal> amount = Decimal::parse(tender.amountText);
    if (tender.method.isEmpty() || !amount)
        throw ReadError("A queued tender has no method or no decimal amount");
    tender.amount = *amount;
    return tender;
}

std::optional<QueuedSale> readQueuedSale(const QString& payloadJson)
{
    Json payload = Json::parse(toStd(payloadJson), nullptr, /*allow_exceptions=*/false);
    // Text that does not parse gives a discarded value, which is no object either, so this one
    // check covers both cases.
    if (!payload.is_object())
        return std::nullopt;
    try {
        QueuedSale sale;
        requireArray(payload, "lines");
        sale.lines = std::move(payload["lines"]);
        sale.tenderMethod = requireString(payload, "tender_method");
        sale.locationId = payload.value("location_id", Json());
        sale.customerId = payload.value("customer_id", Json());
        if (payload.contains("tenders")) {
            sale.tenders = requireRecordList<QueuedTender>(payload, "tenders");
            // An empty list is refused because tenders that are present mean a split, which needs
            // at least one row.
            if (sale.tenders->empty())
                return std::nullopt;
        }
        sale.overrideCreditLimit = optionalBool(payload, "override_credit_limit").value_or(false);
        sale.overrideReason = optionalString(payload, "override_reason");
        return sale;
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

}  // namespace trovel
