#pragma once

#include "core/widgets/rows_in_place.h"
#include "shared/catalogue/master_data_detail.h"

#include <QString>
#include <QWidget>

#include <vector>

class QStackedWidget;

namespace trovel {

class ErrorBox;
class LatestLoad;

// One tab of the master data screen: a spinner while the first load runs, a failed load with
// "Retry" where a retry may help, the empty state when the list is empty, else one row per entry
// in the server's order. A reload keeps the rows on view, and the keyboard focus on its row or,
// when that row has gone, its neighbour.
class MasterDataTab : public QWidget {
    Q_OBJECT
public:
    MasterDataTab(const QString& emptyText, const QString& key, QWidget* parent = nullptr);

    void showEntries(const LatestLoad& load, const std::vector<MasterDataDetail>& entries);

Q_SIGNALS:
    void editRequested(const trovel::MasterDataDetail& entry);
    void toggleRequested(const trovel::MasterDataDetail& entry);
    void retryRequested();

private:
    // The pages of the screen's stack, in the order they are added.
    enum Page { loadingPage, errorPage, emptyPage, rowsPage };

    QStackedWidget* m_pages;
    ErrorBox* m_error;
    QWidget* m_holder;
    RowsInPlace<MasterDataDetail> m_rows;
};

}  // namespace trovel
