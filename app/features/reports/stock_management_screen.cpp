/*
 * Shows the stock summary under a search field and status chips, and lets the user turn a
 * product's alerts on or off. A load stores the summary and hands its lines to the model; the
 * search and the chips then only change the model's view, without a new request. A toggle reads
 * the whole product, writes it back with the new flag and gives the write a reload to run. Both
 * paths swap the model's rows inside the list's keepPlace, and showChipsAndSwitches brings the
 * chips and switches in line with the summary, the filter and the busy flag.
 */
#include "features/reports/stock_management_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/search_field.h"
#include "features/reports/stock_line_list.h"
#include "shared/catalogue/catalogue_banner.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/catalogue/stored_product_read_back.h"
#include "shared/reports/reports_api.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace trovel {

namespace {

// Writes the product back with its new flag, then reads it back as the write's own confirmation.
QCoro::Task<> storeAlertFlag(ApiClient* client, QString productId, ProductDetail product)
{
    // The id is needed again for the read back, so only the product is moved.
    co_await ProductAdminApi(*client).putProduct(productId, std::move(product));
    co_await readStoredProductBack(client, productId,
                                   QStringLiteral("StockManagementScreen.toggleAlerts: reading the product back failed: "));
}

struct StockChipLook {
    StockFilter filter;
    const char* key;
    QColor colour;
};

// The order matters: the constructor builds the chips by this index, and showChipsAndSwitches
// pairs its texts with them by the same one.
const std::array<StockChipLook, 3> stockChips{{{StockFilter::all, "stock_filter_all", AppColors::primary},
                                               {StockFilter::lowStock, "stock_filter_low", AppColors::pending},
                                               {StockFilter::outOfStock, "stock_filter_out", AppColors::error}}};

// A chosen chip takes its own colour for text and edge over a 12 percent tint of it; the others
// are grey. The tint is written as HexArgb because the plain colour name would lose its alpha.
QString chipStyle(const QColor& colour, bool chosen)
{
    QColor tint = colour;
    tint.setAlphaF(0.12);
    const QColor edge = chosen ? colour : AppColors::border;
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1.5px solid %3; border-radius: 10px; "
                          "padding: 8px 6px; font-weight: 600; }")
        .arg(chosen ? tint.name(QColor::HexArgb) : AppColors::chipGrey.name(),
             chosen ? colour.name() : AppColors::secondaryText.name(), edge.name());
}

}  // namespace

StockManagementScreen::StockManagementScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    auto* title = new ScreenTitleBar(QStringLiteral("Stock Management"), this);
    QToolButton* refresh = title->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                            QStringLiteral("stock_management_refresh_button"));
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, [this] { detach(load()); });

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);
    m_search = new SearchField(QStringLiteral("stock_search_field"), QStringLiteral("Search product by name or SKU"), body);
    connect(m_search, &QLineEdit::textChanged, this, &StockManagementScreen::refilter);
    column->addWidget(m_search);

    m_chipRow = new QWidget(body);
    auto* chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    for (std::size_t i = 0; i < stockChips.size(); ++i) {
        auto* chip = new QPushButton(m_chipRow);
        chip->setObjectName(QLatin1String(stockChips[i].key));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, filter = stockChips[i].filter] { chooseFilter(filter); });
        chips->addWidget(chip, 1);
        m_chips[i] = chip;
    }
    column->addWidget(m_chipRow);

    m_list = new StockLineList(&m_model, body);
    m_list->setObjectName(QStringLiteral("stock_management_list"));
    connect(m_list, &StockLineList::alertToggleRequested, this, [this](int row) {
        // A copy, because the row's line belongs to the model and a reload replaces it while the
        // toggle is still waiting. The new state is the opposite of the one the card shows.
        const StockSummaryLine line = m_model.lineAt(row);
        detach(toggleAlerts(line, !line.stockAlertEnabled));
    });
    auto* nothing = new EmptyState(QStringLiteral("inventory_2"), QStringLiteral("No products found"));
    nothing->setObjectName(QStringLiteral("stock_management_empty"));
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("stock_management_error");
    parts.content = m_list;
    parts.empty = nothing;
    // The search and the chips stand above the list, so the thin bar says that it loads.
    parts.running = LoadRunning::bar;
    parts.barKey = QStringLiteral("stock_management_progress");
    parts.failureMargins = QMargins(0, 4, 0, 4);
    m_view = new LoadView(this, parts, body);
    // Counts filtered rows, so a search without a hit is treated as empty even when the summary
    // has products.
    m_view->setHasContent([this] { return m_model.rowCount() > 0; });
    m_view->onRetry([this] { return load(); });
    m_view->onShown([this] { showChipsAndSwitches(); });
    column->addWidget(m_view, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(catalogueBanner(QStringLiteral("inventory"), QStringLiteral("Live Stock Portal"),
                                      QStringLiteral("Real-time on-hand batches and automated reorder alerts"), this));
    layout->addWidget(body, 1);

    // Comes last, since load uses both the list and the view built above.
    detach(load());
}

