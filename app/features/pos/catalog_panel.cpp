/*
 * Finds products by typed text, category or scanned code, shows them as cards and puts the chosen
 * one into the cart. Typing goes through a timer, while Enter, a category and a retry search at
 * once; all of them meet in runSearch(), which fills m_products and has showProducts() lay them on
 * reused cards. Categories and stock load separately and may arrive before or after the first
 * products. The work is done in coroutines, so after a wait each checks that the panel still
 * exists and is open before it touches a member. When a sale ends, the panel clears the search and
 * takes the focus back.
 */
#include "features/pos/catalog_panel.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/ui/first_show.h"
#include "core/ui/message_bar_host.h"
#include "core/widgets/searched_list.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "core/ui/route_timer.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/scrolling_column.h"
#include "shared/catalogue/category_chips.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/catalogue/product_card.h"
#include "shared/catalogue/product_repository.h"
#include "shared/reports/reports_api.h"
#include "shared/sales/cart_model.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace trovel {

namespace {

constexpr int fieldIconSize = 20;
// The bar of a product added to the cart.
const QColor addedBarTeal = QColor::fromRgba(0xFF0F766E);

// The pointer is tested first because it turns null when the panel is destroyed during a wait;
// only a living panel can be asked whether its route is still open.
bool stillShown(const QPointer<CatalogPanel>& panel)
{
    return panel && Navigator::stillOpen(panel);
}

// A full-width band: an icon and one line of text on a tinted, rounded background.
class NoticeBand : public QWidget {
public:
    // label is an output: the band creates and owns the text label and hands it back, so that the
    // caller can set its text.
    NoticeBand(const QString& icon, const QColor& accent, const QColor& background, const QColor& text,
               QLabel*& label, QWidget* parent)
        : QWidget(parent), m_background(background), m_border(accent)
    {
        // The border is the accent at 40 percent opacity, while the icon below uses the full
        // accent.
        m_border.setAlphaF(0.4);
        auto* image = new QLabel(this);
        image->setPixmap(IconFont::icon(icon, accent, fieldIconSize).pixmap(fieldIconSize, fieldIconSize));
        label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        QFont bold = label->font();
        bold.setPixelSize(13);
        bold.setWeight(QFont::DemiBold);
        label->setFont(bold);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        row->addWidget(image, 0, Qt::AlignTop);
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(m_background);
        // The half-pixel inset centres the 1px pen on whole pixels and keeps the border inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QColor m_background;
    QColor m_border;
};

}  // namespace

CatalogPanel::CatalogPanel(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_cart(services.cartModel())
    , m_field(new QLineEdit(this))
{
    m_field->setObjectName(QStringLiteral("search_field"));
    const QString label = QStringLiteral("Scan barcode or search (English / Tamil / SKU)");
    m_field->setPlaceholderText(label);
    m_field->setAccessibleName(label);
    // The built-in clear button stays off because m_clear takes its place, with its own icon,
    // object name and handler.
    m_field->setClearButtonEnabled(false);
    m_field->addAction(IconFont::icon(QStringLiteral("search"), AppColors::secondaryText, fieldIconSize),
                       QLineEdit::LeadingPosition);
    m_clear = m_field->addAction(IconFont::icon(QStringLiteral("clear"), AppColors::secondaryText, fieldIconSize),
                                 QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("search_clear_button"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setVisible(false);
    m_field->addAction(IconFont::icon(QStringLiteral("qr_code_scanner"), AppColors::secondaryText, fieldIconSize),
                       QLineEdit::TrailingPosition);
    // textChanged() also reports changes made by code, so the clear icon and the unmatched code
    // stay right after clear(). The code is compared trimmed: a space added after it does not drop
    // its message.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        if (m_unmatchedCode && text.trimmed() != *m_unmatchedCode)
            m_unmatchedCode.reset();
        showStatus();
    });
    // textEdited() reports only the user's typing. Code that clears the field therefore calls
    // onQueryChanged() itself, or the list would stay on the old search.
    connect(m_field, &QLineEdit::textEdited, this, &CatalogPanel::onQueryChanged);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { detach(searchCode()); });
    connect(m_clear, &QAction::triggered, this, [this] {
        m_field->clear();
        onQueryChanged(QString());
    });

    m_searchTimer = new QTimer(this);
    m_searchTimer->setObjectName(QStringLiteral("search_timer"));
    // The query is read when the timer fires, so only the last text of a burst of typing is
    // searched.
    runWhileOpen(m_searchTimer, this, searchDelayMs, [this] { detach(search(m_pendingQuery)); });

    QLabel* offlineText = nullptr;
    m_offlineBand = new NoticeBand(QStringLiteral("wifi_off"), AppColors::pending, AppColors::pendingLight,
                                   AppColors::pendingText, offlineText, this);
    m_offlineBand->setObjectName(QStringLiteral("offline_cache_banner"));
    offlineText->setText(QStringLiteral("Offline — showing cached products"));
    SearchResultsLook look;
    look.namePrefix = QStringLiteral("catalog");
    look.listKey = QStringLiteral("results_list");
    look.accent = AppColors::primary;
    look.track = AppColors::primaryContainer;
    look.errorTopMargin = 0;
    look.errorIcon = QStringLiteral("error_outline");
    look.errorIconColor = AppColors::error;
    look.emptyIcon = QStringLiteral("inventory_2");
    m_results = new SearchedListBase(this, look, makeScrollingColumn(nullptr, QMargins(0, 0, 4, 12), 10));
    // The stretch stays last and pushes the cards to the top; showProducts() inserts each new card
    // before it.
    m_results->rowsLayout()->addStretch(1);
    m_results->setHasContent([this] { return !m_products.empty(); });
    // A retry takes the text now in the field and the category now selected, which may differ from
    // those of the search that failed.
    m_results->onRetry([this] { return search(m_field->text()); });
    m_results->onShown([this] { showStatus(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);
    column->addWidget(m_field);
    // Holds the place of the chips between the field and the band, since they are made only once
    // the categories have arrived.
    m_chipsPlace = new QVBoxLayout;
    m_chipsPlace->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_chipsPlace);
    column->addWidget(m_offlineBand);
    column->addWidget(m_results, 1);

    // Each card follows the cart: its border and its "In Cart" badge.
    connect(&m_cart, &CartModel::changed, this, &CatalogPanel::showCartQuantities);
    connect(&m_cart, &CartModel::frozenChanged, this, [this] {
        // A sale that ended with the cart emptied was booked or queued; a failed one keeps its lines.
        if (!m_cart.isFrozen() && m_cart.isEmpty())
            readyForNextSale();
    });
    // focusSearchAfterSale() gives up while a modal window is open. Closing that window normally
    // moves the focus, which gives it another try here.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (m_focusAfterSale)
            focusSearchAfterSale();
    });

