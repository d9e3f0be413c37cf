/*
 * Holds a sale as copies of the cart's lines and renders it as a request to post, a draft, or the
 * JSON text of an outbox row. Customer, tenders and override are filled in after construction, and
 * the renderings read them unchanged. The outbox text is picked from the request's own JSON.
 */
#include "features/pos/charged_sale.h"

#include "core/json/json.h"

#include <memory>

namespace trovel {

ChargedSale::ChargedSale(QString locationId, const CartLines& lines) : locationId(std::move(locationId))
{
    // The parameter hides the member, hence this->. Each line becomes a new object: copying the
    // pointers alone would leave the sale sharing its lines with the cart.
    this->lines.reserve(lines.size());
    for (const auto& line : lines)
        this->lines.push_back(std::make_shared<const CartLine>(*line));
}

ChargedSale ChargedSale::rungUpOffline(QString locationId, const CartLines& lines)
{
    return ChargedSale(std::move(locationId), lines);
}

SaleRequest ChargedSale::request(QString clientTransactionId) const
{
    SaleRequest sale;
    sale.locationId = locationId;
    sale.lines = lines;
    sale.tenders = tenders;
    sale.customerId = customerId;
    sale.overrideCreditLimit = overrideCreditLimit;
    sale.overrideReason = overrideReason;
    sale.clientTransactionId = std::move(clientTransactionId);
    return sale;
}

SaleDraft ChargedSale::draft() const
{
    SaleDraft draft;
    draft.locationId = locationId;
    draft.lines.reserve(lines.size());
    for (const auto& line : lines)
        draft.lines.emplace_back(line->product.id, line->quantity);
    draft.customerId = customerId;
    // Amounts are stated for a split; a single tender goes in as its method alone.
    for (const TenderInput& tender : tenders)
        draft.tenders.emplace_back(tender.method, split ? std::optional(tender.amount) : std::nullopt);
    // A sale rung up offline is paid in cash when it syncs: the same as a cash sale posted.
    if (tenders.empty())
        draft.tenders.emplace_back(QString::fromLatin1(TenderInput::cash), std::nullopt);
    return draft;
}

QString ChargedSale::outboxPayload(const QString& clientTransactionId) const
{
    const Json posted = request(clientTransactionId).toJson(clientTransactionId);
    Json payload = Json::object();
    payload["client_transaction_id"] = posted.at("client_transaction_id");
    payload["location_id"] = posted.at("location_id");
    const Json& postedTenders = posted.at("tenders");
    // A split of CASH then CARD gives CASH here; front() must not be reached on an empty list.
    payload["tender_method"] = postedTenders.empty() ? Json(TenderInput::cash) : postedTenders.front().at("method");
    // A sale without customer keeps this key as null, while the override keys below are left out
    // when absent.
    payload["customer_id"] = posted.contains("customer_id") ? posted.at("customer_id") : Json();
    payload["lines"] = posted.at("lines");
    if (split)
        payload["tenders"] = postedTenders;
    for (const char* key : {"override_credit_limit", "override_reason"}) {
        if (posted.contains(key))
            payload[key] = posted.at(key);
    }
    return QString::fromUtf8(toJsonBytes(payload));
}

}  // namespace trovel
