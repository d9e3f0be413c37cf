#pragma once

#include "core/json/json.h"

#include <string>

namespace trovel::test {

// A product as the catalogue's admin reads it: a 25 kg pack sold and bought by the bag, 5% tax,
// its batch required, active, with no barcode or alias.
inline Json catalogueProductReply(const std::string& id, const std::string& name)
{
    return {{"id", id},
            {"sku", "CF-50"},
            {"name", name},
            {"category_id", "cat-1"},
            {"brand_id", "brand-1"},
            {"default_sale_uom_id", "uom-bag"},
            {"default_purchase_uom_id", "uom-bag"},
            {"base_inventory_uom_id", "uom-kg"},
            {"hsn_code", "23099010"},
            {"tax_profile_id", "tax-5"},
            {"pack_size", "25"},
            {"mrp", "120"},
            {"selling_price", "110.5"},
            {"batch_required", true},
            {"active", true},
            {"barcodes", Json::array()},
            {"aliases", Json::array()}};
}

}  // namespace trovel::test
