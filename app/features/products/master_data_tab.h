#pragma once

#include "features/products/master_data_detail.h"

#include <QString>
#include <QWidget>

#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace trovel {

// One tab of the master data screen: a spinner while loading, the empty state when the list
// is empty, else one row per entry in the server's order.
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
    QVBoxLayout* m_rows;
};

}  // namespace trovel
