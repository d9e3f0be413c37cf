#pragma once

#include "core/decimal.h"
#include "features/customers/customer_summary.h"
#include "features/pos/location_info.h"
#include "features/pos/quote_result.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace trovel {

class AppServices;
class CartModel;
class CartLineList;
class CartTotalBar;
class CustomerTile;
class SplitTenderEditor;
class SwitchButton;
class SwitchRow;

// A split tender as the checkout reads it: the method code and the amount as typed.
struct TenderRowValue {
    QString method;
    QString amountText;
};

// The counter's cart: the lines of the app-wide cart with steppers, the server's quote (asked
// for 250 ms after the last change), the fulfilment location, the payment (one tender or split
// tenders), the customer, and offline mode. The checkout itself runs on top of it: the panel
// exposes its state read-only, the setters a checkout needs, and checkoutRequested().
class CartPanel : public QWidget {
    Q_OBJECT
public:
    explicit CartPanel(AppServices& services, QWidget* parent = nullptr);
    ~CartPanel() override;

    CartModel& cart() const { return m_cart; }

    // State.
    const std::optional<QuoteResult>& quote() const { return m_quote; }
    bool quoting() const { return m_quoting; }
    bool submitting() const { return m_submitting; }
    bool offline() const { return m_offline; }
    const std::optional<QString>& errorText() const { return m_errorText; }
    const std::vector<LocationInfo>& locations() const { return m_locations; }
    const std::optional<QString>& selectedLocation() const { return m_selectedLocation; }
    const QString& tenderMethod() const { return m_tenderMethod; }
    const std::optional<CustomerSummary>& customer() const { return m_customer; }
    bool splitPayment() const { return m_splitPayment; }
    std::vector<TenderRowValue> tenderRows() const;

    // Derived values, computed on demand.
    std::optional<Decimal> splitTenderSum() const;
    std::optional<Decimal> remainingSplitAmount() const;
    std::optional<Decimal> estimatedOfflineTotal() const;
    bool anyCreditTender() const;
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
    void clearQuote();
    void clearCustomer();

Q_SIGNALS:
    // The enabled checkout button was pressed.
    void checkoutRequested();
    // After every state update, once the panel has redrawn.
    void stateChanged();

private:
    // What a state update touched beyond the cheap parts, which are redrawn every time.
    enum Redraw : unsigned {
        RedrawBasic = 0,
        RedrawLocations = 1u << 0,
    };

    void onCartChanged();
    void scheduleQuoteRefresh();
    QCoro::Task<> refreshQuote();
    QCoro::Task<> loadLocations();
    QCoro::Task<> pickCustomer();
    void toggleSplitPayment(bool on);
    void addTenderRow();
    void removeTenderRow(int index);
    void applyLocations(std::vector<LocationInfo> locations);
    void goOffline();
    void leaveSplitPayment();
    // The panel's message line after a quote: the location failure stays until locations load.
    std::optional<QString> standingError() const { return m_locationError; }

    // Redraws after a state update, then tells listeners.
    void redraw(unsigned parts = RedrawBasic);
    void redrawTotal();

    AppServices& m_services;
    CartModel& m_cart;

    std::optional<QuoteResult> m_quote;
    bool m_quoting = false;
    bool m_submitting = false;
    bool m_offline = false;
    std::optional<QString> m_errorText;
    std::optional<QString> m_locationError;
    std::vector<LocationInfo> m_locations;
    std::optional<QString> m_selectedLocation;
    QTimer* m_quoteTimer;
    QString m_tenderMethod;
    std::optional<CustomerSummary> m_customer;
    bool m_splitPayment = false;

    // Every cart change counts one revision; a quote is kept with the revision it priced, and
    // only the reply to the latest request is applied.
    std::uint64_t m_cartRevision = 0;
    std::uint64_t m_quoteRevision = 0;
    std::uint64_t m_latestQuoteRequest = 0;

    QWidget* m_offlineBanner;
    CartLineList* m_lineList;
    QWidget* m_emptyState;
    QWidget* m_checkoutArea;
    QWidget* m_locationRow;
    QComboBox* m_locationChooser;
    QWidget* m_tenderToggle;
    QButtonGroup* m_tenderButtons;
    QPushButton* m_cashButton;
    QPushButton* m_creditButton;
    SwitchRow* m_splitSwitchRow;
    SwitchButton* m_splitSwitch;
    SplitTenderEditor* m_splitEditor;
    CustomerTile* m_customerTile;
    QLabel* m_errorLabel;
    CartTotalBar* m_totalBar;
};

}  // namespace trovel
