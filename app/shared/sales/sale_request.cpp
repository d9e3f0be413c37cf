/*
 * Builds the JSON body of a posted sale, with lines and tenders in their own order. The lines are
 * shared with the cart, so the quantities written are those at the time of the call.
 */
#include "shared/sales/sale_request.h"

namespace trovel {

namespace {

bool isSet(const std::optional<QString>& text)
{
    // Spaces alone count as not set, but a text that is set goes out untrimmed.
    return text && !text->trimmed().isEmpty();
}

}  // namespace

Json saleLineJson(const CartLine& line)
{
    Json object = Json::object();
    object["product_id"] = toStd(line.product.id);
    object["quantity"] = toStd(line.quantity.toPlainString());
    return object;
}

Json saleLinesJson(const CartLines& lines)
{
    Json array = Json::array();
    for (const auto& line : lines)
        array.push_back(saleLineJson(*line));
    return array;
}

// The body carries the id passed in; the request's own clientTransactionId is not consulted here,
// so the caller settles which one applies.
Json SaleRequest::toJson(const QString& transactionId) const
{
    Json body = Json::object();
    body["client_transaction_id"] = toStd(transactionId);
    body["location_id"] = toStd(locationId);
    body["lines"] = saleLinesJson(lines);
    Json tenderArray = Json::array();
    for (const TenderInput& tender : tenders)
        tenderArray.push_back(tender.toJson());
    body["tenders"] = std::move(tenderArray);
    if (isSet(customerId))
        body["customer_id"] = toStd(*customerId);
    if (overrideCreditLimit)
        body["override_credit_limit"] = true;
    if (isSet(overrideReason))
        body["override_reason"] = toStd(*overrideReason);
    return body;
}

}  // namespace trovel
