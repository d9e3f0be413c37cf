#pragma once

#include "core/async/latest_request.h"
#include "core/widgets/searched_list.h"
#include "shared/catalogue/product_list_item.h"
#include "shared/reports/stock_summary.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace trovel {

class ApiClient;
class AppServices;
class SearchField;

// The administrator's catalogue, "Products Master": active or inactive products, searched by
// name or SKU 350 ms after the last keystroke, each row with its price and stock badge. The first
// page of 50 comes with each search; "Show more", or scrolling to the end, fetches the next page
// from the offset of the rows shown, and the count chip says how many of how many are shown. A row
// opens the product's detail, "Add Product" the product form; either makes the list reload (as many
// rows as were shown) when it reports a change. Only the reply to the latest load is shown.
class ProductListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 350;

    explicit ProductListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<ProductListItem>& products() const { return m_list->records(); }
    int total() const { return m_total; }
    // Whether the server holds matches beyond the rows shown.
    bool hasMore() const;
    // Fetches the page after the rows shown and adds it under them.
    QCoro::Task<> showMore();
    const std::optional<QString>& errorText() const { return m_list->errorText(); }

private:
    QCoro::Task<> load();
    QCoro::Task<std::vector<ProductListItem>> fetchProducts(QString query);
    QCoro::Task<> loadStockBadges();
    QWidget* makeRow(const ProductListItem& product, QWidget* parent);
    void setShowInactive(bool showInactive);
    void showCount();
    QCoro::Task<> openCreate();
    QCoro::Task<> openDetail(QString productId);
    // Pushes a screen that answers whether something changed, and reloads when it did.
    QCoro::Task<> openAndReload(QWidget* screen);

    AppServices& m_services;
    ApiClient& m_api;

    int m_total = 0;
    LatestRequest m_pages;  // the total goes with the latest page only
    // How many rows the next fetch brings up to (pages of 50 from offset 0, or after the rows
    // shown when m_extend is set); a new query or filter asks for one page again.
    int m_wanted = 0;
    bool m_extend = false;
    QString m_rowsKey;  // the query and filter the rows and the total answer
    bool m_showInactive = false;
    QHash<QString, StockSummaryLine> m_stockLines;  // by product id

    SearchField* m_field;
    QLabel* m_count;
    QPushButton* m_more;
    SearchedList<ProductListItem>* m_list;
};

}  // namespace trovel
