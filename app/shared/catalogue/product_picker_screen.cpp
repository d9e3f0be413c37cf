/*
 * Runs the product picker: typed text and the chosen category together decide each search, and a
 * tapped row ends the screen with its product. The constructor builds the widgets first and only
 * then starts two independent loads, the categories and the first product list. The list asks for
 * data and rows through callbacks into the screen. The category is shared state: a chip writes it,
 * and each fetch reads it when it starts.
 */
#include "shared/catalogue/product_picker_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "shared/catalogue/category_chips.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/catalogue/product_picker_row.h"
#include "shared/catalogue/product_repository.h"

#include <QVBoxLayout>

namespace trovel {

ProductPickerScreen::ProductPickerScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    m_field = new SearchField(QStringLiteral("product_picker_search_field"),
                              QStringLiteral("Search by feed name, Tamil, or SKU"), this);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("product_picker");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 12);
    look.emptyIcon = QStringLiteral("shopping_basket");
    look.emptyText = QStringLiteral("No products found");
    // The list passes only the query text to the fetch callback; the category comes from the
    // screen itself, so a chip change needs no new callback.
    m_list = new SearchedList<Product>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchProducts(std::move(query)); },
        [this](const Product& product, QWidget* parent) { return makeRow(product, parent); });

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    top->setSpacing(10);
    top->addWidget(m_field);
    // The holder exists before the load does, giving the chips a place to go when the categories
    // arrive later.
    auto* chipHolder = new QWidget(this);
    m_chipSlot = new QVBoxLayout(chipHolder);
    m_chipSlot->setContentsMargins(0, 0, 0, 0);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("product_picker_categories_error");
    parts.content = chipHolder;
    parts.running = LoadRunning::bar;
    parts.failureLook = inlineFailureLook();
    parts.failureMargins = QMargins();
    m_categories = new LoadView(this, parts, this);
    m_categories->onRetry([this] { return loadCategories(); });
    top->addWidget(m_categories);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Select Product to Receive"), this));
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    setFocusProxy(m_field);
    focusOnFirstShow(this, m_field);
    // Started last, because a QCoro task runs at once up to its first suspension and these two
    // already use the widgets built above. Neither waits for the other, so products can appear
    // before the chips.
    detach(loadCategories());
    detach(m_list->search());
}

QCoro::Task<std::vector<Product>> ProductPickerScreen::fetchProducts(QString query)
{
    // The cache's answer, when the server is unreachable, is shown like the server's.
    ProductSearchResult found = co_await m_services.productRepository().search(query, m_selectedCategory);
    co_return std::move(found.results);
}

QWidget* ProductPickerScreen::makeRow(const Product& product, QWidget* parent)
{
    auto* row = new ProductPickerRow(product, parent);
    // The lambda holds its own copy of the product, since the reference may not outlive this call
    // while a tap comes later.
    connect(row, &ProductPickerRow::tapped, this, [this, product] { choose(product); });
    return row;
}

QCoro::Task<> ProductPickerScreen::loadCategories()
{
    co_await m_categories->load(ProductAdminApi(m_services.apiClient()).listCategories(),
                                [this](std::vector<MasterDataOption> categories) {
                                    // With no categories the slot simply stays empty, and searches
                                    // run without a category.
                                    if (categories.empty())
                                        return;
                                    m_chipSlot->addWidget(new CategoryChips(
                                        QStringLiteral("product_picker_category_chip"), std::move(categories),
                                        [this](std::optional<QString> categoryId) {
                                            onCategorySelected(std::move(categoryId));
                                        },
                                        this));
                                });
}

void ProductPickerScreen::onCategorySelected(std::optional<QString> categoryId)
{
    // Stored before the search starts, because the fetch reads the member; the other order could
    // search with the previous category. No value means no category filter.
    m_selectedCategory = std::move(categoryId);
    // No pointer to the chips is kept, so they are looked up among the screen's descendants; the
    // test covers the case where none were added.
    if (auto* chips = findChild<CategoryChips*>())
        chips->setSelected(m_selectedCategory);
    detach(m_list->search());
}

void ProductPickerScreen::choose(const Product& product)
{
    Navigator::popFrom(this, QVariant::fromValue(product));
}

}  // namespace trovel