// The summary is kept beside the model's copy of its lines, because the chips need its counts
// whatever the filter lets through. A reload keeps the search and filter, as setLines applies the
// ones already set.
QCoro::Task<> StockManagementScreen::load()
{
    co_await m_view->load(ReportsApi(m_services.apiClient()).stockSummary(), [this](StockSummary found) {
        m_summary = std::move(found);
        m_list->keepPlace([this] { m_model.setLines(m_summary->products); });
    });
}

QCoro::Task<> StockManagementScreen::toggleAlerts(StockSummaryLine line, bool enabled)
{
    // One toggle at a time: a request that arrives while another is under way is dropped, not
    // queued.
    if (m_toggling)
        co_return;
    // The screen can be destroyed while a request is awaited, so this pointer is checked before
    // any member is used again.
    QPointer<StockManagementScreen> self(this);
    // Lives until the coroutine ends, so the busy flag spans both the read and the write, and its
    // callback updates the switches.
    const BusyFlagScope toggling(this, m_toggling, [this] { showChipsAndSwitches(); });
    // The whole product is written back, so it is read first; nothing is written when that fails.
    std::optional<ProductDetail> stored;
    try {
        stored = co_await ProductAdminApi(m_services.apiClient()).getDetail(line.productId);
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar(error.message());
        co_return;
    }
    // If the screen was closed during the read, the toggle ends here and nothing is written.
    if (!Navigator::stillOpen(self))
        co_return;
    WriteOptions<void> options;
    options.done = line.name + (enabled ? QStringLiteral(": alerts turned on") : QStringLiteral(": alerts turned off"));
    // The card's own flag isn't edited here; its switch shows the new state once a reload brings a
    // fresh summary.
    options.reload = [this] { return load(); };
    // The copy is made from the product just read, not from the summary line, which is used only
    // for its id and name.
    co_await runWrite(this, storeAlertFlag(&m_services.apiClient(), line.productId, stored->copyWith(enabled)),
                      std::move(options));
}

void StockManagementScreen::chooseFilter(StockFilter filter)
{
    m_filter = filter;
    refilter();
}

// Serves both the search field and the chips, reading the current text and filter together. The
// view is refreshed after the model, because its content check asks for the new row count.
void StockManagementScreen::refilter()
{
    m_list->keepPlace([this] { m_model.setView(m_search->text(), m_filter); });
    m_view->refresh();
}

void StockManagementScreen::showChipsAndSwitches()
{
    // The chips stay hidden until a first summary arrives, as they would have no counts to show. A
    // later load replaces the summary and never empties it, so they remain during a reload.
    m_chipRow->setVisible(m_summary.has_value());
    if (m_summary) {
        // The totals come from the summary, not the visible rows: with 40 products and a search
        // that matches 3, the first chip still reads "All (40)".
        const std::array<QString, 3> texts{
            QStringLiteral("All (") + QString::number(m_summary->products.size()) + QLatin1Char(')'),
            QStringLiteral("Low Stock (") + QString::number(m_summary->lowStockCount) + QLatin1Char(')'),
            QStringLiteral("Out of Stock (") + QString::number(m_summary->outOfStockCount) + QLatin1Char(')')};
        for (std::size_t i = 0; i < m_chips.size(); ++i) {
            m_chips[i]->setText(texts[i]);
            m_chips[i]->setStyleSheet(chipStyle(stockChips[i].colour, stockChips[i].filter == m_filter));
        }
    }
    // Outside the summary check, so the switches follow the busy flag in either case.
    m_model.setSwitchesEnabled(!m_toggling);
}

}  // namespace trovel
