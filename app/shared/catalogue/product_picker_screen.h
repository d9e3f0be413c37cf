#pragma once

#include "core/widgets/searched_list.h"
#include "shared/catalogue/master_data_option.h"
#include "shared/catalogue/product.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace trovel {

class AppServices;
class CategoryChips;
class LoadView;
class SearchField;

// "Select Product to Receive": the back office's one product picker. It searches the catalogue
// through the repository (the local cache when the server is unreachable) at once on opening
// and 300 ms after the last change of the field, and offers category chips once the categories
// have arrived; a chip searches at once. A failed category load says so over the list, with
// Retry where a retry may help; searching works without the chips. Pushed as a route, it pops with the chosen Product
// (as a QVariant), or with nothing on back. Only the latest search is shown.
class ProductPickerScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit ProductPickerScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }

private:
    QCoro::Task<std::vector<Product>> fetchProducts(QString query);
    QWidget* makeRow(const Product& product, QWidget* parent);
    QCoro::Task<> loadCategories();
    void onCategorySelected(std::optional<QString> categoryId);
    void choose(const Product& product);

    AppServices& m_services;
    std::optional<QString> m_selectedCategory;

    SearchField* m_field;
    LoadView* m_categories;
    QVBoxLayout* m_chipSlot;
    SearchedList<Product>* m_list;
};

}  // namespace trovel
