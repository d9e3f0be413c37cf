/*
 * Rings up sales at the counter and records what each was charged, which ids its posts carried and
 * how it ended. prepare must run before ringUp, since it makes the customers and the two products
 * that ringUp uses. ringUp fills the cart and enters the choices with faults off, then presses the
 * checkout button until endOfPress reports an outcome that settles the sale. Meanwhile the proxy's
 * signals note each post and may trigger an edit or a walk away. Comparing the outbox before and
 * after shows whether the sale was queued.
 */
#include "counter_till.h"

#include "fault_proxy.h"
#include "faults_off.h"
#include "screen_touch.h"
#include "soak_client.h"
#include "state_wait.h"

#include "core/ids/uuid.h"
#include "core/json/json.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/invoice_detail_screen.h"
#include "shared/catalogue/product_card.h"
#include "shared/catalogue/product_repository.h"
#include "shared/customers/customer_api.h"
#include "shared/customers/customer_fields.h"
#include "shared/sales/cart_model.h"

#include <QAbstractButton>
#include <QScopeGuard>

#include <stdexcept>

namespace trovel::soak {

namespace {

const QString looseProduct = QStringLiteral("prod-maize");
// A press that fails this many times in a row is a checkout that does not settle.
constexpr int pressesAtMost = 60;

// 1 + number/1000 of the loose product: no two sales of the day have the same lines.
Decimal ownQuantity(int number)
{
    // Sale 7 gets 1.007 and sale 1234 gets 2.234; the padding to three digits keeps sale 7 apart
    // from sale 70.
    return *Decimal::parse(
        QStringLiteral("%1.%2").arg(1 + number / 1000).arg(number % 1000, 3, 10, QLatin1Char('0')));
}

QCoro::Task<CustomerSummary> madeCustomer(ApiClient& api, QString name, Decimal creditLimit)
{
    CustomerFields fields;
    fields.name = name;
    fields.customerType = QStringLiteral("FARMER");
    co_await CustomerApi(api).postCustomer(fields, creditLimit, newUuidV4());
    // The new customer is looked up by name, and only an exact match is taken, as a search may
    // return others too.
    for (const CustomerSummary& found : co_await CustomerApi(api).search(name)) {
        if (found.name == name)
            co_return found;
    }
    throw std::runtime_error("a customer the soak made cannot be found");
}

// What a press of the checkout came to, for a sale's steps.
const char* pressEndName(CounterTill::PressEnd end)
{
    switch (end) {
    case CounterTill::PressEnd::invoiceOpened: return "invoice opened";
    case CounterTill::PressEnd::soldUnshown: return "sold, no invoice shown";
    case CounterTill::PressEnd::queued: return "queued";
    case CounterTill::PressEnd::failed: return "failure shown";
    case CounterTill::PressEnd::counterLeft: return "ended with the counter gone";
    }
    return "?";
}

}  // namespace

// The same seed gives the same draws on a given standard library, so a run's choices can be
// repeated.
CounterTill::CounterTill(test::FaultProxy& proxy, quint32 seed) : m_proxy(proxy), m_random(seed ^ 0x5eed) {}

// The draw runs from 1 to 100 inclusive, so 25 is met by the draws 1 to 25, 0 by none and 100 by
// all.
bool CounterTill::drawn(int percent) { return std::uniform_int_distribution<int>(1, 100)(m_random) <= percent; }

QCoro::Task<> CounterTill::prepare(SoakClient& client)
{
    const CustomerSummary withRoom =
        co_await madeCustomer(client.api, QStringLiteral("Soak Credit Farm"), *Decimal::parse(QStringLiteral("10000000")));
    const CustomerSummary overLimit = co_await madeCustomer(client.api, QStringLiteral("Soak Small Limit Farm"), Decimal(1));
    m_customers = CounterCustomers{withRoom, overLimit};
    ProductRepository& products = client.services.productRepository();
    const ProductSearchResult loose = co_await products.search(QStringLiteral("Crushed Maize"));
    // The loose product has to be added first, because ringUp takes it from the front of the list
    // and the other product from the back.
    for (const Product& product : loose.results) {
        if (product.id == looseProduct)
            m_products.push_back(product);
    }
    const ProductSearchResult all = co_await products.search(QString());
    for (const Product& product : all.results) {
        // The second product must be active and have a price and a tax profile; the first that
        // fits is enough.
        if (product.active && product.sellingPrice && product.taxProfileId && product.id != looseProduct) {
            m_products.push_back(product);
            break;
        }
    }
    if (m_products.size() != 2)
        throw std::runtime_error("the demo catalogue lacks the products the counter sells");
}

QCoro::Task<CartPanel*> CounterTill::pricedCart(SoakClient& client)
{
    CartPanel* panel = client.desk.panel();
    StateWait priced(QStringLiteral("the counter to price its cart"));
    priced.wakeOn(panel, &CartPanel::stateChanged);
    co_await priced.until([panel] {
        // With no quote, none under way and an error shown, the wait ends here with that error as
        // its reason.
        if (!panel->quoting() && !panel->quote() && panel->errorText())
            throw std::runtime_error(qPrintable(QStringLiteral("the counter could not price its cart: ") + *panel->errorText()));
        // A quote alone is not enough: it must price the cart as it now stands, since one for
        // earlier lines would give the wrong total to split.
        return panel->quotePricesCart() && !panel->quoting() && !panel->offline();
    });
    co_return panel;
}

void CounterTill::tryEdits(SoakClient& client, const SaleRecord& sale)
{
    ++m_figures.editsTried;
    const CartModel& cart = client.services.cartModel();
    CatalogPanel* catalog = client.desk.catalog();
    CartPanel* panel = client.desk.panel();
    MessageBarHost* bars = MessageBarHost::root();
    // An older message is dismissed first, so a bar found after the tap comes from the tap.
    if (bars)
        bars->dismiss();
    if (catalog && !catalog->shownCards().empty()) {
        tap(catalog->shownCards().front());
        if (bars && !bars->current())
            m_findings << QStringLiteral("sale %1: a product tapped during its post was refused without a word").arg(sale.number);
    }
    // A stepper of the frozen cart may be shown disabled, and a disabled button takes no click.
    if (auto* plus = panel ? panel->findChild<QAbstractButton*>(QStringLiteral("cart_line_plus")) : nullptr)
        plus->click();
    // The charge was recorded before the button was pressed, so any difference in product,
    // quantity or order means that an edit got through.
    if (cartLines(cart) != sale.charge.lines)
        m_findings << QStringLiteral("sale %1: the cart changed under its post").arg(sale.number);
}

QCoro::Task<> CounterTill::invoiceLoaded(const InvoiceDetailScreen& shown)
{
    StateWait loaded(QStringLiteral("the invoice the checkout opened to load"));
    loaded.wakeOn(&shown, &InvoiceDetailScreen::loadEnded);
    co_await loaded.until([&shown] { return !shown.isLoading(); });
}

QCoro::Task<QSet<QString>> CounterTill::outboxIds(SoakClient& client)
{
    QSet<QString> ids;
    for (const Json& row : co_await client.outbox->allOutboxEntries())
        ids.insert(fromStd(row.at("client_transaction_id").get<std::string>()));
    co_return ids;
}

QCoro::Task<CounterTill::PressEnd> CounterTill::endOfPress(SoakClient& client, QPointer<CartPanel> panel,
                                                           int sheetsBefore, int noticesBefore, int number)
{
    // Both counts passed in were taken before the press, so a higher count now belongs to this
    // press. The cart, the cashier and the panel each wake the wait, because any of them may be
    // the last to change.
    const CartModel& cart = client.services.cartModel();
    StateWait ended(QStringLiteral("the outcome of sale %1 at the counter").arg(number));
    ended.wakeOn(&cart, &CartModel::changed);
    ended.wakeOn(&cart, &CartModel::frozenChanged);
    ended.wakeOn(&m_cashier, &CounterCashier::answered);
    ended.wakeOn(panel.data(), &CartPanel::stateChanged);
    ended.wakeOn(static_cast<QObject*>(panel.data()), &QObject::destroyed);
    std::optional<PressEnd> end;
    const auto classify = [&]() -> std::optional<PressEnd> {
        // The notice is tested first, so a queued sale is not taken for one of the outcomes below.
        if (m_cashier.offlineNoticesSeen() > noticesBefore)
            return PressEnd::queued;
        if (qobject_cast<InvoiceDetailScreen*>(client.desk.current()))
            return PressEnd::invoiceOpened;
        // With the panel gone, a frozen cart means the checkout is still running, so the wait goes
        // on; once it thaws, the cart's contents tell ringUp whether to charge again.
        if (!Navigator::stillOpen(panel))
            return cart.isFrozen() ? std::nullopt : std::optional(PressEnd::counterLeft);
        if (dialogOpen() || panel->submitting() || cart.isFrozen())
            return std::nullopt;
        if (m_cashier.sheetsConfirmed() == sheetsBefore) {
            // The press opened no confirmation: a check of the checkout stopped it.
            throw std::runtime_error(qPrintable(QStringLiteral("the checkout of sale %1 stopped at: %2")
                                                    .arg(number)
                                                    .arg(panel->errorText().value_or(QStringLiteral("nothing shown")))));
        }
        // A confirmed sale that emptied the cart without an invoice or a notice was sold.
        if (cart.isEmpty())
            return PressEnd::soldUnshown;
        // A cart that still has lines and no error yet is not an outcome, so the wait goes on.
        return panel->errorText() ? std::optional(PressEnd::failed) : std::nullopt;
    };
    co_await ended.until([&] {
        end = classify();
        return end.has_value();
    });
    co_return *end;
}

QCoro::Task<> CounterTill::ringUp(SoakClient& client, int number)
{
    // The paths come round in turn: sales 0 to 4 take each one once and sale 5 pays cash again.
    const auto path = CounterPath(m_rungUp % counterPaths);
    // The first sales walk these roads whatever the seed; the draws decide the rest.
    const bool editsDuringPost = m_rungUp == 0 || drawn(25);
    const bool leaveDuringPost = m_rungUp == 1 || drawn(10);
    ++m_rungUp;
    ++m_figures.byPath[std::size_t(path)];

    SaleRecord sale;
    sale.number = number;
    sale.atCounter = true;
    sale.ownLines = true;
    sale.steps << QString::fromLatin1(counterPathName(path));
    const QString overrideReason = QStringLiteral("Soak override %1").arg(number);
    m_cashier.setOverrideReason(overrideReason);
    CartModel& cart = client.services.cartModel();
    if (!cart.isEmpty())
        throw std::runtime_error("the counter's cart still holds an earlier sale");

    CounterChoices choices;
    {
        // The guard ends with this block, so opening and pricing are spared the faults while the
        // checkout posts below are not.
        const FaultsOff quiet(m_proxy);
        co_await client.desk.counter();
        cart.addProduct(m_products.front());
        cart.updateQuantity(m_products.front().id, ownQuantity(number));
        // Odd-numbered sales carry the second product as well, so carts of one and of two lines
        // both occur.
        if (number % 2 == 1)
            cart.addProduct(m_products.back());
        CartPanel* panel = co_await pricedCart(client);
        // The split is worked out from the quoted grand total, so that its rows add up to what the
        // panel asks for.
        choices = choicesFor(path, panel->quote()->grandTotal, *m_customers);
        co_await enterChoices(client, panel, choices);
        sale.charge = chargeOf(*panel, choices);
    }

    const int overridesBefore = m_cashier.overridesGiven();
    // Taken before the first press, so that any id found only afterwards can be put down to this
    // sale.
    const QSet<QString> queuedBefore = co_await outboxIds(client);
    bool postSeen = false;
    // Every post of the sale is seen as it goes out, with the id it carries. While the first is
    // under way the cashier may try to change the cart, or walk away from the counter.
    const QMetaObject::Connection watch = QObject::connect(
        &m_proxy, &test::FaultProxy::requestArrived, &m_proxy, [&](const QByteArray& line, const QByteArray& body) {
            if (!line.startsWith("POST /api/v1/pos/invoices "))
                return;
            // A body that does not parse gives a discarded value instead of an exception, and the
            // object test below then skips it.
            const Json sent = Json::parse(body.toStdString(), nullptr, /*allow_exceptions=*/false);
            if (sent.is_object() && sent.value("client_transaction_id", Json()).is_string())
                sale.addId(fromStd(sent.at("client_transaction_id").get<std::string>()));
            // Later posts only have their id noted; the edit and the walk away happen at most once
            // a sale.
            if (std::exchange(postSeen, true))
                return;
            // The edits come before the leaving, as they need the panel that leaving takes away.
            if (editsDuringPost) {
                sale.steps << QStringLiteral("cart edits tried during the post");
                tryEdits(client, sale);
            }
            if (leaveDuringPost) {
                sale.steps << QStringLiteral("counter left during the post");
                ++m_figures.panelsClosed;
                client.desk.leave();
            }
        });
    const QMetaObject::Connection faults = QObject::connect(
        &m_proxy, &test::FaultProxy::faultChosen, &m_proxy, [&sale](const QByteArray& line, test::Fault fault) {
            if (line.startsWith("POST /api/v1/pos/invoices "))
                sale.steps << QStringLiteral("post: ") + QString::fromLatin1(test::faultName(fault));
        });
    // Both handlers refer to locals of this coroutine, so they must be disconnected on every way
    // out, exceptions included.
    const auto unwatch = qScopeGuard([watch, faults] {
        QObject::disconnect(watch);
        QObject::disconnect(faults);
    });

    // Starting as failed lets the loop make its first press.
    PressEnd end = PressEnd::failed;
    m_proxy.setBooking(counterBooking);
    // A failure is pressed again, and so is a counter left with lines in the cart. If the counter
    // was left and the cart is empty, the sale has settled and the outbox check below tells which
    // way.
    for (int press = 1; end == PressEnd::failed || (end == PressEnd::counterLeft && !cart.isEmpty()); ++press) {
        if (press > pressesAtMost)
            throw std::runtime_error(qPrintable(QStringLiteral("sale %1 did not settle in %2 presses").arg(number).arg(pressesAtMost)));
        if (end == PressEnd::counterLeft) {
            // Back at the counter, the sale still in the cart is charged again as it was.
            m_proxy.setBooking(QString());
            const FaultsOff quiet(m_proxy);
            co_await client.desk.counter();
            co_await enterChoices(client, co_await pricedCart(client), choices);
            m_proxy.setBooking(counterBooking);
        } else if (press > 1) {
            ++m_figures.pressedAgain;
        }
        QPointer<CartPanel> panel = client.desk.panel();
        if (!panel)
            throw std::runtime_error("the counter has no cart panel to charge from");
        // Both counts are read before the click, since the click may run the dialogs and their
        // answers before it returns.
        const int sheets = m_cashier.sheetsConfirmed();
        const int notices = m_cashier.offlineNoticesSeen();
        shownButton(panel, QStringLiteral("checkout_button"))->click();
        end = co_await endOfPress(client, panel, sheets, notices, number);
        sale.steps << QString::fromLatin1(pressEndName(end));
    }
    m_proxy.setBooking(QString());

    // The reason joins the charge only if an override was given during this sale; the count runs
    // over all sales, hence the comparison.
    if (m_cashier.overridesGiven() > overridesBefore) {
        sale.charge.overrideReason = overrideReason;
        ++m_figures.overrides;
    }
    // A queued sale's outbox row carries the id of a post of the sale.
    bool queued = false;
    for (const QString& id : co_await outboxIds(client)) {
        if (queuedBefore.contains(id))
            continue;
        queued = true;
        if (!sale.ids.contains(id))
            m_findings << QStringLiteral("sale %1: queued under %2, an id none of its posts carried").arg(number).arg(id);
        sale.addId(id);
    }
    if (end == PressEnd::queued && !queued)
        m_findings << QStringLiteral("sale %1: the counter said it was queued, the outbox has no new row").arg(number);
    if ((end == PressEnd::invoiceOpened || end == PressEnd::soldUnshown) && queued)
        m_findings << QStringLiteral("sale %1: the counter sold it and queued it too").arg(number);
    if (end == PressEnd::invoiceOpened) {
        auto* shown = qobject_cast<InvoiceDetailScreen*>(client.desk.current());
        // The id is read before the pop below closes the screen.
        sale.shownInvoiceId = shown->invoiceId();
        co_await invoiceLoaded(*shown);
        client.desk.navigator().pop();
        ++m_figures.invoicesOpened;
    } else if (queued) {
        ++m_figures.queued;
    } else {
        ++m_figures.soldUnshown;
    }
    // Only a settled sale gets here; one that throws on the way is not recorded.
    m_sales.push_back(sale);
}

}  // namespace trovel::soak
