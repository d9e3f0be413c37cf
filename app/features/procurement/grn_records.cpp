/*
 * Turns the server's JSON for goods-received notes into record values, field by field through the
 * shared readers. The reader picked for a field sets whether it is required or may be missing, and
 * some fields are read just to check them, with their value dropped.
 */
#include "features/procurement/grn_records.h"

#include "core/json/json_read.h"

namespace trovel {

PostGRNResult PostGRNResult::fromJson(const Json& object)
{
    PostGRNResult result;
    result.grnNumber = requireString(object, "grn_number");
    requireString(object, "grn_id");
    return result;
}

GRNSummary GRNSummary::fromJson(const Json& object)
{
    GRNSummary summary;
    summary.id = requireString(object, "id");
    summary.grnNumber = requireString(object, "grn_number");
    summary.supplierName = requireString(object, "supplier_name");
    // The document number must be text or null, but a history row has no member for it;
    // GRNDetail::fromJson() is where it is kept.
    checkStringOrNull(object, "supplier_document_no");
    summary.postedAt = optionalDateTime(object, "posted_at");
    return summary;
}

GRNLineDetail GRNLineDetail::fromJson(const Json& object)
{
    GRNLineDetail line;
    line.productName = requireString(object, "product_name");
    requireString(object, "sku");
    line.batchCode = requireString(object, "batch_code");
    line.receivedQty = requireDecimal(object, "received_qty");
    line.uomCode = requireString(object, "uom_code");
    line.unitCost = requireDecimal(object, "unit_cost");
    line.qualityStatus = requireString(object, "quality_status");
    return line;
}

GRNDetail GRNDetail::fromJson(const Json& object)
{
    GRNDetail detail;
    detail.id = requireString(object, "id");
    detail.grnNumber = requireString(object, "grn_number");
    detail.supplierName = requireString(object, "supplier_name");
    detail.supplierDocumentNo = optionalString(object, "supplier_document_no");
    detail.vehicleNo = optionalString(object, "vehicle_no");
    detail.netWeightKg = optionalDecimal(object, "net_weight_kg");
    detail.postedAt = optionalDateTime(object, "posted_at");
    // Elements of the list go through GRNLineDetail::fromJson(), so what a line requires is
    // required of the whole note as well.
    detail.lines = requireRecordList<GRNLineDetail>(object, "lines");
    return detail;
}

}  // namespace trovel
