#include "features/pos/cart_panel.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/json/json_read.h"
#include "core/json/read_error.h"
#include "core/local/local_database.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_row.h"
#include "features/pos/cart_line_list.h"
#include "features/pos/cart_model.h"
#include "features/pos/cart_total_bar.h"
#include "features/pos/customer_picker_screen.h"
#include "features/pos/customer_tile.h"
#include "features/pos/pos_api.h"
#include "features/pos/split_tender_editor.h"
#include "features/pos/tender_input.h"
#include "root/app_services.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int quoteDelayMs = 250;
const QString locationsCacheKey = QStringLiteral("locations");
const QString cash = QString::fromLatin1(TenderInput::cash);
const QString credit = QString::fromLatin1(TenderInput::credit);

// Leads what a quote reply that cannot be read broke.
const QString unreadableQuoteText = QStringLiteral("The server's price for this cart could not be read: ");

bool isNetworkError(const ApiError& error) { return error.code() == QLatin1String("NETWORK_ERROR"); }

QWidget* offlineBanner(QWidget* parent)
{
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("offline_checkout_banner"));
    band->setStyleSheet(QStringLiteral("#offline_checkout_banner { background: %1; border: 1px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(AppColors::pendingLight.name(), AppColors::pending.name()));
    auto* icon = new QLabel(band);
    icon->setPixmap(IconFont::icon(QStringLiteral("wifi_off"), AppColors::pending, 20).pixmap(20, 20));
    QLabel* text = styledLabel(QStringLiteral("Offline — sale will be queued and priced when back online"), 13,
                               QFont::DemiBold, AppColors::pendingText, band);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    return band;
}

QPushButton* segment(const QString& text, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CartPanel::CartPanel(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_cart(services.cartModel()), m_tenderMethod(cash)
{
    m_quoteTimer = new QTimer(this);
    m_quoteTimer->setObjectName(QStringLiteral("quote_timer"));
    runWhileOpen(m_quoteTimer, this, quoteDelayMs, [this] { detach(refreshQuote()); });

    m_offlineBanner = offlineBanner(this);
    m_lineList = new CartLineList(m_cart, this);
    m_emptyState = new EmptyState(QStringLiteral("shopping_cart"), QStringLiteral("Cart is empty"), this);
    m_emptyState->setObjectName(QStringLiteral("cart_empty"));

    m_checkoutArea = new QWidget(this);
    auto* area = new QVBoxLayout(m_checkoutArea);
    area->setContentsMargins(0, 8, 0, 0);
    area->setSpacing(10);

    // Fulfilment location.
    m_locationRow = new QWidget(m_checkoutArea);
    auto* locationColumn = new QVBoxLayout(m_locationRow);
    locationColumn->setContentsMargins(0, 0, 0, 0);
    locationColumn->setSpacing(4);
    QLabel* locationLabel = styledLabel(QStringLiteral("Fulfillment Location"), 12, QFont::DemiBold,
                                        AppColors::secondaryText, m_locationRow);
    m_locationChooser = new DropDown(m_locationRow);
    m_locationChooser->setObjectName(QStringLiteral("fulfillment_location_dropdown"));
    m_locationChooser->setPlaceholderText(QStringLiteral("Fulfillment Location"));
    locationColumn->addWidget(locationLabel);
    locationColumn->addWidget(m_locationChooser);
    connect(m_locationChooser, &QComboBox::activated, this, [this](int index) {
        const QString id = m_locationChooser->itemData(index).toString();
        if (id.isEmpty())
            return;
        m_selectedLocation = id;
        redraw();
    });
    area->addWidget(m_locationRow);

    // The single tender.
    m_tenderToggle = new QWidget(m_checkoutArea);
    m_tenderToggle->setObjectName(QStringLiteral("tender_method_toggle"));
    m_tenderToggle->setStyleSheet(
        QStringLiteral("QPushButton { padding: 8px; border: 1px solid %1; border-radius: 8px; background: %2; }"
                       "QPushButton:checked { background: %3; color: %4; border-color: %4; font-weight: 600; }")
            .arg(AppColors::border.name(), AppColors::surface.name(), AppColors::primaryContainer.name(),
                 AppColors::onPrimaryContainer.name()));
    m_cashButton = segment(QStringLiteral("Cash"), QStringLiteral("tender_method_cash"), m_tenderToggle);
    m_creditButton = segment(QStringLiteral("Credit"), QStringLiteral("tender_method_credit"), m_tenderToggle);
    m_tenderButtons = new QButtonGroup(m_tenderToggle);
    m_tenderButtons->setExclusive(true);
    m_tenderButtons->addButton(m_cashButton);
    m_tenderButtons->addButton(m_creditButton);
    auto* segments = new QHBoxLayout(m_tenderToggle);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    segments->addWidget(m_cashButton, 1);
    segments->addWidget(m_creditButton, 1);
    connect(m_cashButton, &QPushButton::clicked, this, [this] {
        m_tenderMethod = cash;
        redraw();
    });
    connect(m_creditButton, &QPushButton::clicked, this, [this] {
        m_tenderMethod = credit;
        redraw();
    });
    area->addWidget(m_tenderToggle);

    // Split payment.
    m_splitSwitchRow = new SwitchRow(QStringLiteral("Split payment"), QStringLiteral("split_payment_switch"), false,
                                     m_checkoutArea);
    m_splitSwitch = m_splitSwitchRow->toggle();
    connect(m_splitSwitch, &SwitchButton::toggled, this, &CartPanel::toggleSplitPayment);
    area->addWidget(m_splitSwitchRow);

    m_splitEditor = new SplitTenderEditor(m_checkoutArea);
    connect(m_splitEditor, &SplitTenderEditor::edited, this, [this] { redraw(); });
    connect(m_splitEditor, &SplitTenderEditor::addClicked, this, &CartPanel::addTenderRow);
    connect(m_splitEditor, &SplitTenderEditor::removeClicked, this, &CartPanel::removeTenderRow);
    area->addWidget(m_splitEditor);

    m_customerTile = new CustomerTile(m_checkoutArea);
    connect(m_customerTile, &CustomerTile::tapped, this, [this] { detach(pickCustomer()); });
    connect(m_customerTile, &CustomerTile::clearClicked, this, &CartPanel::clearCustomer);
    area->addWidget(m_customerTile);

    m_errorLabel = styledLabel(QString(), 13, QFont::Normal, AppColors::error, m_checkoutArea);
    m_errorLabel->setObjectName(QStringLiteral("cart_error_text"));
    area->addWidget(m_errorLabel);

    m_totalBar = new CartTotalBar(m_checkoutArea);
    connect(m_totalBar, &CartTotalBar::checkoutClicked, this, [this] {
        if (checkoutEnabled())
            Q_EMIT checkoutRequested();
    });
    area->addWidget(m_totalBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(m_offlineBanner);
    layout->addWidget(m_lineList, 1);
    layout->addWidget(m_emptyState, 1);
    layout->addWidget(m_checkoutArea);

    connect(&m_cart, &CartModel::changed, this, &CartPanel::onCartChanged);
    connect(&m_cart, &CartModel::frozenChanged, this, [this] { redraw(); });
    m_lineList->sync(m_cart.lines());
    redraw(RedrawLocations);

    detach(loadLocations());
    detach(refreshQuote());
}

CartPanel::~CartPanel() = default;

// ---- State read by the checkout ----

std::vector<TenderRowValue> CartPanel::tenderRows() const
{
    std::vector<TenderRowValue> rows;
    rows.reserve(m_splitEditor->rows().size());
    for (const TenderRow* row : m_splitEditor->rows())
        rows.push_back({row->method(), row->amountText()});
    return rows;
}

std::optional<Decimal> CartPanel::splitTenderSum() const
{
    Decimal sum;
    for (const TenderRow* row : m_splitEditor->rows()) {
        const std::optional<Decimal> amount = Decimal::parse(row->amountText().trimmed());
        if (!amount)
            return std::nullopt;
        sum += *amount;
    }
    return sum;
}

std::optional<Decimal> CartPanel::remainingSplitAmount() const
{
    if (!m_quote)
        return std::nullopt;
    const std::optional<Decimal> sum = splitTenderSum();
    if (!sum)
        return std::nullopt;
    return m_quote->grandTotal - *sum;
}

std::optional<Decimal> CartPanel::estimatedOfflineTotal() const
{
    return estimatedTotalOf(m_cart.lines());
}

bool CartPanel::anyCreditTender() const
{
    if (!m_splitPayment)
        return m_tenderMethod == credit;
    const auto& rows = m_splitEditor->rows();
    return std::any_of(rows.begin(), rows.end(), [](const TenderRow* row) { return row->method() == credit; });
}

bool CartPanel::quotePricesCart() const { return m_quote && m_quoteRevision == m_cartRevision; }

bool CartPanel::checkoutEnabled() const
{
    if (m_submitting || m_cart.isEmpty() || m_cart.isFrozen())
        return false;
    if (m_splitPayment) {
        const std::optional<Decimal> remaining = remainingSplitAmount();
        if (!remaining || !remaining->isZero())
            return false;
    }
    return quotePricesCart() || (m_offline && m_selectedLocation);
}

// ---- What a checkout changes ----

void CartPanel::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    redraw();
}

void CartPanel::setOffline(bool offline)
{
    if (offline)
        goOffline();
    else
        m_offline = false;
    redraw();
}

void CartPanel::setErrorText(std::optional<QString> text)
{
    m_errorText = std::move(text);
    redraw();
}

void CartPanel::clearQuote()
{
    m_quote.reset();
    redraw();
}

void CartPanel::clearCustomer()
{
    m_customer.reset();
    redraw();
}

// ---- Cart and quote ----

void CartPanel::onCartChanged()
{
    ++m_cartRevision;
    m_lineList->sync(m_cart.lines());
    redraw();
    scheduleQuoteRefresh();
}

void CartPanel::scheduleQuoteRefresh()
{
    // Restarting drops the pending refresh: a burst of changes asks for one quote.
    m_quoteTimer->start();
}

QCoro::Task<> CartPanel::refreshQuote()
{
    QPointer<CartPanel> self(this);
    // A newer request retires every one still running.
    const std::uint64_t request = ++m_latestQuoteRequest;
    if (m_cart.isEmpty()) {
        m_quote.reset();
        m_quoting = false;
        m_errorText = standingError();
        redraw();
        co_return;
    }
    const std::uint64_t revision = m_cartRevision;
    m_quoting = true;
    m_errorText = standingError();
    redraw();
    // Whatever ends the latest request ends quoting.
    const auto quotingEnds = qScopeGuard([self, request] {
        if (Navigator::stillOpen(self) && self->m_latestQuoteRequest == request && self->m_quoting) {
            self->m_quoting = false;
            self->redraw();
        }
    });

    std::optional<ApiError> failure;
    std::optional<QString> unreadable;
    try {
        QuoteResult quote = co_await PosApi(m_services.apiClient()).quote(m_cart.lines());
        if (!Navigator::stillOpen(self) || m_latestQuoteRequest != request)
            co_return;
        m_quote = std::move(quote);
        m_quoteRevision = revision;
        m_offline = false;
        m_quoting = false;
        redraw();
        co_return;
    } catch (const ApiError& error) {
        failure = error;
    } catch (const ReadError& error) {
        unreadable = QString::fromUtf8(error.what());
    }
    if (!Navigator::stillOpen(self) || m_latestQuoteRequest != request)
        co_return;
    // No quote is shown after a failure: the one there was priced another cart.
    m_quote.reset();
    m_quoting = false;
    if (unreadable) {
        m_errorText = unreadableQuoteText + *unreadable;
        m_offline = false;
    } else if (isNetworkError(*failure)) {
        m_errorText = standingError();
        goOffline();
    } else {
        m_errorText = failure->message();
        m_offline = false;
    }
    redraw();
}

void CartPanel::goOffline()
{
    m_offline = true;
    m_tenderMethod = cash;
    // The split switch is hidden while offline: leaving split payment keeps the sale queueable.
    leaveSplitPayment();
}

// ---- Locations ----

QCoro::Task<> CartPanel::loadLocations()
{
    QPointer<CartPanel> self(this);
    LocalDatabase& database = m_services.localDatabase();
    std::optional<ApiError> failure;
    try {
        std::vector<LocationInfo> locations = co_await PosApi(m_services.apiClient()).listLocations();
        Json cached = Json::array();
        for (const LocationInfo& location : locations)
            cached.push_back(location.toJson());
        co_await database.setCache(locationsCacheKey, fromStd(cached.dump()));
        if (!Navigator::stillOpen(self))
            co_return;
        applyLocations(std::move(locations));
        co_return;
    } catch (const ApiError& error) {
        failure = error;
    }

    if (isNetworkError(*failure)) {
        const std::optional<QString> text = co_await database.getCache(locationsCacheKey);
        if (text) {
            const Json cached = Json::parse(toStd(*text), nullptr, /*allow_exceptions=*/false);
            if (!cached.is_array())
                throw ReadError("The cached location list is not a list");
            std::vector<LocationInfo> locations;
            for (const Json& item : cached)
                locations.push_back(LocationInfo::fromJson(asObject(item, "locations")));
            if (!Navigator::stillOpen(self))
                co_return;
            applyLocations(std::move(locations));
            co_return;
        }
    }
    if (!Navigator::stillOpen(self))
        co_return;
    m_locationError = QStringLiteral("Failed to load locations: ") + failure->message();
    m_errorText = m_locationError;
    redraw();
}

void CartPanel::applyLocations(std::vector<LocationInfo> locations)
{
    m_locations = std::move(locations);
    if (m_locations.size() == 1)
        m_selectedLocation = m_locations.front().id;
    redraw(RedrawLocations);
}

// ---- Tenders ----

void CartPanel::toggleSplitPayment(bool on)
{
    m_splitPayment = on;
    m_splitEditor->clearRows();
    if (on)
        m_splitEditor->addRow(m_tenderMethod, m_quote ? m_quote->grandTotal.toFixed(2) : QString());
    redraw();
}

void CartPanel::leaveSplitPayment()
{
    if (!m_splitPayment)
        return;
    m_splitPayment = false;
    m_splitEditor->clearRows();
}

void CartPanel::addTenderRow()
{
    const std::optional<Decimal> remaining = remainingSplitAmount();
    m_splitEditor->addRow(cash, remaining && remaining->sign() > 0 ? remaining->toFixed(2) : QString());
    redraw();
}

void CartPanel::removeTenderRow(int index)
{
    m_splitEditor->removeRow(index);
    redraw();
}

// ---- Customer ----

QCoro::Task<> CartPanel::pickCustomer()
{
    QPointer<CartPanel> self(this);
    Navigator* navigator = Navigator::root();
    if (!navigator)
        co_return;
    const std::optional<CustomerSummary> picked =
        co_await navigator->pushFor<CustomerSummary>(new CustomerPickerScreen(m_services));
    // Back without a choice keeps the customer there was.
    if (!picked || !Navigator::stillOpen(self))
        co_return;
    m_customer = *picked;
    redraw();
}

// ---- Drawing ----

void CartPanel::redraw(unsigned parts)
{
    const bool hasLines = !m_cart.isEmpty();
    m_lineList->setVisible(hasLines);
    m_emptyState->setVisible(!hasLines);
    m_checkoutArea->setVisible(hasLines);
    m_offlineBanner->setVisible(m_offline);

    if (parts & RedrawLocations) {
        const QSignalBlocker quiet(m_locationChooser);
        m_locationChooser->clear();
        for (const LocationInfo& location : m_locations)
            m_locationChooser->addItem(location.name, location.id);
    }
    m_locationRow->setVisible(m_locations.size() >= 2);
    {
        const int selected = m_selectedLocation ? m_locationChooser->findData(*m_selectedLocation) : -1;
        if (m_locationChooser->currentIndex() != selected) {
            const QSignalBlocker quiet(m_locationChooser);
            m_locationChooser->setCurrentIndex(selected);
        }
    }

    // While a sale of the cart is under way, from this panel or another, nothing of it changes.
    const bool editable = !m_cart.isFrozen();
    m_lineList->setEditable(editable);
    m_locationChooser->setEnabled(editable);
    m_splitSwitchRow->setEnabled(editable);
    m_splitEditor->setEnabled(editable);
    m_customerTile->setEnabled(editable);

    m_tenderToggle->setVisible(!m_splitPayment);
    m_tenderToggle->setEnabled(!m_offline && editable);
    (m_tenderMethod == credit ? m_creditButton : m_cashButton)->setChecked(true);

    m_splitSwitchRow->setVisible(!m_offline);
    if (m_splitSwitch->isChecked() != m_splitPayment) {
        const QSignalBlocker quiet(m_splitSwitch);
        m_splitSwitch->setChecked(m_splitPayment);
    }
    m_splitEditor->setVisible(m_splitPayment);
    if (m_splitPayment) {
        const std::optional<Decimal> remaining = remainingSplitAmount();
        if (!remaining)
            m_splitEditor->showRemaining(QString(), AppColors::mainText);
        else if (remaining->isZero())
            m_splitEditor->showRemaining(QStringLiteral("Fully allocated"), AppColors::success);
        else
            m_splitEditor->showRemaining(QStringLiteral("Remaining: ") + money(remaining), AppColors::error);
    }

    m_customerTile->setVisible(!m_offline);
    m_customerTile->showCustomer(m_customer, anyCreditTender());

    m_errorLabel->setText(m_errorText.value_or(QString()));
    m_errorLabel->setVisible(m_errorText.has_value());

    redrawTotal();
    Q_EMIT stateChanged();
}

void CartPanel::redrawTotal()
{
    QString total;
    if (m_quoting)
        total = QStringLiteral("Calculating…");
    else if (m_quote)
        total = QStringLiteral("Total: ") + money(m_quote->grandTotal);
    else if (const std::optional<Decimal> estimate = m_offline ? estimatedOfflineTotal() : std::nullopt)
        total = QStringLiteral("Estimated: ") + money(estimate);
    else
        total = QStringLiteral("Total: —");
    const QString tax = m_quote && m_quote->taxTotal.sign() > 0
                            ? QStringLiteral("Includes ") + money(m_quote->taxTotal) + QStringLiteral(" GST tax")
                            : QString();
    m_totalBar->showTotal(total, tax);

    QString label;
    QColor colour;
    if (m_offline) {
        label = QStringLiteral("Queue Sale (Offline)");
        colour = AppColors::pending;
    } else if (m_tenderMethod == credit) {
        label = QStringLiteral("Charge on Credit");
        colour = AppColors::secondary;
    } else {
        label = QStringLiteral("Charge Cash");
        colour = AppColors::primary;
    }
    m_totalBar->showCheckout(label, colour, m_submitting || m_cart.isFrozen(), checkoutEnabled());
}

}  // namespace trovel
