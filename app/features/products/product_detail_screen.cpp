/*
 * Loads one product, lays it out as cards, then fetches the stock summary and redraws with this
 * product's line. load() is the one path that fills m_product: the constructor, the refresh
 * button, F5, retry, a status change and a saved edit all lead to it. Every redraw goes through
 * rebuildCards, which ends in showActions, so title, buttons and cards follow the same record. A
 * saved edit or status change also sets m_changed, which handleBack hands to the opener.
 */
#include "features/products/product_detail_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/ui/load_view.h"
#include "core/ui/write_step.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "features/products/product_detail_cards.h"
#include "features/products/product_form_screen.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/reports/reports_api.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

// The permission that showActions asks the session for before it shows the edit and status
// buttons.
const QString manage = QStringLiteral("product.manage");

}  // namespace

ProductDetailScreen::ProductDetailScreen(AppServices& services, QString productId, QWidget* parent)
    : QWidget(parent),
      m_services(services),
      m_api(services.apiClient()),
      m_session(services.authSession()),
      m_productId(std::move(productId))
{
    AppTheme::fillBackground(this);

    m_bar = new ScreenTitleBar(QStringLiteral("Product Detail"), this);
    QToolButton* refresh = m_bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                            QStringLiteral("product_detail_refresh_button"));
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    m_editButton = m_bar->addAction(QStringLiteral("edit"), QStringLiteral("Edit Product"),
                                    QStringLiteral("product_detail_edit_button"));
    connect(m_editButton, &QToolButton::clicked, this, [this] { detach(edit()); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { detach(load()); });

    const ScrollingColumn cards = makeScrollingColumn(this, QMargins(16, 16, 16, 24), 12);
    cards.area->setObjectName(QStringLiteral("product_detail_cards"));
    QWidget* holder = cards.holder;
    m_cards = cards.rows;

    // Created once and kept for the life of the screen. rebuildCards takes it out of the layout
    // and puts it back, unlike the cards, which it deletes.
    m_toggle = new QPushButton(holder);
    m_toggle->setObjectName(QStringLiteral("product_detail_toggle_status_button"));
    connect(m_toggle, &QPushButton::clicked, this, [this] { detach(toggleActive()); });

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("product_detail_error");
    parts.content = cards.area;
    m_view = new LoadView(this, parts, this);
    // The held product decides whether there is content, so a product from an earlier load still
    // counts while a new one is on its way.
    m_view->setHasContent([this] { return m_product.has_value(); });
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_view, 1);

    // With no product yet, this hides the edit and status buttons and sets the general title
    // before the first reply arrives.
    showActions();
    detach(load());
}

bool ProductDetailScreen::isLoading() const
{
    return m_view->isLoading();
}

void ProductDetailScreen::handleBack()
{
    Navigator::popFrom(this, QVariant::fromValue(m_changed));
}

// Works in two steps: the product first, then its stock line. The cards are drawn after the first
// step, so a slow or failed summary does not hold back the product.
QCoro::Task<> ProductDetailScreen::load()
{
    QPointer<ProductDetailScreen> self(this);
    // This number marks the load. It is used for the product reply and again after the summary, so
    // that an older load cannot write over a newer one.
    const quint64 request = m_view->begin();
    const bool loaded = co_await m_view->settle(request, ProductAdminApi(m_api).getDetail(m_productId),
                                               [this](ProductDetail product) {
                                                   m_product = std::move(product);
                                                   rebuildCards();
                                               });
    if (!loaded)
        co_return;

    try {
        const StockSummary summary = co_await ReportsApi(m_api).stockSummary();
        // The screen may have closed during the wait, so that is tested first; only then may
        // m_view and the other members be touched.
        if (!Navigator::stillOpen(self) || !m_view->isLatest(request))
            co_return;
        const auto line = std::find_if(summary.products.begin(), summary.products.end(),
                                       [this](const StockSummaryLine& l) { return l.productId == m_productId; });
        // A summary that arrived without this product clears the line, and the stock card
        // disappears. That differs from a failed summary, which leaves the line alone.
        m_stockLine = line == summary.products.end() ? std::nullopt : std::optional(*line);
        rebuildCards();
    } catch (...) {
        // Without the summary the stock card keeps what it showed.
    }
}

