/*
 * Shows outbox rows in a scroll area and creates their tiles in batches, so a long outbox does not
 * build them all at once. m_shown counts the rows that already have a tile and is also the index
 * of the next one.
 */
#include "features/sync/outbox_list.h"

#include "features/sync/outbox_tile.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trovel {

OutboxList::OutboxList(std::vector<Json> rows, std::function<void(QString)> onRetry, QWidget* parent)
    : QScrollArea(parent), m_rows(std::move(rows)), m_onRetry(std::move(onRetry))
{
    setObjectName(QStringLiteral("outbox_entries_list"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tiles = new QWidget(this);
    tiles->setAutoFillBackground(false);
    m_tiles = new QVBoxLayout(tiles);
    m_tiles->setContentsMargins(0, 0, 0, 16);
    m_tiles->setSpacing(8);
    // This stretch stays the last item and holds a short list at the top; tiles are therefore
    // inserted at count() - 1, just before it.
    m_tiles->addStretch(1);
    setWidget(tiles);
    viewport()->setAutoFillBackground(false);

    // A list shorter than its view grows at once; a longer one as it is scrolled.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &OutboxList::showMoreNearTheEnd);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &OutboxList::showMoreNearTheEnd);
    showMoreNearTheEnd();
}

void OutboxList::showMoreNearTheEnd()
{
    if (m_shown == m_rows.size())
        return;
    const QScrollBar* bar = verticalScrollBar();
    // With a maximum of 2000 and a view 500 high, nothing is added until the value reaches 1500.
    // The first batch skips this test.
    if (m_shown > 0 && bar->value() < bar->maximum() - viewport()->height())
        return;
    const std::size_t end = std::min(m_rows.size(), m_shown + rowsPerBatch);
    QWidget* tiles = widget();
    for (; m_shown < end; ++m_shown)
        m_tiles->insertWidget(m_tiles->count() - 1, outboxEntryTile(m_rows[m_shown], tiles, m_onRetry));
}

}  // namespace trovel
