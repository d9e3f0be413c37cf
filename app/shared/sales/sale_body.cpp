/*
 * Builds a sale, saves it for the outbox, reads it back and writes the body to post. An empty
 * tenders list marks a sale that waits for its price, and pricedAt fills it. toJson and fromJson
 * are the outbox's pair and must agree on their keys, while requestJson writes the server's form,
 * which leaves out the tender method and the split flag.
 */
#include "shared/sales/sale_body.h"

#include "core/json/json_read.h"

#include <utility>

namespace trovel {

namespace {

// A blank customer or reason is none: a walk-in sale, an override without a reason.
std::optional<QString> nonBlank(std::optional<QString> text)
{
    // Trimming only decides whether the text counts: " A1 " comes back with its spaces, "  " comes
    // back as none.
    return text && !text->trimmed().isEmpty() ? std::move(text) : std::nullopt;
}

// Only a missing text becomes null. A blank one would stay text, so toJson passes the customer
// through nonBlank first.
Json textOrNull(const std::optional<QString>& text)
{
    return text ? Json(toStd(*text)) : Json();
}

Json tendersJson(const std::vector<TenderInput>& tenders)
{
    Json array = Json::array();
    for (const TenderInput& tender : tenders)
        array.push_back(tender.toJson());
    return array;
}

}  // namespace

Json SaleLine::toJson() const
{
    Json object = Json::object();
    object["product_id"] = toStd(productId);
    // Written as text because a JSON number may be read as binary floating point, which cannot
    // hold 0.1 exactly.
    object["quantity"] = toStd(quantity.toPlainString());
    return object;
}

SaleLine SaleLine::fromJson(const Json& object)
{
    return {requireString(object, "product_id"), requireDecimal(object, "quantity")};
}

// Copies ids and quantities out of the shared cart lines, so later changes of the cart do not
// reach the sale.
std::vector<SaleLine> saleLinesOf(const CartLines& lines)
{
    std::vector<SaleLine> sale;
    sale.reserve(lines.size());
    for (const auto& line : lines)
        sale.push_back({line->product.id, line->quantity});
    return sale;
}

Json saleLinesJson(const std::vector<SaleLine>& lines)
{
    Json array = Json::array();
    for (const SaleLine& line : lines)
        array.push_back(line.toJson());
    return array;
}

SaleBody SaleBody::charged(QString locationId, std::vector<SaleLine> lines, std::optional<QString> customerId,
                           std::vector<TenderInput> tenders, bool split)
{
    SaleBody body;
    body.locationId = std::move(locationId);
    body.lines = std::move(lines);
    body.customerId = std::move(customerId);
    // The first row's method must be read before the next line moves the tenders away.
    body.tenderMethod = tenders.empty() ? QString() : tenders.front().method;
    body.tenders = std::move(tenders);
    body.split = split;
    return body;
}

SaleBody SaleBody::rungUpOffline(QString locationId, std::vector<SaleLine> lines)
{
    SaleBody body;
    body.locationId = std::move(locationId);
    body.lines = std::move(lines);
    body.tenderMethod = QString::fromLatin1(TenderInput::cash);
    return body;
}

// Works on a copy and leaves this sale as it is. Quoted at 118.00, a waiting sale gets one row of
// its tenderMethod for 118.00; the result no longer awaits a price, so pricing it again changes
// nothing.
SaleBody SaleBody::pricedAt(const Decimal& grandTotal) const
{
    SaleBody priced = *this;
    if (awaitsPrice())
        priced.tenders = {{tenderMethod, grandTotal}};
    return priced;
}

Json SaleBody::toJson() const
{
    Json saved = Json::object();
    saved["client_transaction_id"] = toStd(clientTransactionId);
    saved["location_id"] = textOrNull(locationId);
    saved["tender_method"] = toStd(tenderMethod);
    saved["customer_id"] = textOrNull(nonBlank(customerId));
    saved["lines"] = saleLinesJson(lines);
    // A waiting sale must leave "tenders" out altogether: fromJson takes the missing key as
    // waiting and throws on an empty list.
    if (!awaitsPrice()) {
        saved["tenders"] = tendersJson(tenders);
        saved["split"] = split;
    }
    if (overrideCreditLimit)
        saved["override_credit_limit"] = true;
    if (const std::optional<QString> reason = nonBlank(overrideReason))
        saved["override_reason"] = toStd(*reason);
    return saved;
}

SaleBody SaleBody::fromJson(const Json& object)
{
    SaleBody body;
    // The outbox row carries the id as well; rows saved before the body held it read without.
    body.clientTransactionId = optionalString(object, "client_transaction_id").value_or(QString());
    body.locationId = optionalString(object, "location_id");
    body.tenderMethod = requireString(object, "tender_method");
    body.customerId = nonBlank(optionalString(object, "customer_id"));
    body.lines = requireRecordList<SaleLine>(object, "lines");
    const bool priced = object.contains("tenders");
    if (priced) {
        body.tenders = requireRecordList<TenderInput>(object, "tenders");
        // An empty list would otherwise pass for a sale that waits for its price and be quoted
        // afresh.
        if (body.tenders.empty())
            throw ReadError("A saved sale lists no tender");
    }
    // Earlier builds saved the tenders of a split only.
    const std::optional<bool> split = optionalBool(object, "split");
    // Without "tenders" the sale is no split, whatever "split" says; with them, a missing "split"
    // reads as true.
    body.split = priced && split.value_or(true);
    // The method is needed even without tenders, as pricedAt makes the sale's one row from it.
    if (body.tenderMethod.isEmpty())
        throw ReadError("A saved sale has no tender method");
    body.overrideCreditLimit = optionalBool(object, "override_credit_limit").value_or(false);
    body.overrideReason = nonBlank(optionalString(object, "override_reason"));
    return body;
}

Json SaleBody::requestJson() const
{
    Json body = Json::object();
    body["client_transaction_id"] = toStd(clientTransactionId);
    body["location_id"] = textOrNull(locationId);
    body["lines"] = saleLinesJson(lines);
    body["tenders"] = tendersJson(tenders);
    // A walk-in sale leaves the key out here, where toJson writes null.
    if (const std::optional<QString> customer = nonBlank(customerId))
        body["customer_id"] = toStd(*customer);
    if (overrideCreditLimit)
        body["override_credit_limit"] = true;
    if (const std::optional<QString> reason = nonBlank(overrideReason))
        body["override_reason"] = toStd(*reason);
    return body;
}

std::optional<SaleBody> readSavedSale(const QString& payloadJson)
{
    const Json saved = Json::parse(toStd(payloadJson), nullptr, /*allow_exceptions=*/false);
    if (!saved.is_object())
        return std::nullopt;
    // Only a ReadError turns into none; any other exception reaches the caller.
    try {
        return SaleBody::fromJson(saved);
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

}  // namespace trovel