QCoro::Task<> ProductDetailScreen::toggleActive()
{
    if (!m_product)
        co_return;
    QPointer<ProductDetailScreen> self(this);
    // Fixed before the dialog opens. The question, the button and the request all use this value,
    // so a reload finishing behind the dialog cannot turn a confirmed "Deactivate" into an
    // activation.
    const bool target = !m_product->active;
    const QString title = target ? QStringLiteral("Activate Product") : QStringLiteral("Deactivate Product");
    const QString message =
        target ? QStringLiteral("This product will become available again for sale, purchase, and receiving.")
               : QStringLiteral("This product will no longer appear in search, sale, or receiving screens. Its "
                                "history is kept intact.");
    const QString confirmText = target ? QStringLiteral("Activate") : QStringLiteral("Deactivate");
    const QColor confirmColor = target ? AppColors::success : AppColors::error;
    const bool yes = co_await confirm(this, title, message, confirmText, confirmColor, QStringLiteral("Cancel"),
                                      QStringLiteral("product_detail_confirm_status_button"));
    if (!yes || !Navigator::stillOpen(self))
        co_return;

    WriteOptions<void> options;
    // Marks the change before reloading, so the opener still learns of it if the reload fails or
    // the user leaves meanwhile.
    options.reload = [this] {
        m_changed = true;
        return load();
    };
    // showActions reads this flag to disable the status button while the write runs.
    options.busy = &m_busy;
    options.showBusy = [this] { showActions(); };
    co_await runWrite(this, ProductAdminApi(m_api).setActive(m_productId, target), std::move(options));
}

QCoro::Task<> ProductDetailScreen::edit()
{
    if (!m_product)
        co_return;
    // The form receives its own copy of the product, so typing in it does not alter this screen.
    // Closing it without a saved result gives no value or false, and both end here without a
    // reload.
    const std::optional<bool> saved = co_await Navigator::pushForFrom<bool>(this, new ProductFormScreen(m_services, *m_product));
    if (!saved.value_or(false))
        co_return;
    m_changed = true;
    co_await load();
}

// Safe to call at any time, with or without a product. The buttons need both the permission and a
// loaded product, and the status button offers the opposite of the present state.
void ProductDetailScreen::showActions()
{
    const bool mayManage = m_session.hasPermission(manage);
    m_bar->setTitle(m_product ? m_product->name : QStringLiteral("Product Detail"));
    m_editButton->setVisible(mayManage && m_product);
    m_toggle->setVisible(mayManage && m_product);
    m_toggle->setEnabled(!m_busy);
    if (m_product) {
        const bool active = m_product->active;
        m_toggle->setText(active ? QStringLiteral("Deactivate Product") : QStringLiteral("Activate Product"));
        const QColor color = active ? AppColors::error : AppColors::success;
        m_toggle->setIcon(IconFont::icon(active ? QStringLiteral("block") : QStringLiteral("check"), color, 20));
        // Both %1 places take the same colour, so text and border match: error colour to
        // deactivate, success colour to activate.
        m_toggle->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; }").arg(color.name()));
    }
}

void ProductDetailScreen::rebuildCards()
{
    // Taking an item from a layout does not delete its widget, so the two are deleted separately.
    // The status button is spared because it is added again below, and the closing stretch has no
    // widget at all.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (item->widget() && item->widget() != m_toggle)
            delete item->widget();
        delete item;
    }
    if (!m_product)
        return;
    QWidget* holder = m_cards->parentWidget();
    const ProductDetail& product = *m_product;
    m_cards->addWidget(productHeaderCard(product, holder));
    // Without a stock line the card is left out rather than shown with a zero, which would claim a
    // known quantity.
    if (m_stockLine)
        m_cards->addWidget(productStockCard(*m_stockLine, holder));
    m_cards->addWidget(productPricingCard(product, holder));
    m_cards->addWidget(productInventoryCard(product, holder));
    m_cards->addWidget(productTaxCard(product, holder));
    m_cards->addWidget(productHandlingCard(product, holder));
    if (QWidget* barcodes = productBarcodesCard(product, holder))
        m_cards->addWidget(barcodes);
    if (QWidget* aliases = productAliasesCard(product, holder))
        m_cards->addWidget(aliases);
    // The button goes in after the last card and the stretch follows it, so spare height gathers
    // at the bottom instead of spreading the cards apart.
    m_cards->addWidget(m_toggle);
    m_cards->addStretch(1);
    showActions();
}

}  // namespace trovel
