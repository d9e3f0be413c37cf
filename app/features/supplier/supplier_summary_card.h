#pragma once

#include "core/widgets/card_frame.h"
#include "shared/suppliers/supplier_detail.h"

namespace trovel {

// The supplier's summary on an orange gradient: the code chip and the GSTIN chip, the phone, the
// outstanding payable and the payment terms. Trade name, e-mail and status are not shown.
class SupplierSummaryCard : public CardFrame {
    Q_OBJECT
public:
    explicit SupplierSummaryCard(const SupplierDetail& detail, QWidget* parent = nullptr);
};

}  // namespace trovel
