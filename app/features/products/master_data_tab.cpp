#include "features/products/master_data_tab.h"

#include "core/ui/latest_load.h"
#include "core/ui/load_page.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/error_box.h"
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

    auto* errorPlace = new QWidget(this);
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, errorPlace);
    m_error->setObjectName(key + QStringLiteral("_error"));
    connect(m_error, &ErrorBox::retryClicked, this, &MasterDataTab::retryRequested);
    auto* errorLayout = new QVBoxLayout(errorPlace);
    errorLayout->setContentsMargins(16, 16, 16, 16);
    errorLayout->addWidget(m_error);
    errorLayout->addStretch(1);

    m_pages = new QStackedWidget(this);
    m_pages->insertWidget(loadingPage, new CentredSpinner(this));
    m_pages->insertWidget(errorPage, errorPlace);
    auto* empty = new EmptyState(QStringLiteral("category"), emptyText, this);
    empty->setObjectName(key + QStringLiteral("_empty"));
    m_pages->insertWidget(emptyPage, empty);
    m_pages->insertWidget(rowsPage, list.area);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

void MasterDataTab::showEntries(const LatestLoad& load, const std::vector<MasterDataDetail>& entries)
{
    m_rows.showKeepingFocus(entries, [this](const MasterDataDetail& entry) {
        auto* row = new MasterDataRow(entry, m_holder);
        connect(row, &MasterDataRow::editClicked, this, [this, entry] { Q_EMIT editRequested(entry); });
        connect(row, &MasterDataRow::toggleClicked, this, [this, entry] { Q_EMIT toggleRequested(entry); });
        return row;
    });
    // A reload waits on the rows it has, so the focus stays on its row.
    const int waiting = entries.empty() ? loadingPage : rowsPage;
    showLoadPage(m_pages, {waiting, errorPage, emptyPage, rowsPage}, m_error, load, !entries.empty());
}

}  // namespace trovel
