#pragma once

#include "core/widgets/card_frame.h"
#include "shared/suppliers/supplier_ledger_entry.h"

namespace trovel {

// One ledger entry. An entry with a credit above zero is a credit tile (rose, upward arrow,
// "+" and the credit), even when it also carries a debit; every other one is a debit tile
// (green, downward arrow, "-" and the debit).
class SupplierLedgerTile : public CardFrame {
    Q_OBJECT
public:
    explicit SupplierLedgerTile(const SupplierLedgerEntry& entry, QWidget* parent = nullptr);

    static bool isCredit(const SupplierLedgerEntry& entry);
};

}  // namespace trovel
