/*
 * Writes one contra line as JSON, which also decides equality, since operator== compares two such
 * objects.
 */
#include "features/contra/contra_line_draft.h"

#include "core/format/calendar_date_text.h"

namespace trovel {

Json ContraLineDraft::toJson(const QString& locationId) const
{
    Json line = Json::object();
    line["product_id"] = toStd(product.id);
    line["batch_code"] = toStd(batchCode);
    // An unset date leaves its key out rather than sending null.
    if (manufactureDate)
        line["manufacture_date"] = toStd(calendarDateText(*manufactureDate));
    if (expiryDate)
        line["expiry_date"] = toStd(calendarDateText(*expiryDate));
    line["quantity"] = toStd(quantity.toPlainString());
    line["uom_id"] = toStd(product.defaultPurchaseUomId);
    // Prices of 12.5 and 12.50 both give "12.50", so lines differing only in that compare equal.
    line["valuation_unit_price"] = toStd(valuationUnitPrice.toFixed(2));
    line["quality_status"] = toStd(qualityStatus);
    line["location_id"] = toStd(locationId);
    return line;
}

}  // namespace trovel
