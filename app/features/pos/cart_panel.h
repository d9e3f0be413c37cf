#pragma once

#include "core/decimal.h"
#include "features/pos/cart_tender.h"
#include "shared/customers/customer_summary.h"
#include "shared/locations/location_info.h"
#include "shared/sales/quote_result.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace trovel {

class AppServices;
class CartLineList;
class CartLocations;
class CartModel;
class CartQuote;
class CartTotalBar;
class CheckoutTrigger;
class CustomerTile;
class YieldingScrollArea;

// The counter's cart: the lines of the app-wide cart with steppers, the server's quote, the
// fulfilment location, the payment, the customer, and offline mode, each kept by a part of its
// own; the panel lays them out, redraws them together and holds the message line. The checkout
// itself runs on top of it: the panel exposes its state read-only, the setters a checkout needs,
// and checkoutRequested().
class CartPanel : public QWidget {
    Q_OBJECT
public:
    explicit CartPanel(AppServices& services, QWidget* parent = nullptr);
    ~CartPanel() override;

    CartModel& cart() const { return m_cart; }

    // State.
    const std::optional<QuoteResult>& quote() const;
    bool quoting() const;
    bool submitting() const;
    bool offline() const;
    const std::optional<QString>& errorText() const { return m_errorText; }
    // What the panel says of the shop's sale waiting unsaved, if one waits.
    const std::optional<QString>& unsavedSale() const { return m_unsavedSale; }
    const std::vector<LocationInfo>& locations() const;
    const std::optional<QString>& selectedLocation() const;
    const QString& tenderMethod() const { return m_tender->method(); }
    const std::optional<CustomerSummary>& customer() const { return m_customer; }
    bool splitPayment() const { return m_tender->splitPayment(); }
    std::vector<TenderRowValue> tenderRows() const { return m_tender->rows(); }

    // Derived values, computed on demand.
    std::optional<Decimal> splitTenderSum() const { return m_tender->splitSum(); }
    std::optional<Decimal> estimatedOfflineTotal() const;
    bool anyCreditTender() const { return m_tender->anyCredit(); }
    // True when there is a quote and it answers the cart as it is now: no change of the cart
    // since the quote was asked for.
    bool quotePricesCart() const;
    bool checkoutEnabled() const;

    // What a checkout changes.
    void setSubmitting(bool submitting);
    // Going offline (a checkout that met a network failure) makes the tender cash and leaves
    // split payment, so the sale can still be queued.
    void setOffline(bool offline);
    void setErrorText(std::optional<QString> text);
    // Shows the sale waiting unsaved with its "Charge Again" and "Give Up", or none; while one
    // waits the checkout button stays disabled.
    void setUnsavedSale(std::optional<QString> summary);
    void clearQuote();
    void clearCustomer();

Q_SIGNALS:
    // The enabled checkout button was pressed.
    void checkoutRequested();
    // "Charge Again" and "Give Up" of the sale waiting unsaved.
    void chargeUnsavedRequested();
    void giveUpUnsavedRequested();
    // After every state update, once the panel has redrawn.
    void stateChanged();

private:
    QCoro::Task<> pickCustomer();
    // Redraws after a state update, then tells listeners.
    void redraw();

    AppServices& m_services;
    CartModel& m_cart;
    CartQuote* m_quote;

    std::optional<QString> m_errorText;
    std::optional<QString> m_quoteFailureShown;  // the quote failure last put on the message line
    std::optional<QString> m_unsavedSale;
    std::optional<CustomerSummary> m_customer;

    QWidget* m_offlineBanner;
    QWidget* m_unsavedNotice = nullptr;
    CartLineList* m_lineList;
    QWidget* m_emptyState;
    QWidget* m_checkoutArea;
    YieldingScrollArea* m_options;
    CartLocations* m_locations;
    CartTender* m_tender;
    CustomerTile* m_customerTile;
    QLabel* m_errorLabel;
    CartTotalBar* m_totalBar;
    CheckoutTrigger* m_trigger;
};

}  // namespace trovel
