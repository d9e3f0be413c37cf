/*
 * Converts the shop's profile between its struct and the server's JSON. Reading and writing name
 * the same sixteen keys, so a new field has to be added to both; left out of toJson(), it would be
 * missing from the whole-profile update. Four identity and address fields and the invoice prefix
 * are required, the other eleven optional.
 */
#include "shared/store/store_profile.h"

#include "core/json/json_read.h"

namespace trovel {

namespace {

// Keeps nothing and empty text apart: no value becomes null, while a present but empty string is
// sent as "".
Json textOrNull(const std::optional<QString>& value) { return value ? Json(toStd(*value)) : Json(nullptr); }

}  // namespace

// A required key that is absent fails the whole read, so no half-filled profile is returned. An
// optional one that is absent leaves its field without a value.
StoreProfile StoreProfile::fromJson(const Json& object)
{
    StoreProfile profile;
    profile.legalName = requireString(object, "legal_name");
    profile.tradeName = optionalString(object, "trade_name");
    profile.gstin = optionalString(object, "gstin");
    profile.fssaiLicenseNo = optionalString(object, "fssai_license_no");
    profile.phone = optionalString(object, "phone");
    profile.email = optionalString(object, "email");
    profile.addressLine1 = requireString(object, "address_line1");
    profile.addressLine2 = optionalString(object, "address_line2");
    profile.city = requireString(object, "city");
    profile.district = optionalString(object, "district");
    profile.stateCode = requireString(object, "state_code");
    profile.postalCode = optionalString(object, "postal_code");
    profile.invoicePrefix = requireString(object, "invoice_prefix");
    profile.receiptHeader = optionalString(object, "receipt_header");
    profile.receiptFooter = optionalString(object, "receipt_footer");
    profile.logoDataUri = optionalString(object, "logo_data_uri");
    return profile;
}

Json StoreProfile::toJson() const
{
    Json body = Json::object();
    body["legal_name"] = toStd(legalName);
    body["trade_name"] = textOrNull(tradeName);
    body["gstin"] = textOrNull(gstin);
    body["fssai_license_no"] = textOrNull(fssaiLicenseNo);
    body["phone"] = textOrNull(phone);
    body["email"] = textOrNull(email);
    body["address_line1"] = toStd(addressLine1);
    body["address_line2"] = textOrNull(addressLine2);
    body["city"] = toStd(city);
    body["district"] = textOrNull(district);
    body["state_code"] = toStd(stateCode);
    body["postal_code"] = textOrNull(postalCode);
    body["invoice_prefix"] = toStd(invoicePrefix);
    body["receipt_header"] = textOrNull(receiptHeader);
    body["receipt_footer"] = textOrNull(receiptFooter);
    body["logo_data_uri"] = textOrNull(logoDataUri);
    return body;
}

}  // namespace trovel