    showStatus();
    // The first loads start once the panel's screen is on the stack: a refusal that signs out
    // at once must replace that screen, not be covered by it.
    QMetaObject::invokeMethod(this, [this] {
        // Until this point the flag alone makes isLoading() true, so the panel does not look idle
        // before its first search has begun.
        m_firstSearchQueued = false;
        detach(loadCategories());
        detach(loadStock());
        detach(search(QString()));
    }, Qt::QueuedConnection);
    focusOnFirstShow(this, m_field);
}

CatalogPanel::~CatalogPanel() = default;

bool CatalogPanel::isLoading() const
{
    return m_firstSearchQueued || m_results->isLoading();
}

const std::optional<QString>& CatalogPanel::errorText() const
{
    return m_results->errorText();
}

QString CatalogPanel::queryText() const
{
    return m_field->text();
}

// m_cards never shrinks, so it can be longer than the result: with 12 cards and 5 products the
// first 5 are returned and the other 7 are hidden spares.
std::vector<ProductCard*> CatalogPanel::shownCards() const
{
    return {m_cards.begin(), m_cards.begin() + qsizetype(std::min(m_cards.size(), m_products.size()))};
}

// Starting a running timer restarts it, so the delay counts from the latest edit.
void CatalogPanel::onQueryChanged(const QString& text)
{
    m_pendingQuery = text;
    m_searchTimer->start();
}

// Searches at once with the field's present text, without the typing delay. An empty id means no
// category filter.
void CatalogPanel::onCategorySelected(std::optional<QString> categoryId)
{
    m_selectedCategory = std::move(categoryId);
    if (m_chips)
        m_chips->setSelected(m_selectedCategory);
    showStatus();
    detach(search(m_field->text()));
}

QCoro::Task<> CatalogPanel::search(QString text)
{
    co_await runSearch(std::move(text));
}

