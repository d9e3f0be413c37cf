#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/customers/ledger_entry.h"

class QToolButton;

namespace trovel {

// One ledger entry in one of the ledger's three tabs, each with its own look.
class LedgerTile : public TappableCard {
    Q_OBJECT
public:
    enum class Kind { Invoice, Payment, Transaction };

    LedgerTile(Kind kind, LedgerEntry entry, QWidget* parent = nullptr);

    const LedgerEntry& entry() const { return m_entry; }
    // The receipt button of a RECEIPT entry; none on other entries.
    QToolButton* receiptButton() const { return m_receipt; }

Q_SIGNALS:
    // An invoice tile with a document id was tapped.
    void invoiceOpened(const QString& invoiceId);
    void receiptRequested(const trovel::LedgerEntry& entry);

private:
    bool opensInvoice() const;

    Kind m_kind;
    LedgerEntry m_entry;
    QToolButton* m_receipt = nullptr;
};

}  // namespace trovel
