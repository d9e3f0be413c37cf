/*
 * Joins the cart's parts into one panel: the parts own their state and signal a change, and
 * redraw() then brings the whole panel in line with it. A cart change first syncs the line cards
 * and then redraws; quote, location and tender changes go straight to redraw(). The panel itself
 * holds the message line, the customer and the notice of an unsaved sale, and its setters store
 * the new value before redrawing. stateChanged() closes each redraw, so the checkout can read the
 * getters from there.
 */
#include "features/pos/cart_panel.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/ui/navigator.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/yielding_scroll_area.h"
#include "features/pos/cart_line_list.h"
#include "features/pos/cart_locations.h"
#include "features/pos/cart_quote.h"
#include "features/pos/cart_total_bar.h"
#include "features/pos/checkout_trigger.h"
#include "features/pos/customer_tile.h"
#include "shared/customers/customer_picker_screen.h"
#include "shared/sales/cart_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The least height the payment's parts keep when the window is low: two rows of a split.
constexpr int optionsFloorHeight = 120;

QWidget* offlineBanner(QWidget* parent)
{
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("offline_checkout_banner"));
    // The selector names the band, so the border and background do not spread to the labels inside
    // it, as they would with a bare rule.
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

}  // namespace

CartPanel::CartPanel(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_cart(services.cartModel())
{
    // Made first, so it counts each cart change before the panel redraws for it.
    m_quote = new CartQuote(services.apiClient(), m_cart, this);

    m_offlineBanner = offlineBanner(this);
    m_lineList = new CartLineList(m_cart, this);
    m_emptyState = new EmptyState(QStringLiteral("shopping_cart"), QStringLiteral("Cart is empty"), this);
    m_emptyState->setObjectName(QStringLiteral("cart_empty"));

    // The payment's parts scroll inside the panel when the window is too low for them (a split
    // of many rows), so the total and the checkout button below them always stay in view.
    auto* options = new QWidget;
    auto* optionRows = new QVBoxLayout(options);
    optionRows->setContentsMargins(0, 8, 0, 0);
    optionRows->setSpacing(10);

    m_locations = new CartLocations(services.apiClient(), services.localDatabase(), options);
    optionRows->addWidget(m_locations);

    m_tender = new CartTender(*m_quote, options);
    optionRows->addWidget(m_tender);

    m_customerTile = new CustomerTile(options);
    connect(m_customerTile, &CustomerTile::tapped, this, [this] { detach(pickCustomer()); });
    connect(m_customerTile, &CustomerTile::clearClicked, this, &CartPanel::clearCustomer);
    optionRows->addWidget(m_customerTile);

    m_errorLabel = styledLabel(QString(), 13, QFont::Normal, AppColors::error, options);
    m_errorLabel->setObjectName(QStringLiteral("cart_error_text"));
    optionRows->addWidget(m_errorLabel);
    optionRows->addStretch(1);

    m_checkoutArea = new QWidget(this);
    auto* area = new QVBoxLayout(m_checkoutArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(10);
    m_options = new YieldingScrollArea(options, optionsFloorHeight, m_checkoutArea);
    m_options->setObjectName(QStringLiteral("cart_checkout_options"));
    area->addWidget(m_options, 1);
    m_totalBar = new CartTotalBar(m_checkoutArea);
    area->addWidget(m_totalBar);
    m_trigger = new CheckoutTrigger(m_cart, *m_quote, *m_locations, *m_tender, *m_totalBar, this);
    connect(m_trigger, &CheckoutTrigger::requested, this, &CartPanel::checkoutRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(m_offlineBanner);
    // The list and the empty state have the same stretch, and redraw() shows one of the two, so
    // they take turns in the same space.
    layout->addWidget(m_lineList, 1);
    layout->addWidget(m_emptyState, 1);
    layout->addWidget(m_checkoutArea);

    // The message line after a quote: the quote's failure, else the location failure, which
    // stands as long as there is no list. A message of another cause (a checkout's check) stays
    // until its own cause ends it or the cart is emptied; only the quote's own earlier failure goes
    // with a new quote.
    connect(m_quote, &CartQuote::failureChanged, this, [this] {
        // With the quote failure "A" on the line, the next refresh clears the failure, m_errorText
        // still equals m_quoteFailureShown, and the line falls back to the location failure or to
        // nothing. A checkout message "B" does not match and stays while the cart has lines.
        if (m_quote->failureText())
            m_errorText = m_quote->failureText();
        else if (m_cart.isEmpty() || !m_errorText || m_errorText == m_quoteFailureShown)
            m_errorText = m_locations->loadError();
        // Recorded last, because the comparison above needs the failure of the previous call.
        m_quoteFailureShown = m_quote->failureText();
    });
    connect(m_quote, &CartQuote::wentOffline, m_tender, &CartTender::leaveForOffline);
    // The failure handler above does not redraw, as CartQuote emits changed() after each
    // failureChanged(); the message is then already in place.
    connect(m_quote, &CartQuote::changed, this, &CartPanel::redraw);
    connect(m_locations, &CartLocations::changed, this, &CartPanel::redraw);
    // A location failure stands on the line until a later load ends it.
    connect(m_locations, &CartLocations::failureChanged, this, [this](const std::optional<QString>& before) {
        // The ended failure is compared with the text on the line, so a message that came from
        // elsewhere is left alone.
        if (m_locations->loadError())
            m_errorText = m_locations->loadError();
        else if (before && m_errorText == before)
            m_errorText.reset();
        redraw();
    });
    connect(m_tender, &CartTender::changed, this, &CartPanel::redraw);
    connect(&m_cart, &CartModel::changed, this, [this] {
        m_lineList->sync(m_cart.lines());
        redraw();
    });
    connect(&m_cart, &CartModel::frozenChanged, this, &CartPanel::redraw);
    // The cart is app-wide and may hold lines from before this panel existed, for which no
    // changed() will come.
    m_lineList->sync(m_cart.lines());
    redraw();

    // Started after the connections and the first draw: a refresh of an empty cart emits its
    // signals before it returns, and a slot connected later would miss them.
    detach(m_locations->load());
    detach(m_quote->refresh());
}

CartPanel::~CartPanel() = default;

// ---- State read by the checkout ----

const std::optional<QuoteResult>& CartPanel::quote() const { return m_quote->quote(); }

bool CartPanel::quoting() const { return m_quote->quoting(); }

bool CartPanel::submitting() const { return m_trigger->submitting(); }

bool CartPanel::offline() const { return m_quote->offline(); }

const std::vector<LocationInfo>& CartPanel::locations() const { return m_locations->locations(); }

const std::optional<QString>& CartPanel::selectedLocation() const { return m_locations->selected(); }

std::optional<Decimal> CartPanel::estimatedOfflineTotal() const { return m_quote->estimatedOfflineTotal(); }

bool CartPanel::quotePricesCart() const { return m_quote->pricesCart(); }

bool CartPanel::checkoutEnabled() const { return m_trigger->enabled(); }

// ---- What a checkout changes ----

void CartPanel::setSubmitting(bool submitting)
{
    // The trigger learns it first, because redraw() reads submitting() back to set the notice's
    // buttons.
    m_trigger->setSubmitting(submitting);
    redraw();
}

// No redraw() here: the quote's setOffline() emits changed(), which is connected to it.
void CartPanel::setOffline(bool offline) { m_quote->setOffline(offline); }

void CartPanel::setErrorText(std::optional<QString> text)
{
    m_errorText = std::move(text);
    redraw();
}

void CartPanel::setUnsavedSale(std::optional<QString> summary)
{
    // An equal summary keeps the notice as it is, and no stateChanged() goes out.
    if (summary == m_unsavedSale)
        return;
    m_unsavedSale = std::move(summary);
    // A changed summary replaces the whole notice. delete accepts the null of a panel without one,
    // and the pointer is reset at once because redraw() tests it before looking for buttons.
    delete m_unsavedNotice;
    m_unsavedNotice = nullptr;
    if (m_unsavedSale) {
        auto* notice = new AlertBanner(QStringLiteral("Not saved on this computer: a sale of %1 waits. Charging it "
                                                      "again sends or queues that same sale; give it up only to "
                                                      "charge another.")
                                           .arg(*m_unsavedSale),
                                       true, this);
        notice->setObjectName(QStringLiteral("unsaved_sale_notice"));
        QPushButton* charge = notice->addAction(QStringLiteral("Charge Again"));
        charge->setObjectName(QStringLiteral("unsaved_sale_charge"));
        connect(charge, &QPushButton::clicked, this, &CartPanel::chargeUnsavedRequested);
        QPushButton* giveUp = notice->addAction(QStringLiteral("Give Up"));
        giveUp->setObjectName(QStringLiteral("unsaved_sale_give_up"));
        connect(giveUp, &QPushButton::clicked, this, &CartPanel::giveUpUnsavedRequested);
        // Index 1 lies between the offline banner at 0 and the line list. The cast holds because
        // the constructor gave the panel a QVBoxLayout.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, notice);
        // A child added to a widget already on screen stays hidden until it is shown.
        notice->show();
        m_unsavedNotice = notice;
    }
    m_trigger->setSaleWaiting(m_unsavedSale.has_value());
    redraw();
}

// As with setOffline(), the quote's changed() brings the redraw.
void CartPanel::clearQuote() { m_quote->clear(); }

void CartPanel::clearCustomer()
{
    m_customer.reset();
    redraw();
}

// ---- Customer ----

QCoro::Task<> CartPanel::pickCustomer()
{
    const std::optional<CustomerSummary> picked =
        co_await Navigator::pushForFrom<CustomerSummary>(this, new CustomerPickerScreen(m_services));
    // Back without a choice keeps the customer there was.
    if (!picked)
        co_return;
    m_customer = *picked;
    redraw();
}

// ---- Drawing ----

void CartPanel::redraw()
{
    // What follows is set from the present state and not from what changed, so callers need not
    // say what they altered, and a second call in a row gives the same picture.
    const bool hasLines = !m_cart.isEmpty();
    const bool offline = m_quote->offline();
    m_lineList->setVisible(hasLines);
    m_emptyState->setVisible(!hasLines);
    m_checkoutArea->setVisible(hasLines);
    m_offlineBanner->setVisible(offline);

    // While a sale of the cart is under way, from this panel or another, nothing of it changes.
    const bool editable = !m_cart.isFrozen();
    m_lineList->setEditable(editable);
    m_locations->setEditable(editable);
    m_tender->redraw(editable);
    m_customerTile->setEnabled(editable);
    // Offline the tile goes out of view, but m_customer is not cleared here, so the tile comes
    // back with the same customer.
    m_customerTile->setVisible(!offline);
    m_customerTile->showCustomer(m_customer, m_tender->anyCredit());

    m_errorLabel->setText(m_errorText.value_or(QString()));
    // Visibility follows the optional and not the text, so without a message the label takes no
    // room in the layout.
    m_errorLabel->setVisible(m_errorText.has_value());

    if (m_unsavedNotice) {
        // Submitting alone is not enough: the cart can be frozen through another panel, and then
        // the waiting sale must not be charged or given up from here either.
        const bool busy = m_trigger->submitting() || m_cart.isFrozen();
        for (auto* action : m_unsavedNotice->findChildren<QPushButton*>())
            action->setEnabled(!busy);
    }

    m_totalBar->showTotal(m_quote->totalText(), m_quote->taxText());
    m_trigger->redraw();
    Q_EMIT stateChanged();
}

}  // namespace trovel
