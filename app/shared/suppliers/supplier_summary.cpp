/*
 * Fills one supplier search row from JSON, treating a missing payable as zero.
 */
#include "shared/suppliers/supplier_summary.h"

#include "core/json/json_read.h"

namespace trovel {

SupplierSummary SupplierSummary::fromJson(const Json& object)
{
    SupplierSummary summary;
    summary.id = requireString(object, "id");
    summary.supplierCode = requireString(object, "supplier_code");
    summary.name = requireString(object, "name");
    summary.phone = optionalString(object, "phone");
    summary.payable = optionalDecimal(object, "payable").value_or(Decimal());
    // Checked last and for its type alone, so a row can still be refused after every kept field
    // was read.
    checkStringOrNull(object, "gstin");
    return summary;
}

}  // namespace trovel
