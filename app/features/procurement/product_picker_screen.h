#pragma once

#include "core/ui/latest_load.h"
#include "features/pos/product.h"
#include "features/products/master_data_option.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QTimer;
class QVBoxLayout;

namespace trovel {

class AppServices;
class CategoryChips;
class SearchField;
class SearchResultsPanel;

// "Select Product to Receive": the back office's one product picker. It searches the catalogue
// through the repository (the local cache when the server is unreachable) at once on opening
// and 300 ms after the last change of the field, and offers category chips once the categories
// have arrived; a chip searches at once. Pushed as a route, it pops with the chosen Product
// (as a QVariant), or with nothing on back. Only the latest search is shown.
class ProductPickerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit ProductPickerScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }

private:
    QCoro::Task<> search(QString query);
    QCoro::Task<> loadCategories();
    void onCategorySelected(std::optional<QString> categoryId);
    void applyState();
    void rebuildRows();
    void choose(const Product& product);

    AppServices& m_services;
    std::vector<Product> m_products;
    std::optional<QString> m_selectedCategory;
    LatestLoad m_search;

    QTimer* m_delay;
    SearchField* m_field;
    QVBoxLayout* m_chipSlot;
    SearchResultsPanel* m_results;
};

}  // namespace trovel
