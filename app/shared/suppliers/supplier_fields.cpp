/*
 * Builds the JSON body of a supplier request, with one helper deciding whether each optional text
 * goes in.
 */
#include "shared/suppliers/supplier_fields.h"

namespace trovel {

namespace {

void putIfGiven(Json& body, const char* key, const std::optional<QString>& text)
{
    // The optional is tested first, because reading through an empty one is undefined.
    if (text && !text->isEmpty())
        body[key] = toStd(*text);
}

}  // namespace

Json SupplierFields::toJson() const
{
    Json body = Json::object();
    body["name"] = toStd(name);
    putIfGiven(body, "trade_name", tradeName);
    putIfGiven(body, "gstin", gstin);
    putIfGiven(body, "phone", phone);
    putIfGiven(body, "email", email);
    body["payment_terms_days"] = paymentTermsDays;
    return body;
}

}  // namespace trovel