// Adds a product only when the code points to exactly one. It runs the search, then picks by exact
// SKU, or by a barcode match when there is a single hit. No hit is kept as the unmatched code for
// the empty message, and a product that was added clears the field for the next scan.
QCoro::Task<> CatalogPanel::searchCode()
{
    const QString code = m_field->text().trimmed();
    if (code.isEmpty())
        co_return;
    QPointer<CatalogPanel> self(this);
    // The code is searched now, not once the typing delay has passed.
    m_searchTimer->stop();
    const bool shown = co_await runSearch(code);
    // The order matters: m_results may be read only once the panel is known to be alive. A true
    // answer from runSearch() still covers a failed search, hence the test for an error text.
    if (!stillShown(self) || !shown || m_results->errorText())
        co_return;
    if (m_products.empty()) {
        m_unmatchedCode = code;
        showStatus();
        co_return;
    }
    const auto skuIs = [&code](const Product& product) { return product.sku.compare(code, Qt::CaseInsensitive) == 0; };
    std::optional<Product> chosen;
    // Being the only hit is not enough. A text that finds one product by its name alone shows that
    // card but adds nothing.
    if (m_products.size() == 1) {
        const Product& only = m_products.front();
        if (skuIs(only) || only.matchType.contains(QLatin1String("BARCODE"), Qt::CaseInsensitive))
            chosen = only;
    } else if (m_fromCache) {
        // The cache also answers the SKUs that start with the code, and says nothing of how each
        // matched: an SKU typed whole picks its one product among them.
        for (const Product& product : m_products) {
            if (!skuIs(product))
                continue;
            // A second product with the same SKU makes the code ambiguous, so the pick is dropped.
            // For the code "A1", hits "A1" and "A10" choose the first, while "A1" and "a1" choose
            // none, as case is ignored.
            if (chosen) {
                chosen.reset();
                break;
            }
            chosen = product;
        }
    }
    // Several hits, none named by the code: they stay shown, and nothing is added.
    if (!chosen || !addToCart(*chosen))
        co_return;
    // Text entered while the search was running is left alone. Clearing does not count as typing,
    // so the search for the full list has to be scheduled here.
    if (m_field->text().trimmed() == code) {
        m_field->clear();
        onQueryChanged(QString());
    }
}

// Returns true when this was still the latest search and the panel is open, even if the search
// failed; callers that need products must check errorText() as well. The ticket from begin() is
// what marks a search as overtaken.
QCoro::Task<bool> CatalogPanel::runSearch(QString text)
{
    QPointer<CatalogPanel> self(this);
    // Lives in this coroutine's frame, so fetch() can write to it while it is being awaited here.
    bool signedOut = false;
    const quint64 request = m_results->begin();
    co_await m_results->settle(request, fetch(text, m_selectedCategory, &signedOut), [this](ProductSearchResult result) {
        m_products = std::move(result.results);
        m_fromCache = result.fromCache;
        showProducts();
    });
    // Only the latest search speaks for the list; an older one that ends later is dropped.
    if (!stillShown(self) || !m_results->isLatest(request))
        co_return false;
    // A failed search leaves no card of the earlier one to be tapped into the cart.
    if (m_results->errorText() && !m_products.empty()) {
        m_products.clear();
        showProducts();
        m_results->refresh();
    }
    // Emitted for a failed search as well as a successful one, and before a sign-out starts.
    Q_EMIT searchApplied();
    if (signedOut)
        co_await logoutAfterRefusal();
    co_return true;
}

// Notes through signedOut whether the error was a refused sign-in, then throws it on, so that
// settle() still receives it like other failures. The text and category are taken by value because
// the coroutine keeps using them after its caller's arguments may be gone.
QCoro::Task<ProductSearchResult> CatalogPanel::fetch(QString text, std::optional<QString> categoryId, bool* signedOut)
{
    try {
        co_return co_await m_services.productRepository().search(text, categoryId);
    } catch (const ApiError& error) {
        *signedOut = error.code() == QLatin1String("UNAUTHENTICATED");
        throw;
    }
}

QCoro::Task<> CatalogPanel::logoutAfterRefusal()
{
    return m_services.routes().signOutToLogin(this);
}

