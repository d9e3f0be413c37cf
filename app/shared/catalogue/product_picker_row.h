#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/catalogue/product.h"

namespace trovel {

// One product of the picker: its letter avatar, the name, the SKU badge and the Tamil name
// badge when there is one.
class ProductPickerRow : public TappableCard {
    Q_OBJECT
public:
    explicit ProductPickerRow(const Product& product, QWidget* parent = nullptr);
};

}  // namespace trovel
