#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/suppliers/supplier_summary.h"

namespace trovel {

// One supplier of the picker: an icon, the name, and the code followed by " · " and the phone
// when there is one.
class SupplierPickerRow : public TappableCard {
    Q_OBJECT
public:
    explicit SupplierPickerRow(const SupplierSummary& supplier, QWidget* parent = nullptr);
};

}  // namespace trovel
