#pragma once

#include "core/decimal.h"
#include "core/json/json.h"

#include <QString>

namespace trovel {

// A GST tax profile: the rate set the server prices a product's sales with. Rates are percent.
struct TaxProfileDetail {
    QString id;
    QString code;
    QString description;
    QString supplyType;  // INTRA_STATE, INTER_STATE, EXPORT, EXEMPT, NON_GST; not checked here
    Decimal cgstRate;
    Decimal sgstRate;
    Decimal igstRate;
    Decimal cessRate;
    bool priceInclusive = false;
    bool active = true;

    static TaxProfileDetail fromJson(const Json& object);
    // Without id and active; the four rates plain.
    Json toJson() const;
    // CGST + SGST + IGST + cess, exactly.
    Decimal totalRate() const;

    bool operator==(const TaxProfileDetail&) const = default;
};

}  // namespace trovel
