#include "features/products/master_data_tab.h"

#include "core/widgets/empty_state.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/spinner.h"
#include "features/products/master_data_row.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

MasterDataTab::MasterDataTab(const QString& emptyText, const QString& key, QWidget* parent) : QWidget(parent)
{
    setObjectName(key);
    const ScrollingColumn list = makeScrollingColumn(this, QMargins(16, 12, 16, 96), 8);
    m_holder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<MasterDataDetail>(list.rows);

    m_pages = new QStackedWidget(this);
    m_pages->insertWidget(loadingPage, new CenteredSpinner(this));
    m_pages->insertWidget(emptyPage, new EmptyState(QStringLiteral("category"), emptyText, this));
    m_pages->insertWidget(rowsPage, list.area);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

void MasterDataTab::showEntries(bool loading, const std::vector<MasterDataDetail>& entries)
{
    m_rows.showKeepingFocus(entries, [this](const MasterDataDetail& entry) {
        auto* row = new MasterDataRow(entry, m_holder);
        connect(row, &MasterDataRow::editClicked, this, [this, entry] { Q_EMIT editRequested(entry); });
        connect(row, &MasterDataRow::toggleClicked, this, [this, entry] { Q_EMIT toggleRequested(entry); });
        return row;
    });
    const bool nothingYet = entries.empty();
    m_pages->setCurrentIndex(loading && nothingYet ? loadingPage : nothingYet ? emptyPage : rowsPage);
}

}  // namespace trovel
