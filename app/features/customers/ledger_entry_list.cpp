/*
 * Shows one tab's entries as a stack of two pages, an empty state and a scrolling column of tiles.
 * Each showing updates the tiles first and then picks the page, and what a tile emits is passed on
 * as the list's own signal.
 */
#include "features/customers/ledger_entry_list.h"

#include "core/widgets/empty_state.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

LedgerEntryList::LedgerEntryList(LedgerTile::Kind kind, const QString& key, const QString& emptyIcon,
                                 const QString& emptyText, QWidget* parent)
    : QStackedWidget(parent), m_kind(kind)
{
    setObjectName(key);
    m_empty = new EmptyState(emptyIcon, emptyText, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_holder = new QWidget(m_scroll);
    auto* rows = new QVBoxLayout(m_holder);
    rows->setContentsMargins(0, 8, 0, 88);  // room under the last tile for the floating button
    rows->setSpacing(8);
    // Takes up the spare height, so that a few tiles are not spread over the page.
    rows->addStretch(1);
    m_scroll->setWidget(m_holder);
    m_tiles = RowsInPlace<LedgerEntry>(rows);
    addWidget(m_empty);
    addWidget(m_scroll);
}

void LedgerEntryList::showEntries(const std::vector<LedgerEntry>& entries)
{
    // Runs for a tile that has to be made, so its signals are connected here, once per tile.
    m_tiles.show(entries, [this](const LedgerEntry& entry) {
        auto* tile = new LedgerTile(m_kind, entry, m_holder);
        connect(tile, &LedgerTile::invoiceOpened, this, &LedgerEntryList::invoiceOpened);
        connect(tile, &LedgerTile::receiptRequested, this, &LedgerEntryList::receiptRequested);
        return tile;
    });
    setCurrentWidget(entries.empty() ? m_empty : static_cast<QWidget*>(m_scroll));
}

}  // namespace trovel
