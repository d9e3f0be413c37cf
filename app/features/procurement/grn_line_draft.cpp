/*
 * Builds the JSON object posted for one received line. Equality in the header compares these same
 * objects, so whatever toJson() leaves out, such as weights while weighing is off, does not make
 * two drafts differ.
 */
#include "features/procurement/grn_line_draft.h"

#include "core/format/calendar_date_text.h"

namespace trovel {

std::optional<QString> GRNLineDraft::dateStr(const std::optional<QDate>& date)
{
    if (!date)
        return std::nullopt;
    return calendarDateText(*date);
}

Json GRNLineDraft::toJson() const
{
    Json line = Json::object();
    line["product_id"] = toStd(product.id);
    line["batch_code"] = toStd(batchCode);
    // An unset date leaves its key out; no null is written.
    if (const std::optional<QString> made = dateStr(manufactureDate))
        line["manufacture_date"] = toStd(*made);
    if (const std::optional<QString> expires = dateStr(expiryDate))
        line["expiry_date"] = toStd(*expires);
    line["received_qty"] = toStd(receivedQty.toPlainString());
    line["uom_id"] = toStd(product.defaultPurchaseUomId);
    line["unit_cost"] = toStd(unitCost.toPlainString());
    if (product.taxProfileId)
        line["tax_profile_id"] = toStd(*product.taxProfileId);
    line["quality_status"] = toStd(qualityStatus);
    // Needs both the switch and a gross weight. With a gross weight of 500 but the switch off, not
    // even tare_method is written.
    if (captureWeight && grossWeightKg) {
        line["gross_weight_kg"] = toStd(grossWeightKg->toPlainString());
        line["tare_method"] = toStd(tareMethod);
        if (tareMethod == measuredTare) {
            if (measuredTareKg)
                line["measured_tare_kg"] = toStd(measuredTareKg->toPlainString());
        } else if (tareMethod == standardTarePerBag) {
            // The bag count goes out as a number, whereas the weights are strings in plain decimal
            // form.
            if (bagCount)
                line["bag_count"] = *bagCount;
            if (standardTarePerBagKg)
                line["standard_tare_per_bag_kg"] = toStd(standardTarePerBagKg->toPlainString());
        }
    }
    return line;
}

}  // namespace trovel
