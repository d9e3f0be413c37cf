#pragma once

#include "core/ui/latest_search.h"
#include "features/products/product_list_item.h"
#include "features/reports/stock_summary.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QTimer;

namespace trovel {

class ApiClient;
class AppServices;
class SearchResultsPanel;

// The administrator's catalogue, "Products Master": one page of active or of inactive
// products, searched by name or SKU 350 ms after the last keystroke, each row with its price
// and stock badge. A row opens the product's detail, "Add Product" the product form; either
// makes the list reload when it reports a change. Only the reply to the latest load is shown.
class ProductListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 350;

    explicit ProductListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<ProductListItem>& products() const { return m_products; }
    int total() const { return m_total; }
    const std::optional<QString>& errorText() const { return m_search.errorText(); }

private:
    QCoro::Task<> load();
    void onQueryChanged(const QString& text);
    void clearSearch();
    void setShowInactive(bool showInactive);
    QCoro::Task<> openCreate();
    QCoro::Task<> openDetail(QString productId);
    // Pushes a screen that answers whether something changed, and reloads when it did.
    QCoro::Task<> openAndReload(QWidget* screen);
    void applyState();
    void rebuildRows();

    AppServices& m_services;
    ApiClient& m_api;

    std::vector<ProductListItem> m_products;
    int m_total = 0;
    bool m_showInactive = false;
    QHash<QString, StockSummaryLine> m_stockLines;  // by product id
    LatestSearch m_search;

    QTimer* m_delay;
    QLineEdit* m_field;
    QAction* m_clear;
    QLabel* m_count;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
