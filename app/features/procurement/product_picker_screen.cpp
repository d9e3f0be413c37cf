/*
 * Searches the catalogue by text and category and hands the tapped product back to the route that
 * opened the picker. Typing goes through a delay timer, while opening and choosing a chip call
 * search() directly. A search passes through m_search, which tracks loading, error and which
 * request is the latest; its result fills m_products, from which the rows are rebuilt. Categories
 * load separately, so their failure leaves searching untouched.
 */
#include "features/procurement/product_picker_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show_focus.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/search_result_rows.h"
#include "core/widgets/search_results_panel.h"
#include "features/pos/category_chips.h"
#include "features/pos/product_repository.h"
#include "features/procurement/product_picker_row.h"
#include "features/products/product_admin_api.h"
#include "root/app_services.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

ProductPickerScreen::ProductPickerScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_search(this, [this] { applyState(); }), m_delay(new QTimer(this))
{
    AppTheme::fillBackground(this);

    runWhileOpen(m_delay, this, searchDelayMs, [this] { detach(search(m_field->text())); });

    m_field = new SearchField(QStringLiteral("product_picker_search_field"),
                              QStringLiteral("Search by feed name, Tamil, or SKU"), this);
    // start() on a running timer begins the wait again, so changes at 0, 100 and 250 ms lead to
    // one search at about 550 ms.
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_delay->start(); });

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("product_picker");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 0;
    look.rowMargins = QMargins(16, 12, 16, 12);
    look.emptyIcon = QStringLiteral("shopping_basket");
    look.emptyText = QStringLiteral("No products found");
    m_results = new SearchResultsPanel(look, this);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    top->setSpacing(10);
    top->addWidget(m_field);
    // An empty slot holds the chips' place under the field until loadCategories() has something to
    // put there.
    m_chipSlot = new QVBoxLayout;
    m_chipSlot->setContentsMargins(0, 0, 0, 0);
    top->addLayout(m_chipSlot);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Select Product to Receive"), this));
    layout->addLayout(top);
    layout->addWidget(m_results, 1);

    applyState();
    setFocusProxy(m_field);
    focusOnFirstShow(this, m_field);
    detach(loadCategories());
    detach(search(QString()));
}

QCoro::Task<> ProductPickerScreen::search(QString query)
{
    // The number is taken before the repository is asked, so an answer that arrives after a newer
    // search began can be told apart and left out.
    const quint64 request = m_search.begin();
    // The cache's answer, when the server is unreachable, is shown like the server's.
    co_await m_search.settle(request, m_services.productRepository().search(query, m_selectedCategory),
                             [this](ProductSearchResult found) {
                                 // m_products is replaced first because rebuildRows() reads it.
                                 m_products = std::move(found.results);
                                 rebuildRows();
                             });
}

QCoro::Task<> ProductPickerScreen::loadCategories()
{
    QPointer<ProductPickerScreen> self(this);
    std::vector<MasterDataOption> categories;
    try {
        categories = co_await ProductAdminApi(m_services.apiClient()).listCategories();
    } catch (const ApiError&) {
        co_return;  // no chips; searching works without them
    }
    // The picker may have closed during the request, and adding chips would then touch a destroyed
    // layout. An empty list adds no chip row.
    if (!Navigator::stillOpen(self) || categories.empty())
        co_return;
    m_chipSlot->addWidget(new CategoryChips(
        QStringLiteral("product_picker_category_chip"), std::move(categories),
        [this](std::optional<QString> categoryId) { onCategorySelected(std::move(categoryId)); }, this));
}

// The category is stored before the search starts, because search() reads it from the member. The
// text is taken from the field as it stands, including a change still waiting for the timer.
void ProductPickerScreen::onCategorySelected(std::optional<QString> categoryId)
{
    m_selectedCategory = std::move(categoryId);
    if (auto* chips = findChild<CategoryChips*>())
        chips->setSelected(m_selectedCategory);
    detach(search(m_field->text()));
}

void ProductPickerScreen::applyState()
{
    // Whether there are products is passed along with loading and error, so the panel can tell an
    // empty result from one with rows.
    m_results->showState(m_search.isLoading(), m_search.errorText(), !m_products.empty());
}

void ProductPickerScreen::rebuildRows()
{
    showRowsFor(m_results, m_products, [this](const Product& product, QWidget* parent) {
        auto* row = new ProductPickerRow(product, parent);
        // The product is captured by copy: a reference into m_products would dangle once a later
        // search replaced the list.
        connect(row, &ProductPickerRow::tapped, this, [this, product] { choose(product); });
        return row;
    });
}

void ProductPickerScreen::choose(const Product& product)
{
    // Closes the picker with the product wrapped in a QVariant, which the opener has to unwrap as
    // a Product.
    Navigator::popFrom(this, QVariant::fromValue(product));
}

}  // namespace trovel
