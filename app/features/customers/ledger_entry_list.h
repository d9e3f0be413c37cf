#pragma once

#include "core/widgets/rows_in_place.h"
#include "features/customers/ledger_tiles.h"
#include "shared/customers/ledger_entry.h"

#include <QStackedWidget>
#include <QString>

#include <vector>

class QScrollArea;

namespace trovel {

// One tab of the customer ledger: its empty state, or its entries as tiles in a list that keeps
// its tiles and its scroll position when the same entries come back.
class LedgerEntryList : public QStackedWidget {
    Q_OBJECT
public:
    LedgerEntryList(LedgerTile::Kind kind, const QString& key, const QString& emptyIcon, const QString& emptyText,
                    QWidget* parent = nullptr);

    void showEntries(const std::vector<LedgerEntry>& entries);
    QScrollArea* scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void invoiceOpened(const QString& invoiceId);
    void receiptRequested(const trovel::LedgerEntry& entry);

private:
    LedgerTile::Kind m_kind;
    QWidget* m_empty;
    QScrollArea* m_scroll;
    QWidget* m_holder;
    RowsInPlace<LedgerEntry> m_tiles;
};

}  // namespace trovel
