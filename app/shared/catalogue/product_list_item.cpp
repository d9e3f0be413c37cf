/*
 * Reads the administrator's product list from JSON: the page reader hands each row to the row
 * reader and adds the total.
 */
#include "shared/catalogue/product_list_item.h"

#include "core/json/json_read.h"

#include <limits>

namespace trovel {

ProductListItem ProductListItem::fromJson(const Json& object)
{
    ProductListItem item;
    item.id = requireString(object, "id");
    item.sku = requireString(object, "sku");
    item.name = requireString(object, "name");
    item.sellingPrice = optionalNonEmptyDecimal(object, "selling_price");
    item.active = optionalBool(object, "active").value_or(true);
    return item;
}

ProductPage ProductPage::fromJson(const Json& object)
{
    ProductPage page;
    page.products = requireRecordList<ProductListItem>(object, "products");
    const std::int64_t total = optionalInt(object, "total").value_or(0);
    // Checked while still 64-bit, because the cast to int could not hold 2147483648. A missing
    // total becomes 0 and passes.
    if (total < 0 || total > std::numeric_limits<int>::max())
        throw ReadError("Reply key \"total\" is not a count in range");
    page.total = static_cast<int>(total);
    return page;
}

}  // namespace trovel
