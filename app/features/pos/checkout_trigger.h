#pragma once

#include <QObject>

namespace trovel {

class CartLocations;
class CartModel;
class CartQuote;
class CartTender;
class CartTotalBar;

// The checkout button of the cart: when it may be pressed, what it says, and its busy state
// while a checkout is under way. A press of the enabled button is requested().
class CheckoutTrigger : public QObject {
    Q_OBJECT
public:
    CheckoutTrigger(const CartModel& cart, const CartQuote& quote, const CartLocations& locations,
                    const CartTender& tender, CartTotalBar& bar, QObject* parent = nullptr);

    bool submitting() const { return m_submitting; }
    void setSubmitting(bool submitting) { m_submitting = submitting; }
    // A sale waiting unsaved is charged again or given up before another is charged.
    void setSaleWaiting(bool waiting) { m_saleWaiting = waiting; }
    // A sale needs lines nobody is charging yet, no sale waiting unsaved, tenders that cover the
    // total, and either a quote of the cart as it is or, offline, a location to queue it for.
    bool enabled() const;
    void redraw();

Q_SIGNALS:
    void requested();

private:
    const CartModel& m_cart;
    const CartQuote& m_quote;
    const CartLocations& m_locations;
    const CartTender& m_tender;
    CartTotalBar& m_bar;
    bool m_submitting = false;
    bool m_saleWaiting = false;
};

}  // namespace trovel
