#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/catalogue/product_list_item.h"

namespace trovel {

struct StockSummaryLine;

// One product of the product list: avatar, name, SKU chip and stock badge, the selling price
// and the "INACTIVE" chip, a chevron. A tap opens the product.
class ProductListRow : public TappableCard {
    Q_OBJECT
public:
    // stock is the product's stock line, or null when the summary holds none.
    ProductListRow(const ProductListItem& product, const StockSummaryLine* stock, QWidget* parent = nullptr);
};

}  // namespace trovel
