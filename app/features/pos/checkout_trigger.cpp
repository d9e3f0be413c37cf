/*
 * Works out the button's state afresh from the cart, quote, location, tender and two flags at each
 * call, so a change to one of them reaches the bar only through the next redraw().
 */
#include "features/pos/checkout_trigger.h"

#include "core/theme/app_colors.h"
#include "features/pos/cart_locations.h"
#include "features/pos/cart_quote.h"
#include "features/pos/cart_tender.h"
#include "features/pos/cart_total_bar.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/tender_input.h"

namespace trovel {

CheckoutTrigger::CheckoutTrigger(const CartModel& cart, const CartQuote& quote, const CartLocations& locations,
                                 const CartTender& tender, CartTotalBar& bar, QObject* parent)
    : QObject(parent), m_cart(cart), m_quote(quote), m_locations(locations), m_tender(tender), m_bar(bar)
{
    connect(&m_bar, &CartTotalBar::checkoutClicked, this, [this] {
        // Tested again at the press, because the bar shows what the last redraw() gave it and the
        // cart or quote may have changed since.
        if (enabled())
            Q_EMIT requested();
    });
}

bool CheckoutTrigger::enabled() const
{
    if (m_submitting || m_saleWaiting || m_cart.isEmpty() || m_cart.isFrozen() || !m_tender.balanced())
        return false;
    // While online with a quote for an earlier state of the cart, both sides are false, so the
    // button stays disabled until the cart is priced again.
    return m_quote.pricesCart() || (m_quote.offline() && m_locations.selected());
}

void CheckoutTrigger::redraw()
{
    QString label;
    QColor colour;
    // Offline comes first, so a credit sale rung up offline reads "Queue Sale (Offline)" and not
    // "Charge on Credit".
    if (m_quote.offline()) {
        label = QStringLiteral("Queue Sale (Offline)");
        colour = AppColors::pending;
    } else if (m_tender.method() == QLatin1String(TenderInput::credit)) {
        label = QStringLiteral("Charge on Credit");
        colour = AppColors::secondary;
    } else {
        label = QStringLiteral("Charge Cash");
        colour = AppColors::primary;
    }
    // m_submitting belongs to this trigger alone; the frozen cart counts as busy too, so a charge
    // begun elsewhere on the same cart also shows.
    m_bar.showCheckout(label, colour, m_submitting || m_cart.isFrozen(), enabled());
}

}  // namespace trovel
