/*
 * Copies a supplier's JSON object into a SupplierDetail key by key, through shared readers that
 * separate required keys from optional ones.
 */
#include "shared/suppliers/supplier_detail.h"

#include "core/json/json_read.h"

#include <limits>

namespace trovel {

SupplierDetail SupplierDetail::fromJson(const Json& object)
{
    SupplierDetail detail;
    detail.id = requireString(object, "id");
    detail.supplierCode = requireString(object, "supplier_code");
    detail.name = requireString(object, "name");
    detail.tradeName = optionalString(object, "trade_name");
    detail.phone = optionalString(object, "phone");
    detail.gstin = optionalString(object, "gstin");
    detail.email = optionalString(object, "email");
    const std::int64_t terms = optionalInt(object, "payment_terms_days").value_or(0);
    // The check must come before the cast: 3000000000 fits the 64-bit value but not a 32-bit int,
    // and int(terms) would change it silently.
    if (terms < std::numeric_limits<int>::min() || terms > std::numeric_limits<int>::max())
        throw ReadError("\"payment_terms_days\" is out of range");
    detail.paymentTermsDays = int(terms);
    detail.outstandingPayable = requireDecimal(object, "outstanding_payable");
    // The comparison is case-sensitive, so "active" reads as inactive.
    detail.active = optionalString(object, "status").value_or(QStringLiteral("ACTIVE")) == QLatin1String("ACTIVE");
    return detail;
}

}  // namespace trovel
