#pragma once

#include "shared/catalogue/master_data_option.h"
#include "shared/catalogue/product.h"
#include "shared/reports/stock_summary.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace trovel {

class AppServices;
class CartModel;
class CategoryChips;
class ProductCard;
class SearchedListBase;

// The counter's catalogue: a search field for barcodes, names (English or Tamil) and SKUs,
// category chips, and one card per product found, each with its stock level; a tap adds the
// product to the cart unless it is out of stock. When the server cannot be reached the list
// comes from the local product cache and a band says so.
class CatalogPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit CatalogPanel(AppServices& services, QWidget* parent = nullptr);
    ~CatalogPanel() override;

    QString queryText() const;
    const std::vector<Product>& products() const { return m_products; }
    bool isLoading() const;
    bool fromCache() const { return m_fromCache; }
    const std::optional<QString>& errorText() const;
    const std::vector<MasterDataOption>& categories() const { return m_categories; }
    const std::optional<QString>& selectedCategory() const { return m_selectedCategory; }
    bool isLoadingCategories() const { return m_loadingCategories; }
    const QHash<QString, StockSummaryLine>& stockByProduct() const { return m_stockByProduct; }
    // The cards showing the products, in result order.
    std::vector<ProductCard*> shownCards() const;

    // A search of text once the field has rested for searchDelayMs.
    void onQueryChanged(const QString& text);
    // Searches at once with the field's text; a pending delayed search still runs.
    void onCategorySelected(std::optional<QString> categoryId);
    // The list shows the outcome of the latest search only: an older one that ends later is
    // dropped.
    QCoro::Task<> search(QString text);
    QCoro::Task<> loadCategories();
    QCoro::Task<> loadStock();
    // Refused, with a message, when the product's stock line says it is out of stock or while a
    // sale of the cart is being charged; true when the product went into the cart.
    bool addToCart(const Product& product);
    // Enter in the search field, as a scanner ends a code: searches the trimmed text at once and
    // adds the product when the reply holds exactly that one, found by its SKU or its barcode;
    // the field is then cleared for the next code. A code that matches nothing says so and stays
    // to be corrected; several hits add nothing and stay listed, but offline, where the cache also
    // answers the SKUs that start with the code, the one whose SKU is the code whole is added.
    QCoro::Task<> searchCode();

Q_SIGNALS:
    // The list shows a search's outcome (its products, or its failure).
    void searchApplied();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A search of text; true when its outcome is the one the list shows.
    QCoro::Task<bool> runSearch(QString text);
    // After a sale, the next code goes to the cleared search field once the sale's screen or
    // notice has closed.
    void readyForNextSale();
    void focusSearchAfterSale();
    // The repository's search; a refusal that signs out is noted in signedOut before it is thrown on.
    QCoro::Task<ProductSearchResult> fetch(QString text, std::optional<QString> categoryId, bool* signedOut);
    QCoro::Task<> logoutAfterRefusal();
    void showStatus();
    void showProducts();
    void showCategories();
    void showCartQuantities();
    // Tab from the search goes to the category chips, then to the cards in their order.
    void chainTabOrder();
    const StockSummaryLine* stockOf(const QString& productId) const;

    AppServices& m_services;
    CartModel& m_cart;

    std::vector<Product> m_products;
    bool m_firstSearchQueued = true;  // at construction, for the screen to be on the stack first
    bool m_fromCache = false;
    std::vector<MasterDataOption> m_categories;
    std::optional<QString> m_selectedCategory;
    bool m_loadingCategories = true;
    QHash<QString, StockSummaryLine> m_stockByProduct;

    QTimer* m_searchTimer;
    QString m_pendingQuery;
    std::optional<QString> m_unmatchedCode;  // an Enter's code that matched nothing, while it stands
    bool m_focusAfterSale = false;
    QLineEdit* m_field;
    QAction* m_clear;
    QVBoxLayout* m_chipsPlace;
    CategoryChips* m_chips = nullptr;
    QWidget* m_offlineBand;
    SearchedListBase* m_results;
    std::vector<ProductCard*> m_cards;  // the first m_products.size() show the products
};

}  // namespace trovel
