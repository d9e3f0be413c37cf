#pragma once

#include "counter_cashier.h"
#include "counter_choices.h"
#include "sale_record.h"

#include "shared/catalogue/product.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <array>
#include <optional>
#include <random>
#include <vector>

namespace trovel {
class CartPanel;
class InvoiceDetailScreen;
}

namespace trovel::test {
class FaultProxy;
}

namespace trovel::soak {

struct SoakClient;

// The kind of booking the counter's checkout posts are, for the proxy's plan and figures.
inline const QString counterBooking = QStringLiteral("counter sale");

// What the counter's sales went through.
struct TillFigures {
    std::array<int, counterPaths> byPath{};
    int invoicesOpened = 0;
    int queued = 0;
    int soldUnshown = 0;  // the server took it, with no invoice to show
    int overrides = 0;
    int pressedAgain = 0;  // presses after a failure shown at the counter
    int editsTried = 0;
    int panelsClosed = 0;
};

// The sales rung up at the counter, each as a cashier does it: products in the app's cart, the
// location, the tender (cash, credit to a customer, split rows of two and three), the checkout
// button, the dialogs answered, and the button pressed again after every failure shown until
// the outcome is known: an invoice opened, or the sale queued. Now and then a cart edit is
// tried while the sale's post is under way, or the counter is left while it is. Each sale is
// written down as charged, with the ids its posts carried, as they went out.
class CounterTill {
public:
    CounterTill(test::FaultProxy& proxy, quint32 seed);

    // Once, with faults off: a customer with room on credit, one over a small limit, and the
    // products sold.
    QCoro::Task<> prepare(SoakClient& client);
    QCoro::Task<> ringUp(SoakClient& client, int number);

    const std::vector<SaleRecord>& sales() const { return m_sales; }
    const TillFigures& figures() const { return m_figures; }
    // What the counter did wrong while the sales were rung up.
    const QStringList& findings() const { return m_findings; }
    const QStringList& otherDialogs() const { return m_cashier.otherDialogs(); }

    // How one press of the checkout button ended.
    enum class PressEnd { invoiceOpened, soldUnshown, queued, failed, counterLeft };

private:
    bool drawn(int percent);
    QCoro::Task<CartPanel*> pricedCart(SoakClient& client);
    QCoro::Task<PressEnd> endOfPress(SoakClient& client, QPointer<CartPanel> panel, int sheetsBefore,
                                     int noticesBefore, int number);
    // Taps a product and steps a line while the sale's post is under way; the cart must stay.
    void tryEdits(SoakClient& client, const SaleRecord& sale);
    // The cashier looks at the invoice opened until it has loaded (or failed to), then closes it.
    QCoro::Task<> invoiceLoaded(const InvoiceDetailScreen& shown);
    QCoro::Task<QSet<QString>> outboxIds(SoakClient& client);

    test::FaultProxy& m_proxy;
    std::mt19937 m_random;
    CounterCashier m_cashier;
    std::optional<CounterCustomers> m_customers;
    std::vector<Product> m_products;  // the loose one first
    int m_rungUp = 0;
    std::vector<SaleRecord> m_sales;
    TillFigures m_figures;
    QStringList m_findings;
};

}  // namespace trovel::soak
