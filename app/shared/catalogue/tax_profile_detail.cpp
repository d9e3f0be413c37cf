/*
 * Converts a tax profile between JSON and its record, and adds up its rates. Reading asks for
 * every field, so the struct's defaults do not stand in for missing keys.
 */
#include "shared/catalogue/tax_profile_detail.h"

#include "core/json/json_read.h"

namespace trovel {

TaxProfileDetail TaxProfileDetail::fromJson(const Json& object)
{
    TaxProfileDetail read;
    read.id = requireString(object, "id");
    read.code = requireString(object, "code");
    read.description = requireString(object, "description");
    read.supplyType = requireString(object, "supply_type");
    read.cgstRate = requireDecimal(object, "cgst_rate");
    read.sgstRate = requireDecimal(object, "sgst_rate");
    read.igstRate = requireDecimal(object, "igst_rate");
    read.cessRate = requireDecimal(object, "cess_rate");
    read.priceInclusive = requireBool(object, "price_inclusive");
    read.active = requireBool(object, "active");
    return read;
}

Json TaxProfileDetail::toJson() const
{
    Json body = Json::object();
    body["code"] = toStd(code);
    body["description"] = toStd(description);
    body["supply_type"] = toStd(supplyType);
    // Rates travel as text, not as JSON numbers, so the exact decimal is not passed through
    // floating point.
    body["cgst_rate"] = toStd(cgstRate.toPlainString());
    body["sgst_rate"] = toStd(sgstRate.toPlainString());
    body["igst_rate"] = toStd(igstRate.toPlainString());
    body["cess_rate"] = toStd(cessRate.toPlainString());
    body["price_inclusive"] = priceInclusive;
    return body;
}

// Adds all four whatever the supply type: rates of 9, 9, 0 and 0 give 18, and 0, 0, 18 and 1 give
// 19.
Decimal TaxProfileDetail::totalRate() const
{
    return cgstRate + sgstRate + igstRate + cessRate;
}

}  // namespace trovel
