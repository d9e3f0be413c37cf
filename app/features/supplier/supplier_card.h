#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/suppliers/supplier_summary.h"

namespace trovel {

// One supplier of the directory: the initials on the avatar gradient, the name, the code chip
// and the phone when there is one, the payable badge and a chevron.
class SupplierCard : public TappableCard {
    Q_OBJECT
public:
    explicit SupplierCard(const SupplierSummary& supplier, QWidget* parent = nullptr);
};

}  // namespace trovel
