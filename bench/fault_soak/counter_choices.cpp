/*
 * Turns a way of paying into concrete entries, types them into the cart panel and describes the
 * sale that should result. choicesFor works out the customer and split amounts from the quoted
 * total, enterChoices drives the panel's own widgets with them, and chargeOf combines them with
 * the panel's cart into the expected charge. The choices hold no pointer to a panel, so the same
 * ones can be entered again into a counter opened later.
 */
#include "counter_choices.h"

#include "screen_touch.h"
#include "soak_client.h"
#include "state_wait.h"

#include "core/ui/navigator.h"
#include "features/pos/cart_panel.h"
#include "shared/customers/customer_picker_screen.h"
#include "shared/sales/cart_model.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <stdexcept>

namespace trovel::soak {

namespace {

const QString shopLocation = QStringLiteral("loc-shop");

// The amount in paise as two-decimal text.
QString amountText(qint64 paise)
{
    // The paise are padded to two digits, so 12305 gives 123.05 and not 123.5.
    return QStringLiteral("%1.%2").arg(paise / 100).arg(paise % 100, 2, 10, QLatin1Char('0'));
}

// Two fixed decimals without the point are the paise: 123.4 becomes 123.40, then 12340.
qint64 paiseOf(const Decimal& amount) { return amount.toFixed(2).remove(QLatin1Char('.')).toLongLong(); }

// A split of three has a credit row too, but it is not counted here, because its methods are set
// row by row.
bool isCredit(CounterPath path) { return path == CounterPath::credit || path == CounterPath::creditOverLimit; }

QCoro::Task<> pickCustomer(SoakClient& client, CartPanel* panel, CustomerSummary customer)
{
    auto* tile = panel->findChild<QWidget*>(QStringLiteral("customer_picker_tile"));
    if (!tile || !tile->isVisible())
        throw std::runtime_error("the counter shows no customer tile");
    tap(tile);
    if (!qobject_cast<CustomerPickerScreen*>(client.desk.current()))
        throw std::runtime_error("the customer tile opened no customer picker");
    // The picker is closed with the customer as its result, so no search or list row is used.
    client.desk.navigator().pop(Navigator::Result(QVariant::fromValue(customer)));
    StateWait chosen(QStringLiteral("the picked customer to reach the cart"));
    chosen.wakeOn(panel, &CartPanel::stateChanged);
    // The id is compared because the panel may still hold the customer of an earlier sale.
    co_await chosen.until([panel, id = customer.id] { return panel->customer() && panel->customer()->id == id; });
}

}  // namespace

const char* counterPathName(CounterPath path)
{
    switch (path) {
    case CounterPath::cash: return "cash";
    case CounterPath::credit: return "credit";
    case CounterPath::creditOverLimit: return "credit over the limit";
    case CounterPath::splitOfTwo: return "split of two";
    case CounterPath::splitOfThree: return "split of three";
    }
    return "?";
}

CounterChoices choicesFor(CounterPath path, const Decimal& total, const CounterCustomers& customers)
{
    CounterChoices choices;
    choices.path = path;
    const qint64 paise = paiseOf(total);
    switch (path) {
    case CounterPath::cash: break;
    case CounterPath::credit: choices.customer = customers.withRoom; break;
    case CounterPath::creditOverLimit: choices.customer = customers.overLimit; break;
    case CounterPath::splitOfTwo: {
        // The division rounds down and the second row takes the remainder, so the rows add up to
        // the total: 1001 paise split into 400 and 601.
        const qint64 first = paise * 40 / 100;
        choices.splitRows = {{QStringLiteral("CASH"), amountText(first)}, {QStringLiteral("UPI"), amountText(paise - first)}};
        break;
    }
    case CounterPath::splitOfThree: {
        // The last row takes what rounding leaves: 1001 paise give 300, 300 and 401.
        const qint64 share = paise * 30 / 100;
        choices.customer = customers.withRoom;
        choices.splitRows = {{QStringLiteral("CASH"), amountText(share)},
                             {QStringLiteral("CREDIT"), amountText(share)},
                             {QStringLiteral("BANK"), amountText(paise - 2 * share)}};
        break;
    }
    }
    return choices;
}

QCoro::Task<> enterChoices(SoakClient& client, CartPanel* panel, CounterChoices choices)
{
    if (panel->selectedLocation() != shopLocation) {
        auto* chooser = panel->findChild<QComboBox*>(QStringLiteral("fulfillment_location_dropdown"));
        const int index = chooser ? chooser->findData(shopLocation) : -1;
        if (index < 0)
            throw std::runtime_error("the counter offers no shop location");
        chooser->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand for whatever listens to it.
        Q_EMIT chooser->activated(index);
    }
    // Split rows start afresh from the total, and the single tender shows only without them.
    if (panel->splitPayment())
        shownButton(panel, QStringLiteral("split_payment_switch"))->click();
    shownButton(panel, isCredit(choices.path) ? QStringLiteral("tender_method_credit") : QStringLiteral("tender_method_cash"))
        ->click();
    // A customer already on the panel with the right id is kept. One that this sale does not want
    // is cleared, or the sale would be billed to them.
    if (choices.customer) {
        if (!panel->customer() || panel->customer()->id != choices.customer->id)
            co_await pickCustomer(client, panel, *choices.customer);
    } else if (panel->customer()) {
        shownButton(panel, QStringLiteral("customer_picker_clear"))->click();
    }
    if (!choices.splitRows.empty()) {
        shownButton(panel, QStringLiteral("split_payment_switch"))->click();
        for (std::size_t i = 0; i < choices.splitRows.size(); ++i) {
            // Turning the switch on gives the first row; each later row has to be added before its
            // fields can be found by index.
            if (i > 0)
                shownButton(panel, QStringLiteral("add_tender_button"))->click();
            auto* method = panel->findChild<QComboBox*>(QStringLiteral("split_tender_method_%1").arg(i));
            auto* amount = panel->findChild<QLineEdit*>(QStringLiteral("split_tender_amount_%1").arg(i));
            if (!method || !amount || method->findData(choices.splitRows[i].first) < 0)
                throw std::runtime_error("the counter shows no split tender row to fill");
            method->setCurrentIndex(method->findData(choices.splitRows[i].first));
            amount->setText(choices.splitRows[i].second);
        }
    }
    if (!panel->checkoutEnabled())
        throw std::runtime_error(qPrintable(QStringLiteral("the counter does not let a %1 sale be charged")
                                                .arg(QString::fromLatin1(counterPathName(choices.path)))));
}

SaleCharge chargeOf(const CartPanel& panel, const CounterChoices& choices)
{
    SaleCharge charge;
    charge.locationId = shopLocation;
    charge.lines = cartLines(panel.cart());
    if (choices.customer)
        charge.customerId = choices.customer->id;
    // A single tender is recorded without an amount; only split rows name one, parsed from the
    // same text that was typed.
    if (choices.splitRows.empty())
        charge.tenders = {{isCredit(choices.path) ? QStringLiteral("CREDIT") : QStringLiteral("CASH"), std::nullopt}};
    for (const auto& [method, amount] : choices.splitRows)
        charge.tenders.push_back({method, Decimal::parse(amount)});
    return charge;
}

std::vector<std::pair<QString, Decimal>> cartLines(const CartModel& cart)
{
    // The cart's order is kept, so two results are equal only if the same products stand in the
    // same order with the same quantities.
    std::vector<std::pair<QString, Decimal>> lines;
    for (const auto& line : cart.lines())
        lines.emplace_back(line->product.id, line->quantity);
    return lines;
}

}  // namespace trovel::soak
