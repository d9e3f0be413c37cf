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

namespace trovel {

class ApiClient;
class AppServices;
class SearchField;

// The administrator's catalogue, "Products Master": one page of active or of inactive
// products, searched by name or SKU 350 ms after the last keystroke, each row with its price
// and stock badge. A row opens the product's detail, "Add Product" the product form; either
// makes the list reload when it reports a change. Only the reply to the latest load is shown.
class ProductListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 350;

    explicit ProductListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<ProductListItem>& products() const { return m_list->records(); }
    int total() const { return m_total; }
    const std::optional<QString>& errorText() const { return m_list->errorText(); }

private:
    QCoro::Task<> load();
    QCoro::Task<std::vector<ProductListItem>> fetchProducts(QString query);
    QCoro::Task<> loadStockBadges();
    QWidget* makeRow(const ProductListItem& product, QWidget* parent);
    void setShowInactive(bool showInactive);
    QCoro::Task<> openCreate();
    QCoro::Task<> openDetail(QString productId);
    // Pushes a screen that answers whether something changed, and reloads when it did.
    QCoro::Task<> openAndReload(QWidget* screen);

    AppServices& m_services;
    ApiClient& m_api;

    int m_total = 0;
    LatestRequest m_pages;  // the total goes with the latest page only
    bool m_showInactive = false;
    QHash<QString, StockSummaryLine> m_stockLines;  // by product id

    SearchField* m_field;
    QLabel* m_count;
    SearchedList<ProductListItem>* m_list;
};

}  // namespace trovel