QCoro::Task<> CatalogPanel::loadCategories()
{
    QPointer<CatalogPanel> self(this);
    ProductAdminApi api(m_services.apiClient());
    // The reply goes into a local first; the member is written only after the check that the panel
    // is still shown.
    std::vector<MasterDataOption> categories;
    try {
        categories = co_await api.listCategories();
    } catch (const ApiError&) {
        // Without a list there are no chips, and no message either.
        if (stillShown(self)) {
            m_loadingCategories = false;
            showCategories();
        }
        co_return;
    }
    if (!stillShown(self))
        co_return;
    m_categories = std::move(categories);
    m_loadingCategories = false;
    showCategories();
}

// Indexes the stock lines by product id for stockOf(). A failure leaves the index as it was.
QCoro::Task<> CatalogPanel::loadStock()
{
    QPointer<CatalogPanel> self(this);
    ReportsApi api(m_services.apiClient());
    StockSummary summary;
    try {
        summary = co_await api.stockSummary();
    } catch (const ApiError&) {
        // No badges then, and every product can be added.
        co_return;
    }
    if (!stillShown(self))
        co_return;
    QHash<QString, StockSummaryLine> stock;
    stock.reserve(qsizetype(summary.products.size()));
    for (StockSummaryLine& line : summary.products) {
        // The id is copied before the line is moved: the order in which arguments are evaluated is
        // not fixed, so the key must not be read from a line that is being moved away.
        const QString id = line.productId;
        stock.insert(id, std::move(line));
    }
    m_stockByProduct = std::move(stock);
    // Products may have arrived first and been shown without stock, so the cards on screen are
    // updated here; later ones get theirs in showProducts().
    for (ProductCard* card : shownCards())
        card->setStock(stockOf(card->product().id));
}

// Null means that the stock is unknown, not that it is zero. The pointer leads into
// m_stockByProduct and must not be kept beyond a change of that hash.
const StockSummaryLine* CatalogPanel::stockOf(const QString& productId) const
{
    const auto found = m_stockByProduct.constFind(productId);
    return found == m_stockByProduct.constEnd() ? nullptr : &*found;
}

// Both a tapped card and a scanned code end here. The result tells whether the product went into
// the cart; on false searchCode() leaves the code in the field.
bool CatalogPanel::addToCart(const Product& product)
{
    const auto refuse = [](QString text) {
        MessageBar bar;
        bar.text = std::move(text);
        bar.background = AppColors::error;
        bar.icon = QStringLiteral("error");
        showMessageBar(std::move(bar));
    };
    const StockSummaryLine* stock = stockOf(product.id);
    // A product without a stock line passes, so missing stock data does not stop a sale.
    if (stock && stock->isOutOfStock()) {
        refuse(product.name + QStringLiteral(" is out of stock — cannot add to cart"));
        return false;
    }
    // The cart being charged stays as charged; the cashier adds the product to the next sale.
    if (m_cart.isFrozen()) {
        refuse(product.name + QStringLiteral(" was not added: a sale is being charged. Add it once the sale is done."));
        return false;
    }
    m_cart.addProduct(product);
    MessageBar bar;
    bar.text = QStringLiteral("Added ") + product.name + QStringLiteral(" to cart");
    bar.background = addedBarTeal;
    bar.icon = QStringLiteral("check_circle");
    bar.duration = std::chrono::seconds(1);
    showMessageBar(std::move(bar));
    return true;
}

// Sets the band and the text for an empty list from the present state, so it is called after each
// change of that state. An unmatched code comes first, then a search or category without hits, and
// last an empty catalogue.
void CatalogPanel::showStatus()
{
    m_offlineBand->setVisible(m_fromCache);
    if (m_unmatchedCode)
        m_results->setEmptyText(QStringLiteral("No product with code ") + *m_unmatchedCode);
    else
        m_results->setEmptyText(!m_field->text().isEmpty() || m_selectedCategory
                                 ? QStringLiteral("No products matched your search")
                                 : QStringLiteral("No active products in the catalog yet"));
}

void CatalogPanel::readyForNextSale()
{
    if (!m_field->text().isEmpty()) {
        m_field->clear();
        onQueryChanged(QString());
    }
    // Remembers that the focus is still owed, so that an attempt that comes too early can be
    // repeated.
    m_focusAfterSale = true;
    // The sale's screen or notice opens right after the cart is emptied; the focus waits for it.
    QMetaObject::invokeMethod(this, [this] { focusSearchAfterSale(); }, Qt::QueuedConnection);
}

