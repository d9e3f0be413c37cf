#pragma once

#include "core/widgets/rows_in_place.h"
#include "shared/catalogue/master_data_detail.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace trovel {

class LoadView;

// One tab of the master data screen: the load view of its list, with the empty state when the
// list is empty, else one row per entry in the server's order. A reload keeps the rows on view,
// and the keyboard focus on its row or, when that row has gone, its neighbour.
class MasterDataTab : public QWidget {
    Q_OBJECT
public:
    // screen is the screen the tab's loads belong to.
    MasterDataTab(QWidget* screen, const QString& emptyText, const QString& key, QWidget* parent = nullptr);

    LoadView* view() const { return m_view; }
    void showEntries(const std::vector<MasterDataDetail>& entries);

Q_SIGNALS:
    void editRequested(const trovel::MasterDataDetail& entry);
    void toggleRequested(const trovel::MasterDataDetail& entry);

private:
    LoadView* m_view;
    QWidget* m_holder;
    RowsInPlace<MasterDataDetail> m_rows;
};

}  // namespace trovel
