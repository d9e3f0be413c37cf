#pragma once

#include "core/widgets/rows_in_place.h"
#include "features/products/master_data_detail.h"

#include <QString>
#include <QWidget>

#include <vector>

class QStackedWidget;

namespace trovel {

// One tab of the master data screen: a spinner while the first load runs, the empty state when
// the list is empty, else one row per entry in the server's order. A reload keeps the rows on
// view, and the keyboard focus on its row or, when that row has gone, its neighbour.
class MasterDataTab : public QWidget {
    Q_OBJECT
public:
    MasterDataTab(const QString& emptyText, const QString& key, QWidget* parent = nullptr);

    void showEntries(bool loading, const std::vector<MasterDataDetail>& entries);

Q_SIGNALS:
    void editRequested(const trovel::MasterDataDetail& entry);
    void toggleRequested(const trovel::MasterDataDetail& entry);

private:
    // The pages of the screen's stack, in the order they are added.
    enum Page { loadingPage, emptyPage, rowsPage };

    QStackedWidget* m_pages;
    QWidget* m_holder;
    RowsInPlace<MasterDataDetail> m_rows;
};

}  // namespace trovel