// The flag stays set while the panel is hidden or a modal window is open. The queued call, a focus
// change and the panel's next show each try again until one succeeds.
void CatalogPanel::focusSearchAfterSale()
{
    if (!m_focusAfterSale || !isVisible() || QApplication::activeModalWidget())
        return;
    // Cleared before setFocus(), because the focus change it causes leads straight back into this
    // method.
    m_focusAfterSale = false;
    m_field->setFocus(Qt::OtherFocusReason);
}

void CatalogPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued so that the focus is set after the show event has been dealt with.
    if (m_focusAfterSale)
        QMetaObject::invokeMethod(this, [this] { focusSearchAfterSale(); }, Qt::QueuedConnection);
}

// Lays m_products on the cards in order and must run after each change of that list. With 12 cards
// and 5 products, cards 0 to 4 are filled and shown and 5 to 11 are hidden.
void CatalogPanel::showProducts()
{
    QHash<QString, Decimal> inCart;
    for (const auto& line : m_cart.lines())
        inCart.insert(line->product.id, line->quantity);

    // Cards are kept from one search to the next; only the missing ones are made.
    while (m_cards.size() < m_products.size()) {
        auto* card = new ProductCard(m_results->rowsHolder());
        // The product is read from the card at the time of the tap, since the same card shows
        // other products after later searches.
        connect(card, &ProductCard::tapped, this, [this, card] { addToCart(card->product()); });
        // The number of cards so far is the index just behind the last card and before the
        // stretch.
        m_results->rowsLayout()->insertWidget(int(m_cards.size()), card);
        m_cards.push_back(card);
    }
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        ProductCard* card = m_cards[i];
        if (i < m_products.size()) {
            const Product& product = m_products[i];
            const auto quantity = inCart.constFind(product.id);
            card->showProduct(product, stockOf(product.id),
                              quantity == inCart.constEnd() ? std::nullopt : std::optional<Decimal>(*quantity));
            // Shown only after it has been filled, so a reused card does not reappear with its
            // earlier product.
            card->show();
        } else if (!card->isHidden()) {
            card->hide();
            // Only a card that was still showing is released; spares hidden by an earlier search
            // are passed over.
            card->release();
        }
    }
    // A new result starts at its top, not where the previous list was scrolled to.
    m_results->listArea()->verticalScrollBar()->setValue(0);
    chainTabOrder();
}

// Rebuilds the chips from m_categories. The old ones are hidden and forgotten at once, though
// deleted later, so chainTabOrder() no longer meets them. With no categories m_chips stays null,
// which its users check for.
void CatalogPanel::showCategories()
{
    if (m_chips) {
        m_chips->hide();
        m_chips->deleteLater();
        m_chips = nullptr;
    }
    if (m_categories.empty())
        return;
    // The callback holds a guarded pointer, so a chip's call does nothing once the panel is gone.
    QPointer<CatalogPanel> self(this);
    m_chips = new CategoryChips(
        QStringLiteral("category_chip"), m_categories,
        [self](std::optional<QString> categoryId) {
            if (self)
                self->onCategorySelected(std::move(categoryId));
        },
        this);
    // New chips know nothing of an earlier choice, so the selected category is handed to them.
    m_chips->setSelected(m_selectedCategory);
    m_chipsPlace->addWidget(m_chips);
    chainTabOrder();
}

// Tab goes from the field through the chips to the shown cards. Each call links only neighbours,
// so the chain is laid again whenever chips or cards change.
void CatalogPanel::chainTabOrder()
{
    QWidget* previous = m_field;
    if (m_chips) {
        for (QPushButton* chip : m_chips->buttons()) {
            setTabOrder(previous, chip);
            previous = chip;
        }
    }
    for (ProductCard* card : shownCards()) {
        setTabOrder(previous, card);
        previous = card;
    }
}

// Changes only the quantities on the shown cards. Unlike showProducts() it leaves the scroll
// position alone, so adding a product does not throw the list back to its top. A product missing
// from the cart gets no quantity, which also clears the mark of a removed line.
void CatalogPanel::showCartQuantities()
{
    QHash<QString, Decimal> inCart;
    for (const auto& line : m_cart.lines())
        inCart.insert(line->product.id, line->quantity);
    for (ProductCard* card : shownCards()) {
        const auto quantity = inCart.constFind(card->product().id);
        card->setInCart(quantity == inCart.constEnd() ? std::nullopt : std::optional<Decimal>(*quantity));
    }
}

}  // namespace trovel
