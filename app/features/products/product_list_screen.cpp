/*
 * Shows the product list with search, an inactive switch, paging and stock badges. Refresh,
 * search, the switch and paging all go through the searched list, which calls back into
 * fetchProducts for records and makeRow for widgets. The stock summary is fetched separately and
 * the rows are then remade with badges. Paging rests on shared state: showMore sets how many rows
 * are wanted, and fetchProducts reads that and records the total and the query its rows belong to.
 */
#include "features/products/product_list_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/navigator.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_row.h"
#include "features/products/product_detail_screen.h"
#include "features/products/product_form_screen.h"
#include "features/products/product_list_row.h"
#include "shared/catalogue/catalogue_banner.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/reports/reports_api.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Only a total of exactly 1 takes the singular: 0 gives "0 products" and 1 gives "1 product".
QString countText(int total)
{
    return QStringLiteral("%1 product%2").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

// "137 products" when every match is on view, "50 of 137 products" while more wait on the server.
QString countText(int shown, int total)
{
    if (shown >= total)
        return countText(total);
    // The noun follows the total, not the rows shown, so 1 of 2 reads "1 of 2 products".
    return QStringLiteral("%1 of %2").arg(shown).arg(countText(total));
}

}  // namespace

ProductListScreen::ProductListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent),
      m_services(services),
      m_api(services.apiClient())
{
    AppTheme::fillBackground(this);

    auto* bar = new ScreenTitleBar(QStringLiteral("Products Master"), this);
    QToolButton* refresh =
        bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("product_list_refresh_button"));
    // The list is created further down; the lambda reads m_list only when clicked, after the
    // constructor has set it.
    connect(refresh, &QToolButton::clicked, this, [this] { detach(m_list->reload()); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { detach(m_list->reload()); });

    m_field = new SearchField(QStringLiteral("product_search_field"), QStringLiteral("Search by name or SKU"), this,
                              QStringLiteral("product_search_clear"));

    m_count = styledLabel(QString(), 12, QFont::DemiBold, AppColors::onPrimaryContainer, this);
    m_count->setObjectName(QStringLiteral("product_count_chip"));
    m_count->setWordWrap(false);
    m_count->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 4px 10px;")
                               .arg(AppColors::primaryContainer.name()));
    auto* showInactive = new SwitchRow(QStringLiteral("Show inactive"), QStringLiteral("product_show_inactive_switch"),
                                       false, this);
    connect(showInactive->toggle(), &SwitchButton::toggled, this, &ProductListScreen::setShowInactive);
    auto* filters = new QHBoxLayout;
    filters->addWidget(m_count);
    filters->addStretch(1);
    filters->addWidget(showInactive);

    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(16, 12, 16, 8);
    controls->setSpacing(10);
    controls->addWidget(catalogueBanner(QStringLiteral("inventory_2"), QStringLiteral("Products & Inventory Master"),
                                        QStringLiteral("Manage SKU specs, prices, stock rules & barcodes"), this));
    controls->addWidget(m_field);
    controls->addLayout(filters);

    SearchResultsLook look;
    look.namePrefix = QStringLiteral("product_list");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 4;
    look.errorIcon = QStringLiteral("error_outline");
    look.rowMargins = QMargins(16, 8, 16, 96);
    look.emptyIcon = QStringLiteral("inventory");
    look.emptyText = QStringLiteral("No products found");
    m_list = new SearchedList<ProductListItem>(
        this, m_field, look, searchDelayMs, [this](QString query) { return fetchProducts(std::move(query)); },
        [this](const ProductListItem& product, QWidget* parent) { return makeRow(product, parent); });
    m_list->setObjectName(QStringLiteral("product_list"));
    m_list->afterEachSearch([this] { return loadStockBadges(); });
    m_list->onShown([this] { showCount(); });
    m_count->setText(countText(0));

    // The next page, under the rows; scrolling to their end fetches it as well.
    m_more = new QPushButton(QStringLiteral("Show more"), m_list->rowsHolder());
    m_more->setObjectName(QStringLiteral("product_list_show_more"));
    m_more->setProperty("kind", QStringLiteral("text"));
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->hide();
    // Inserted before the layout's last item, which therefore stays at the end below the button.
    m_list->rowsLayout()->insertWidget(m_list->rowsLayout()->count() - 1, m_more, 0, Qt::AlignHCenter);
    connect(m_more, &QPushButton::clicked, this, [this] { detach(showMore()); });
    QScrollBar* scroll = m_list->listArea()->verticalScrollBar();
    // Only a scroll that moved the rows counts: a layout still settling never fetches.
    connect(scroll, &QScrollBar::valueChanged, this, [this, scroll](int value) {
        // A list too short to scroll has a maximum of 0, so a value of 0 would already count as
        // its end; the first test rules that out.
        if (value > 0 && value >= scroll->maximum() && hasMore() && !m_list->isLoading())
            detach(showMore());
    });
    // Clearing is a search of its own, at once; the delay its edit started is dropped.
    connect(m_field->clearAction(), &QAction::triggered, this, [this] { detach(load()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(controls);
    layout->addWidget(m_list, 1);

    auto* add = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Add Product"), this);
    add->setObjectName(QStringLiteral("product_add_fab"));
    connect(add, &QPushButton::clicked, this, [this] { detach(openCreate()); });
    disableWhileInFlight(add, ProductFormScreen::pendingCreate(services));

    setFocusProxy(m_field);
    // Comes last because the task starts running at once and its callbacks use the list, the count
    // label and the "Show more" button.
    detach(load());
}

// An empty list has no next page, even if m_total still holds a figure from an earlier query. With
// 50 rows of 137 this is true, with 137 of 137 false.
bool ProductListScreen::hasMore() const
{
    return !m_list->records().empty() && int(m_list->records().size()) < m_total;
}

// Asks for one page beyond the rows on view: 50 shown makes 100 wanted. Both fields must be set
// before the reload, as fetchProducts reads them when it starts. The check at the top turns a
// second request during a load into nothing, whether it came from the button or from scrolling.
QCoro::Task<> ProductListScreen::showMore()
{
    if (!hasMore() || m_list->isLoading())
        co_return;
    m_extend = true;
    m_wanted = int(m_list->records().size()) + ProductAdminApi::pageSize;
    co_await m_list->reload();
}

void ProductListScreen::showCount()
{
    const int shown = int(m_list->records().size());
    // A failed search leaves no rows; a figure counted for an earlier query would stand for none.
    m_count->setVisible(shown > 0 || !m_list->errorText());
    m_count->setText(countText(shown, m_total));
    m_more->setVisible(hasMore());
    m_more->setEnabled(!m_list->isLoading());
}

// The new value must be stored before the load, since it becomes part of the query key. The
// changed key makes the fetch start again with a single page.
void ProductListScreen::setShowInactive(bool showInactive)
{
    m_showInactive = showInactive;
    detach(load());
}

QCoro::Task<> ProductListScreen::load()
{
    co_await m_list->search();
}

QCoro::Task<std::vector<ProductListItem>> ProductListScreen::fetchProducts(QString query)
{
    // The screen may be destroyed while a page is awaited, so members are touched after the loop
    // only if this pointer still holds.
    QPointer<ProductListScreen> self(this);
    const quint64 request = m_pages.begin();
    const bool active = !m_showInactive;
    const QString q = query.trimmed();
    // The prefix keeps the same search text apart for the two switch positions, and trimming means
    // that added outer spaces don't count as a new query.
    const QString key = (active ? QStringLiteral("active:") : QStringLiteral("inactive:")) + q;
    const bool sameRows = key == m_rowsKey;
    // More rows of the same query start after those shown; a reload brings back as many as were
    // shown, from the start, since a change may have moved any of them.
    std::vector<ProductListItem> found;
    if (m_extend && sameRows)
        found = m_list->records();
    // With 100 rows on view, a reload of the same query wants 100 again, while a new query wants
    // one page. The lower bound covers a last result that was empty or shorter than a page.
    const int wanted = sameRows ? std::max(m_wanted, ProductAdminApi::pageSize) : ProductAdminApi::pageSize;
    // Cleared before the first wait, so it applies to this fetch alone. If the fetch fails, the
    // next one starts from the first row but still aims for the raised m_wanted.
    m_extend = false;
    ProductAdminApi api(m_api);
    QSet<QString> ids;
    for (const ProductListItem& product : found)
        ids.insert(product.id);
    int total = 0;
    // The first round always runs, because the total is unknown until the server answers. The rows
    // held so far serve as the offset: for 100 wanted of 137, the requests start at 0 and 50.
    // Dropped duplicates can leave 99 rows, which leads to one more request, and its extra rows
    // are kept.
    for (bool first = true; first || (int(found.size()) < wanted && int(found.size()) < total); first = false) {
        ProductPage page = co_await api.list(active, q, int(found.size()));
        total = page.total;
        // A page short of 50 is all the server gives from there.
        const bool full = int(page.products.size()) >= ProductAdminApi::pageSize;
        bool added = false;
        for (ProductListItem& product : page.products) {
            if (ids.contains(product.id))
                continue;  // a row moved up a page since the last fetch is shown once
            ids.insert(product.id);
            found.push_back(std::move(product));
            added = true;
        }
        // A page that added nothing would leave the offset unchanged, and the same request would
        // repeat without end.
        if (!added || !full)
            break;
    }
    // An overtaken request still returns its rows but must not overwrite the state of the newer
    // one. A failed request throws before this point, so the earlier total and key stay.
    if (self && m_pages.isLatest(request)) {
        m_total = total;
        m_rowsKey = key;
        m_wanted = int(found.size());
    }
    co_return found;
}

QCoro::Task<> ProductListScreen::loadStockBadges()
{
    QPointer<ProductListScreen> self(this);
    std::optional<StockSummary> summary;
    try {
        summary = co_await ReportsApi(m_api).stockSummary();
    } catch (...) {
        // Without the summary the rows keep the badges they had.
    }
    if (!summary || !Navigator::stillOpen(self))
        co_return;
    // Replaced only once a new summary has arrived, so a product that is no longer in it loses its
    // badge. The map must be filled before the rows are remade, because makeRow looks up each
    // stock line there.
    m_stockLines.clear();
    for (const StockSummaryLine& line : summary->products)
        m_stockLines.insert(line.productId, line);
    m_list->remakeRows();
}

QWidget* ProductListScreen::makeRow(const ProductListItem& product, QWidget* parent)
{
    const auto stock = m_stockLines.constFind(product.id);
    auto* row = new ProductListRow(product, stock == m_stockLines.constEnd() ? nullptr : &*stock, parent);
    // The id is copied into the handler, as the product reference is only sure to be valid during
    // this call.
    connect(row, &ProductListRow::tapped, this, [this, id = product.id] { detach(openDetail(id)); });
    return row;
}

QCoro::Task<> ProductListScreen::openCreate()
{
    co_await openAndReload(new ProductFormScreen(m_services, std::nullopt));
}

QCoro::Task<> ProductListScreen::openDetail(QString productId)
{
    co_await openAndReload(new ProductDetailScreen(m_services, std::move(productId)));
}

// Waits until the opened screen closes and reloads only if it reported a change with true. Closing
// without a result counts as no change and leaves the list as it was.
QCoro::Task<> ProductListScreen::openAndReload(QWidget* screen)
{
    const std::optional<bool> changed = co_await Navigator::pushForFrom<bool>(this, screen);
    if (changed.value_or(false))
        co_await m_list->reload();
}

}  // namespace trovel
