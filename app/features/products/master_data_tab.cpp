/*
 * Shows one list of entries inside a load view and turns row clicks into signals that carry the
 * entry. The tab fetches nothing itself: its owner drives the load through view() and hands the
 * result to showEntries().
 */
#include "features/products/master_data_tab.h"

#include "core/ui/load_view.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/scrolling_column.h"
#include "features/products/master_data_row.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

MasterDataTab::MasterDataTab(QWidget* screen, const QString& emptyText, const QString& key, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(key);
    const ScrollingColumn list = makeScrollingColumn(this, QMargins(16, 12, 16, 96), 8);
    m_holder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<MasterDataDetail>(list.rows);

    auto* empty = new EmptyState(QStringLiteral("category"), emptyText, this);
    empty->setObjectName(key + QStringLiteral("_empty"));
    LoadViewParts parts;
    parts.failureKey = key + QStringLiteral("_error");
    parts.content = list.area;
    parts.empty = empty;
    parts.failureMargins = QMargins(16, 16, 16, 16);
    m_view = new LoadView(screen, parts, this);
    // The rows themselves tell whether there is content, as the tab keeps no separate list of
    // entries.
    m_view->setHasContent([this] { return !m_rows.rows().empty(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void MasterDataTab::showEntries(const std::vector<MasterDataDetail>& entries)
{
    m_rows.showKeepingFocus(entries, [this](const MasterDataDetail& entry) {
        auto* row = new MasterDataRow(entry, m_holder);
        // The row's signals have no argument, so each handler holds a copy of the entry, which
        // stays valid after the caller's vector is gone.
        connect(row, &MasterDataRow::editClicked, this, [this, entry] { Q_EMIT editRequested(entry); });
        connect(row, &MasterDataRow::toggleClicked, this, [this, entry] { Q_EMIT toggleRequested(entry); });
        return row;
    });
}

}  // namespace trovel
