#include "features/returns/return_line_draft.h"

#include "features/returns/return_codes.h"

namespace trovel {

Json ReturnLineDraft::toJson() const
{
    Json object = Json::object();
    object["original_line_id"] = toStd(line.id);
    object["quantity"] = toStd(quantity.toPlainString());
    object["condition_status"] = toStd(conditionStatus);
    // A line switched back to sellable may still remember the location it had.
    if (conditionStatus != sellableCondition && restockLocationId)
        object["restock_location_id"] = toStd(*restockLocationId);
    return object;
}

}  // namespace trovel
