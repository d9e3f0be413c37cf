#pragma once

#include "sale_record.h"

#include "shared/customers/customer_summary.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace trovel {
class CartModel;
class CartPanel;
}

namespace trovel::soak {

struct SoakClient;

// The ways the counter charges a sale, taken in turn.
enum class CounterPath { cash, credit, creditOverLimit, splitOfTwo, splitOfThree };
inline constexpr int counterPaths = 5;
const char* counterPathName(CounterPath path);

// The customers the counter bills: one with room on credit, one over a small limit.
struct CounterCustomers {
    CustomerSummary withRoom;
    CustomerSummary overLimit;
};

// What the cashier enters at the counter for one sale, and again on coming back to it.
struct CounterChoices {
    CounterPath path = CounterPath::cash;
    std::optional<CustomerSummary> customer;
    std::vector<std::pair<QString, QString>> splitRows;  // method, amount as typed
};

// The choices of a path for a cart that comes to total: a split of two pays 40% cash and the
// rest by UPI, a split of three 30% cash, 30% on credit and the rest by bank.
CounterChoices choicesFor(CounterPath path, const Decimal& total, const CounterCustomers& customers);

// Enters the choices into the panel as a cashier does: the shop's location, the tender, the
// customer through the picker, the split rows; throws when the checkout button is not then
// enabled.
QCoro::Task<> enterChoices(SoakClient& client, CartPanel* panel, CounterChoices choices);

// The sale the panel is set to charge with the choices.
SaleCharge chargeOf(const CartPanel& panel, const CounterChoices& choices);

// The cart's lines: product id and quantity.
std::vector<std::pair<QString, Decimal>> cartLines(const CartModel& cart);

}  // namespace trovel::soak
