/*
 * Maps a shop's profile straight to the JSON object that clients read, without checking or
 * changing the values.
 */
#include "store_profile_json.h"

namespace trovel::demo {

// Legal name, first address line, city, state code and invoice prefix are sent as text even when
// empty. The other fields go through textOrNull, so a client must be ready for null there.
Json storeProfileJson(const DemoStoreProfile& profile)
{
    return {{"legal_name", profile.legalName.toStdString()},
            {"trade_name", textOrNull(profile.tradeName)},
            {"gstin", textOrNull(profile.gstin)},
            {"fssai_license_no", textOrNull(profile.fssaiLicenseNo)},
            {"phone", textOrNull(profile.phone)},
            {"email", textOrNull(profile.email)},
            {"address_line1", profile.addressLine1.toStdString()},
            {"address_line2", textOrNull(profile.addressLine2)},
            {"city", profile.city.toStdString()},
            {"district", textOrNull(profile.district)},
            {"state_code", profile.stateCode.toStdString()},
            {"postal_code", textOrNull(profile.postalCode)},
            {"invoice_prefix", profile.invoicePrefix.toStdString()},
            {"receipt_header", textOrNull(profile.receiptHeader)},
            {"receipt_footer", textOrNull(profile.receiptFooter)},
            {"logo_data_uri", textOrNull(profile.logoDataUri)}};
}

}  // namespace trovel::demo
