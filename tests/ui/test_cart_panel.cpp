/*
 * Checks the cart panel of the sales counter against a fake server: how cart changes become price
 * quotes, how the total, the error line and the checkout button follow them, and how locations,
 * tenders and the customer take part. A cart change starts a delay timer, and when it runs out one
 * POST asks for the price; the reply is applied if it still belongs to the latest request.
 * addAndQuote() waits for one such round, settle() until none is left. Replies are set before the
 * change that triggers their request, with on() as the lasting answer and once() for a single one
 * ahead of it.
 */
#include "core/json/json.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_colors.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "fake_api_server.h"
#include "features/pos/cart_panel.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "shared/customers/customer_picker_screen.h"
#include "shared/sales/cart_model.h"
#include "test_app.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

// The same constants are used to set replies and to count requests, so a test counts exactly the
// path it answers.
const QString quotePath = QStringLiteral("/api/v1/pos/quote");
const QString locationsPath = QStringLiteral("/api/v1/locations");
const QString customersPath = QStringLiteral("/api/v1/customers");

// The parse result is dereferenced unchecked, so pass only literals that are valid decimals.
Decimal dec(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Without a price the product has no selling price at all, which differs from zero: the cart line
// shows no price and no offline estimate can be made. The sku is the id in upper case, so p1 gives
// P1.
Product product(const QString& id, std::optional<QString> price = QStringLiteral("100"))
{
    Product p;
    p.id = id;
    p.sku = id.toUpper();
    p.name = QStringLiteral("Product ") + id;
    if (price)
        p.sellingPrice = Decimal::parse(*price);
    p.active = true;
    return p;
}

// Amounts go out as strings, because a plain number is refused as unreadable. The lines are the
// same single p1 line whatever the cart holds, so tests tell one quote from another by its grand
// total.
Json quoteReply(const QString& grand, const QString& tax = QStringLiteral("180"))
{
    return {{"lines", Json::array({{{"product_id", "p1"}, {"product_name", "Product p1"}, {"line_total", "1000"}}})},
            {"taxable_total", "1000"},
            {"tax_total", toStd(tax)},
            {"grand_total", toStd(grand)}};
}

// Ids and names count from 1, while the drop-down counts from 0: index 1 there is loc-2, "Store
// 2".
Json locationsReply(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"id", "loc-" + std::to_string(i)}, {"name", "Store " + std::to_string(i)}});
    return {{"locations", list}};
}

// The server takes the request but keeps this reply back until releaseHeld(), which lets a test
// act while a quote is under way.
FakeReply held(FakeReply reply)
{
    reply.hold = true;
    return reply;
}

// The counter's cart panel on the first route of a window, signed in against a fake server that
// prices every cart at 1180 and offers one location.
struct Counter {
    // Declared first and so destroyed last: the window with the panel and then the services go
    // before the server they talk to.
    FakeApiServer server;
    std::unique_ptr<TestServices> services;
    TestWindow window;
    // Turns null by itself when the route that owns the panel is destroyed. It is also null before
    // open(), and the lookups below need it set.
    QPointer<CartPanel> panel;

    // Sets the default answers. A test replaces one with on() after this; for the locations that
    // has to happen before open(), which triggers their request.
    Counter()
    {
        server.listen();
        server.on("POST", quotePath, FakeReply::ok(quoteReply("1180.00")));
        server.on("GET", locationsPath, FakeReply::ok(locationsReply(1)));
        server.on("GET", customersPath, FakeReply::ok({{"customers", Json::array()}}));
        services = std::make_unique<TestServices>(server.baseUrl());
        // Puts a session in place without a login request, so the requests that the first test
        // counts are just the location list and the quote.
        services->holdSession(QStringLiteral("access-1"));
    }

    // The model that the panel watches too. Tests change the cart here, from outside the panel,
    // and the panel has to notice.
    CartModel& cart() { return (*services)->cartModel(); }

    void open()
    {
        auto* route = new QWidget;
        auto* layout = new QVBoxLayout(route);
        panel = new CartPanel(**services, route);
        layout->addWidget(panel);
        window.navigator().push(route);
        // This waits until the request has reached the server, not until the panel has the list.
        // Tests that depend on the list or on its error wait for that as well.
        QTRY_VERIFY(server.countOf("GET", locationsPath) >= 1);
        QCoreApplication::processEvents();
    }

    // Adds the products and waits for the quote that answers them.
    void addAndQuote(const QList<Product>& products)
    {
        // Read before the cart changes. All products are added in one go, within one delay, so
        // exactly one more request is expected however many there are. Call this only when no
        // earlier change is still waiting for its quote.
        const int before = server.countOf("POST", quotePath);
        for (const Product& p : products)
            cart().addProduct(p);
        QTRY_COMPARE(server.countOf("POST", quotePath), before + 1);
        // The request is counted before its reply has been handled, so the end of the quoting has
        // to be waited for too. A refused quote also ends it, which lets tests of failures use
        // this helper.
        QTRY_VERIFY(!panel->quoting());
    }

    // Waits until no quote is pending or running.
    void settle() const
    {
        // Both halves are needed: the timer stands for a change not yet sent, quoting() for a
        // request not yet answered.
        const auto* timer = panel->findChild<QTimer*>(QStringLiteral("quote_timer"));
        QTRY_VERIFY(!timer->isActive() && !panel->quoting());
    }

    template <class T = QWidget>
    T* find(const QString& key) const
    {
        return panel->findChild<T*>(key);
    }
    QString text(const QString& key) const
    {
        const auto* label = find<QLabel>(key);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // isVisible() is also false when a parent is hidden, so this answers whether the user can see
    // the widget. A hidden widget and one that was never built give the same answer.
    bool shown(const QString& key) const
    {
        const QWidget* widget = find(key);
        return widget && widget->isVisible();
    }
    BusyButton* checkout() const { return find<BusyButton>(QStringLiteral("checkout_button")); }
    // Null when there is no such row, which is how tests see that a row has gone.
    QLineEdit* amount(int row) const { return find<QLineEdit>(QStringLiteral("split_tender_amount_%1").arg(row)); }
    // Demands a visible button first, since click() from code would also work on a hidden one. A
    // disabled button passes this check but ignores the click. A failed check returns from this
    // helper only.
    void click(const QString& key) const
    {
        auto* button = find<QAbstractButton>(key);
        QVERIFY2(button && button->isVisible(), qPrintable(key));
        button->click();
    }
};

}  // namespace

// Each test builds its own Counter, so its request counts start at zero and its cart is empty.
class CartPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void burstOfChangesSendsOneQuoteAfterTheDelay()
    {
        Counter f;
        f.open();
        QVERIFY(f.shown("cart_empty"));

        // The quote goes when the delay runs out, not before: the server has none when it does.
        auto* delay = f.panel->findChild<QTimer*>(QStringLiteral("quote_timer"));
        // Starts without a value, so a timer that never fired differs from one that fired with
        // zero requests, and only the first firing is recorded.
        std::optional<int> quotesWhenDue;
        connect(delay, &QTimer::timeout, this, [&] {
            if (!quotesWhenDue)
                quotesWhenDue = f.server.countOf("POST", quotePath);
        });
        // Five changes in one go: p2 is added twice and becomes one line with quantity 2, and p3
        // is then set to 1.50.
        f.cart().addProduct(product("p1"));
        f.cart().addProduct(product("p2"));
        f.cart().addProduct(product("p2"));
        f.cart().addProduct(product("p3"));
        f.cart().updateQuantity("p3", dec("1.50"));
        QVERIFY(delay->isActive());
        QCOMPARE(delay->interval(), 250);
        // Counts the requests to all paths together, which is why the location list is one of the
        // two.
        QVERIFY(f.server.waitForRequests(2));  // the location list, then the quote
        QCOMPARE(quotesWhenDue, std::optional<int>(0));
        // The other changes of the burst must not bring quotes of their own afterwards.
        QCOMPARE(countAfterDelays(f.server, "POST", quotePath), 1);
        // The body is compared byte for byte: lines in the order they were added, quantities as
        // strings, and 1.50 sent as 1.5 without its trailing zero.
        QCOMPARE(f.server.requestsTo("POST", quotePath).first().body,
                 QByteArray(R"({"lines":[{"product_id":"p1","quantity":"1"},{"product_id":"p2","quantity":"2"},)"
                            R"({"product_id":"p3","quantity":"1.5"}]})"));

        QTRY_COMPARE(f.text("cart_total"), QStringLiteral("Total: ₹1,180.00"));
        QCOMPARE(f.text("cart_tax_total"), QStringLiteral("Includes ₹180.00 GST tax"));
        QCOMPARE(f.checkout()->text(), QStringLiteral("Charge Cash"));
        QVERIFY(f.checkout()->isEnabled());
        QVERIFY(f.panel->quotePricesCart());

        // One click has to give one signal.
        QSignalSpy requested(f.panel.data(), &CartPanel::checkoutRequested);
        f.checkout()->click();
        QCOMPARE(requested.count(), 1);
    }

    void cartLinesAndSteppers()
    {
        Counter f;
        f.open();
        // p1 has a price with one decimal, shown with two as ₹125.50, and p2 has none, so its line
        // has no price label.
        f.addAndQuote({product("p1", QStringLiteral("125.5")), product("p2", std::nullopt)});
        QWidget* card = f.find(QStringLiteral("cart_line_p1"));
        QVERIFY(card);
        const auto label = [&](const QString& id, const char* part) {
            QWidget* c = f.find(QStringLiteral("cart_line_") + id);
            const auto* l = c ? c->findChild<QLabel*>(QString::fromLatin1(part)) : nullptr;
            return l ? l->text() : QStringLiteral("<none>");
        };
        QCOMPARE(label("p1", "cart_line_price"), QStringLiteral("₹125.50 each"));
        QCOMPARE(label("p2", "cart_line_price"), QStringLiteral("<none>"));
        QCOMPARE(label("p1", "cart_line_sku"), QStringLiteral("P1"));

        // No events run between this click and the checks after it, so they see the moment before
        // a new quote is sent: the old total still stands, but checkout is closed already.
        card->findChild<QToolButton*>("cart_line_plus")->click();
        QCOMPARE(label("p1", "cart_line_quantity"), QStringLiteral("2"));
        QVERIFY(!f.panel->quotePricesCart());
        QVERIFY(!f.checkout()->isEnabled());  // the shown quote no longer prices the cart
        QCOMPARE(f.text("cart_total"), QStringLiteral("Total: ₹1,180.00"));
        // The quantity is 2 here. The first click makes it 1, the second would make it 0 and
        // removes the line with its card, so card must not be used after that.
        card->findChild<QToolButton*>("cart_line_minus")->click();
        card->findChild<QToolButton*>("cart_line_minus")->click();
        QVERIFY(!f.find(QStringLiteral("cart_line_p1")));
        QCOMPARE(f.cart().lines().size(), std::size_t(1));

        // Emptying the cart drops the quote and the error without asking the server.
        f.panel->setErrorText(QStringLiteral("old"));
        f.find(QStringLiteral("cart_line_p2"))->findChild<QToolButton*>("cart_line_delete")->click();
        // Still the one quote from the start. The changes above were waiting for their delay when
        // the cart became empty, and an empty cart asks for no price.
        QCOMPARE(countAfterDelays(f.server, "POST", quotePath), 1);
        QVERIFY(!f.panel->quote());
        QVERIFY(!f.panel->errorText());
        QVERIFY(f.shown("cart_empty"));
        QVERIFY(!f.shown("checkout_button"));
    }

    void networkFailureGoesOfflineAndBack()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1", QStringLiteral("250")), product("p2", QStringLiteral("12.5"))});
        // Credit is chosen first, so that the fall back to cash when the panel goes offline can be
        // seen.
        f.click("tender_method_credit");
        QCOMPARE(f.checkout()->text(), QStringLiteral("Charge on Credit"));
        QCOMPARE(f.text("customer_tile_subtitle"), QStringLiteral("Required for credit billing"));

        // The connection is dropped without any HTTP answer, and that is what counts as offline.
        // An error status is an answer and is handled differently, as
        // serverRefusalShowsItsMessage() shows.
        f.server.on("POST", quotePath, FakeReply::closeConnection());
        f.cart().addProduct(product("p2", QStringLiteral("12.5")));
        QTRY_VERIFY(f.panel->offline());
        QCOMPARE(f.panel->tenderMethod(), QStringLiteral("CASH"));
        QVERIFY(!f.panel->quote());
        QVERIFY(!f.panel->errorText());
        QVERIFY(f.shown("offline_checkout_banner"));
        QVERIFY(!f.shown("customer_picker_tile"));
        QVERIFY(!f.shown("split_payment_switch"));
        QVERIFY(!f.find(QStringLiteral("tender_method_toggle"))->isEnabled());
        QCOMPARE(f.checkout()->text(), QStringLiteral("Queue Sale (Offline)"));
        QVERIFY(f.checkout()->isEnabled());  // offline with the one location selected
        // Worked out from the cart's own prices, as there is no quote: 1 x 250 + 2 x 12.5 = 275.
        QCOMPARE(f.text("cart_total"), QStringLiteral("Estimated: ₹275.00"));
        QCOMPARE(f.panel->estimatedOfflineTotal(), std::optional<Decimal>(dec("275")));

        // One product without a price: no estimate.
        f.cart().addProduct(product("p3", std::nullopt));
        // Adding p3 sends another quote, which fails as well. Its end is waited for, so that the
        // text read next is the final one.
        f.settle();
        QVERIFY(!f.panel->estimatedOfflineTotal());
        QCOMPARE(f.text("cart_total"), QStringLiteral("Total: —"));

        f.server.on("POST", quotePath, FakeReply::ok(quoteReply("1180.00")));
        // Being offline does not last: the next cart change asks for a price again, and a good
        // reply brings the panel back.
        f.cart().removeLine("p3");
        QTRY_VERIFY(!f.panel->offline());
        QTRY_COMPARE(f.text("cart_total"), QStringLiteral("Total: ₹1,180.00"));
        QVERIFY(!f.shown("offline_checkout_banner"));
        QVERIFY(f.shown("customer_picker_tile"));
        // Credit was selected before the failure and is not brought back; the panel stays with
        // cash.
        QCOMPARE(f.checkout()->text(), QStringLiteral("Charge Cash"));
    }

    void serverRefusalShowsItsMessage()
    {
        Counter f;
        f.open();
        // The server did answer, so its message is shown and the panel does not go offline, where
        // it would offer to queue the sale.
        f.server.on("POST", quotePath, FakeReply::error(422, "VALIDATION_ERROR", "Product p1 is inactive"));
        f.addAndQuote({product("p1")});
        QCOMPARE(f.panel->errorText(), std::optional<QString>(QStringLiteral("Product p1 is inactive")));
        QCOMPARE(f.text("cart_error_text"), QStringLiteral("Product p1 is inactive"));
        QVERIFY(!f.panel->offline());
        QVERIFY(!f.panel->quote());
        QCOMPARE(f.text("cart_total"), QStringLiteral("Total: —"));
        // Without a quote, and not offline, there is no price to charge.
        QVERIFY(!f.checkout()->isEnabled());
    }

    void locations_data()
    {
        // The number of locations in the reply. -1 stands for a 403 answer, and the 0 of the
        // unreachable rows is not used.
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("cached");
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("error");

        // A single location is selected without asking, from the server or from the cached list
        // alike. With two of them the user has to choose.
        QTest::newRow("one location is selected") << 1 << true << QString() << false << QStringLiteral("loc-1") << QString();
        QTest::newRow("two: nothing selected") << 2 << true << QString() << true << QString() << QString();
        QTest::newRow("unreachable, cached list")
            << 0 << false << QStringLiteral(R"([{"id":"loc-9","name":"Godown"}])") << false << QStringLiteral("loc-9")
            << QString();
        // Only the beginning of the message is given, since the reason after it comes from the
        // network layer. The row below names its whole message.
        QTest::newRow("unreachable, nothing cached")
            << 0 << false << QString() << false << QString() << QStringLiteral("Failed to load locations: ");
        QTest::newRow("server refuses")
            << -1 << true << QString() << false << QString()
            << QStringLiteral("Failed to load locations: Not allowed");
    }

    void locations()
    {
        QFETCH(int, count);
        QFETCH(bool, reachable);
        QFETCH(QString, cached);
        QFETCH(bool, dropDown);
        QFETCH(QString, selected);
        QFETCH(QString, error);

        Counter f;
        // Replaces the default answer before open() asks for the list.
        if (!reachable)
            f.server.on("GET", locationsPath, FakeReply::closeConnection());
        else if (count < 0)
            f.server.on("GET", locationsPath, FakeReply::error(403, "FORBIDDEN", "Not allowed"));
        else
            f.server.on("GET", locationsPath, FakeReply::ok(locationsReply(count)));
        // Has to be in the store before open(), to be there when the request fails.
        if (!cached.isEmpty())
            runTask(f.services->localDatabase.setCache("locations", cached));
        f.open();
        // Loading ends either with a list or with an error, and each row leads to one of the two.
        QTRY_VERIFY(!f.panel->locations().empty() || f.panel->errorText());

        f.addAndQuote({product("p1")});
        QCOMPARE(f.shown("fulfillment_location_dropdown"), dropDown);
        QCOMPARE(f.panel->selectedLocation().value_or(QString()), selected);
        if (error.isEmpty()) {
            QVERIFY(!f.panel->errorText());
        } else {
            // The failure stays on the panel's line after the quote, which explains a checkout
            // that has no location to go to.
            QVERIFY(f.panel->errorText().value_or(QString()).startsWith(error));
            QVERIFY(f.panel->errorText()->size() > QStringLiteral("Failed to load locations: ").size());
        }
        // Holds in all rows, also with no location selected: while online a missing location does
        // not close checkout. Offline it does, see offlineCheckoutNeedsALocation().
        QCOMPARE(f.checkout()->isEnabled(), true);  // the quote prices the cart

        if (reachable && count > 0) {
            // A list from the server is written to the cache for a later start without network.
            // Counting the id pieces counts the entries, and the beginning shows that the bare
            // array is stored, without the "locations" object around it.
            const std::optional<QString> written = runTask(f.services->localDatabase.getCache("locations"));
            QCOMPARE(written.value_or(QString()).count(QStringLiteral("\"id\":\"loc-")), count);
            QVERIFY(written->startsWith(R"([{"id":"loc-1","name":"Store 1"})"));
        }
        if (dropDown) {
            auto* chooser = f.find<QComboBox>(QStringLiteral("fulfillment_location_dropdown"));
            // Index -1 means that the drop-down shows no choice, so nobody sells from the first
            // store by accident.
            QCOMPARE(chooser->currentIndex(), -1);
            QCOMPARE(chooser->itemText(1), QStringLiteral("Store 2"));
            // Setting the index from code does not emit activated(), which Qt keeps for choices by
            // the user, so the signal is sent by hand. Index 1 is loc-2.
            chooser->setCurrentIndex(1);
            Q_EMIT chooser->activated(1);
            QCOMPARE(f.panel->selectedLocation(), std::optional<QString>(QStringLiteral("loc-2")));
        }
    }

    // A location list that could not be had says so where the choice stands, with "Retry" where a
    // retry may help; a good reply then offers the choice and ends the message on the panel's line.
    void aFailedLocationLoadOffersRetry_data()
    {
        QTest::addColumn<int>("status");  // 200: a reply without its list
        QTest::addColumn<bool>("retry");
        QTest::newRow("unreadable reply") << 200 << true;
        QTest::newRow("server fault") << 503 << true;
        QTest::newRow("refusal") << 403 << false;
    }
    void aFailedLocationLoadOffersRetry()
    {
        QFETCH(int, status);
        QFETCH(bool, retry);
        Counter f;
        // Answers the first request only. The on() reply after it serves the later ones, so the
        // retry meets a good list.
        f.server.once("GET", locationsPath,
                      status == 200 ? FakeReply::ok({{"stores", Json::array()}})
                                    : FakeReply::error(status, "REFUSED", "Not now"));
        f.server.on("GET", locationsPath, FakeReply::ok(locationsReply(2)));
        f.open();
        QTRY_VERIFY(f.panel->errorText());
        // The quote succeeds here, and that success must not wipe out the message about the
        // locations.
        f.addAndQuote({product("p1")});
        QVERIFY(f.shown("fulfillment_location_error"));
        QVERIFY(f.text("fulfillment_location_error_text").startsWith("Failed to load locations: "));
        // The same text stands in both places, beside the choice and on the panel's own line.
        QCOMPARE(f.panel->errorText(), std::optional(f.text("fulfillment_location_error_text")));
        QVERIFY(!f.shown("fulfillment_location_dropdown"));
        QCOMPARE(f.shown("fulfillment_location_error_retry"), retry);
        if (!retry)
            return;

        f.click("fulfillment_location_error_retry");
        QTRY_VERIFY(f.shown("fulfillment_location_dropdown"));
        QVERIFY(!f.shown("fulfillment_location_error"));
        // The arriving list clears the message by itself, with no cart change or new quote in
        // between.
        QVERIFY(!f.panel->errorText());
        QCOMPARE(f.panel->locations().size(), std::size_t(2));
    }

    void offlineCheckoutNeedsALocation()
    {
        Counter f;
        // Two locations, so that none is selected on its own.
        f.server.on("GET", locationsPath, FakeReply::ok(locationsReply(2)));
        f.server.on("POST", quotePath, FakeReply::closeConnection());
        f.open();
        f.cart().addProduct(product("p1"));
        QTRY_VERIFY(f.panel->offline());
        // A queued sale needs its location now, so checkout stays closed until one is chosen.
        QVERIFY(!f.checkout()->isEnabled());
        auto* chooser = f.find<QComboBox>(QStringLiteral("fulfillment_location_dropdown"));
        chooser->setCurrentIndex(0);
        Q_EMIT chooser->activated(0);
        QVERIFY(f.checkout()->isEnabled());
    }

    void splitTenders()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        f.click("split_payment_switch");
        QVERIFY(f.panel->splitPayment());
        QVERIFY(!f.shown("tender_method_toggle"));
        // The first row starts with the whole total and with the method that was selected before
        // the switch, here cash.
        QCOMPARE(f.amount(0)->text(), QStringLiteral("1180.00"));
        QCOMPARE(f.find<QComboBox>("split_tender_method_0")->currentData().toString(), QStringLiteral("CASH"));
        QCOMPARE(f.text("split_tender_remaining"), QStringLiteral("Fully allocated"));
        QVERIFY(f.find<QLabel>("split_tender_remaining")->styleSheet().contains(AppColors::success.name()));
        // The only row cannot be removed; with two rows both can.
        QVERIFY(!f.shown("split_tender_remove_0"));
        QVERIFY(f.checkout()->isEnabled());

        f.amount(0)->setText(QStringLiteral("500"));
        // The fields' names stand beside them while an amount is in the field.
        for (const auto& [field, name] : {std::pair<QWidget*, const char*>{f.find("split_tender_method_0"), "Method"},
                                          {f.amount(0), "Amount"}}) {
            const QList<QLabel*> labels = f.panel->findChildren<QLabel*>();
            // Before C++20 a lambda cannot capture a structured binding, so the field is copied to
            // a plain variable first.
            QWidget* const named = field;
            // A label belongs to the field that it names as its buddy, and that link is what finds
            // it here.
            const auto label = std::find_if(labels.begin(), labels.end(), [named](QLabel* l) { return l->buddy() == named; });
            QVERIFY2(label != labels.end() && (*label)->isVisible(), name);
            QCOMPARE((*label)->text(), QString::fromLatin1(name));
        }
        // 1180 - 500 = 680. An amount left over closes checkout.
        QCOMPARE(f.text("split_tender_remaining"), QStringLiteral("Remaining: ₹680.00"));
        QVERIFY(f.find<QLabel>("split_tender_remaining")->styleSheet().contains(AppColors::error.name()));
        QVERIFY(!f.checkout()->isEnabled());
        // The new row takes over what is left, 680.00, and that completes the allocation.
        f.click("add_tender_button");
        QCOMPARE(f.amount(1)->text(), QStringLiteral("680.00"));
        QCOMPARE(f.find<QComboBox>("split_tender_method_1")->currentData().toString(), QStringLiteral("CASH"));
        QCOMPARE(f.text("split_tender_remaining"), QStringLiteral("Fully allocated"));
        QVERIFY(f.shown("split_tender_remove_0") && f.shown("split_tender_remove_1"));
        QVERIFY(f.checkout()->isEnabled());

        // In this list index 0 is cash, 1 credit and 2 UPI.
        f.find<QComboBox>("split_tender_method_1")->setCurrentIndex(2);
        QCOMPARE(f.panel->tenderRows().at(1).method, QStringLiteral("UPI"));
        QVERIFY(!f.panel->anyCreditTender());
        f.find<QComboBox>("split_tender_method_0")->setCurrentIndex(1);
        // One row on credit is enough to make the customer required, whatever the other rows use.
        QVERIFY(f.panel->anyCreditTender());
        QCOMPARE(f.text("customer_tile_subtitle"), QStringLiteral("Required for credit billing"));
        QCOMPARE(f.checkout()->text(), QStringLiteral("Charge Cash"));  // follows the single tender

        // Nothing left to allocate: the new row starts empty, which hides the remaining line.
        f.click("add_tender_button");
        QCOMPARE(f.amount(2)->text(), QString());
        QVERIFY(!f.shown("split_tender_remaining"));
        // An amount that cannot be read, here the empty one, gives no sum at all instead of the
        // sum of the other rows. Without a sum there is no remainder to show and no checkout.
        QVERIFY(!f.panel->splitTenderSum());
        QVERIFY(!f.checkout()->isEnabled());
        f.click("split_tender_remove_2");
        // The row's widgets go on a later turn of the event loop, so their end is waited for.
        QTRY_VERIFY(!f.amount(2));
        QCOMPARE(f.text("split_tender_remaining"), QStringLiteral("Fully allocated"));

        f.window.saveScreenshot(QStringLiteral("cart_panel_split_tenders"));

        // typed goes into the first row while the second still holds 680.00, so each readable way
        // to write 500 has to give 1180. No value in sum means that the text is not accepted as an
        // amount.
        struct Case {
            const char* typed;
            std::optional<Decimal> sum;
        };
        // Spaces around the number and an exponent are accepted, a decimal comma is not.
        const Case cases[] = {
            {"12,5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
            {" 500 ", Decimal(1180)}, {"5e2", Decimal(1180)}, {"500.00", Decimal(1180)}, {"499.995", std::nullopt},
        };
        for (const Case& c : cases) {
            f.amount(0)->setText(QString::fromUtf8(c.typed));
            // 499.995 + 680.00 = 1179.995, which is 0.005 short of the total. The remainder is
            // shown rounded, as 0.01, and checkout stays closed. The empty sum in the table is not
            // used for this case. QByteArrayView compares the characters, where == on two char
            // pointers would compare addresses.
            if (QByteArrayView(c.typed) == "499.995") {
                // Exact: no rounding on the way to the sum.
                QCOMPARE(f.panel->splitTenderSum(), std::optional<Decimal>(dec("1179.995")));
                QCOMPARE(f.text("split_tender_remaining"), QStringLiteral("Remaining: ₹0.01"));
                QVERIFY(!f.checkout()->isEnabled());
                continue;
            }
            QCOMPARE(f.panel->splitTenderSum(), c.sum);
            QCOMPARE(f.shown("split_tender_remaining"), c.sum.has_value());
            QCOMPARE(f.checkout()->isEnabled(), c.sum.has_value());
        }

        // Switching off releases the rows; on again starts from the total with the tender method.
        f.click("split_payment_switch");
        QTRY_VERIFY(!f.amount(1));
        QVERIFY(f.panel->tenderRows().empty());
        f.click("tender_method_credit");
        f.click("split_payment_switch");
        // Back to a single row with the full total. The earlier amounts and methods are forgotten,
        // and the method comes from the toggle, which now stands on credit.
        QCOMPARE(f.panel->tenderRows().size(), std::size_t(1));
        QCOMPARE(f.panel->tenderRows().front().method, QStringLiteral("CREDIT"));
        QCOMPARE(f.panel->tenderRows().front().amountText, QStringLiteral("1180.00"));
    }

    void goingOfflineLeavesSplitPayment()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        f.click("split_payment_switch");
        // Only 100 of 1180 is allocated. If the split survived going offline, this remainder would
        // keep checkout closed.
        f.amount(0)->setText(QStringLiteral("100"));

        // A checkout that met the network failure.
        f.panel->setOffline(true);
        QVERIFY(!f.panel->splitPayment());
        QVERIFY(f.panel->tenderRows().empty());
        QVERIFY(!f.shown("split_payment_switch"));
        // Open because the single location was selected by itself; offline no quote is needed.
        QVERIFY(f.checkout()->isEnabled());

        // And a quote that did.
        f.panel->setOffline(false);
        f.server.on("POST", quotePath, FakeReply::ok(quoteReply("1180.00")));
        f.click("split_payment_switch");
        QVERIFY(f.panel->splitPayment());
        // The connection breaks only now, so the panel is online and split when the next quote
        // fails.
        f.server.on("POST", quotePath, FakeReply::closeConnection());
        f.cart().addProduct(product("p1"));
        QTRY_VERIFY(f.panel->offline());
        QVERIFY(!f.panel->splitPayment());
        QVERIFY(f.panel->tenderRows().empty());
        QCOMPARE(f.checkout()->text(), QStringLiteral("Queue Sale (Offline)"));
        QVERIFY(f.checkout()->isEnabled());
    }

    void onlyTheLatestQuoteIsApplied()
    {
        Counter f;
        f.open();
        // Carries a total of its own, 999.00, so that it would be noticed if it were ever applied.
        FakeReply older = held(FakeReply::ok(quoteReply("999.00")));
        older.lastOnConnection = true;
        f.server.once("POST", quotePath, older);
        f.cart().addProduct(product("p1"));
        // The server has the request and holds the answer, so the panel is now in the middle of
        // its first quote.
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(f.panel->quoting());
        QCOMPARE(f.text("cart_total"), QStringLiteral("Calculating…"));

        // A change while the first quote runs: its reply no longer answers the cart.
        f.cart().addProduct(product("p2"));
        QTRY_COMPARE(f.server.countOf("POST", quotePath), 2);
        // The second request gets the default answer at once, while the first is still held.
        QTRY_COMPARE(f.text("cart_total"), QStringLiteral("Total: ₹1,180.00"));
        QVERIFY(!f.panel->quoting());
        QVERIFY(f.checkout()->isEnabled());

        f.server.releaseHeld();
        // Waits until the client has read the late reply. Without this the checks below could pass
        // simply because it had not arrived yet.
        QTRY_COMPARE(f.server.repliesReadByTheClient(), 1);
        QCOMPARE(f.panel->quote()->grandTotal, Decimal(1180));
        QCOMPARE(f.text("cart_total"), QStringLiteral("Total: ₹1,180.00"));
        QVERIFY(f.panel->quotePricesCart());

        // A reply that answers the latest request but an older cart is shown, and checkout waits
        // for the refresh.
        std::optional<bool> pricedWhenShown;
        std::optional<bool> enabledWhenShown;
        // The state between the 1500 reply and its refresh is short, and polling could miss it, so
        // it is recorded inside the signal, the first time that this total is there.
        connect(f.panel.data(), &CartPanel::stateChanged, this, [&] {
            if (!pricedWhenShown && f.panel->quote() && f.panel->quote()->grandTotal == Decimal(1500)) {
                pricedWhenShown = f.panel->quotePricesCart();
                enabledWhenShown = f.checkout()->isEnabled();
            }
        });
        f.server.once("POST", quotePath, held(FakeReply::ok(quoteReply("1500.00"))));
        f.cart().addProduct(product("p3"));
        QTRY_COMPARE(f.server.heldCount(), 1);
        // Changed again while the quote is held, and released at once, before the delay for this
        // change has run out. No newer request exists yet, so the reply answers the latest request
        // but the cart without the second p3.
        f.cart().addProduct(product("p3"));
        f.server.releaseHeld();
        QTRY_VERIFY(pricedWhenShown.has_value());
        QVERIFY(!*pricedWhenShown);
        QVERIFY(!*enabledWhenShown);
        f.settle();
        // One request each for p1, p2 and the first p3, and one for the refresh after the second
        // p3.
        QCOMPARE(f.server.countOf("POST", quotePath), 4);
        QVERIFY(f.panel->quotePricesCart());
        QVERIFY(f.checkout()->isEnabled());
    }

    // Each body is valid JSON sent with status 200 and has one fault: the lines missing, a line
    // without its name, a total as a number, or a total with a grouping comma.
    void unreadableQuote_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no lines") << QByteArray(R"({"taxable_total":"1","tax_total":"0","grand_total":"1"})");
        QTest::newRow("line without product_name")
            << QByteArray(R"({"lines":[{"product_id":"p1","line_total":"1"}],"taxable_total":"1",)"
                          R"("tax_total":"0","grand_total":"1"})");
        QTest::newRow("total as a number")
            << QByteArray(R"({"lines":[],"taxable_total":"1","tax_total":"0","grand_total":1})");
        QTest::newRow("grouped decimal")
            << QByteArray(R"({"lines":[],"taxable_total":"1","tax_total":"0","grand_total":"1,180.00"})");
    }

    void unreadableQuote()
    {
        QFETCH(QByteArray, body);
        Counter f;
        f.open();
        // A good quote comes first, so there is an old total that could wrongly stay on display.
        f.addAndQuote({product("p1")});

        // For one request only; the change at the end gets the default answer again.
        f.server.once("POST", quotePath, FakeReply::raw(200, body, "application/json"));
        // The product is in the cart already, so this raises its quantity to 2, which is change
        // enough for a new quote.
        f.cart().addProduct(product("p1"));
        QTRY_COMPARE(f.server.countOf("POST", quotePath), 2);
        QTRY_VERIFY(!f.panel->quoting());
        // No total of the cart before the change, but why there is none.
        QCOMPARE(f.text("cart_total"), QStringLiteral("Total: —"));
        QVERIFY(!f.shown("cart_tax_total"));
        QVERIFY(!f.panel->quote());
        const QString why = f.text("cart_error_text");
        QVERIFY2(why.startsWith(QStringLiteral("The server's price for this cart could not be read: ")), qPrintable(why));
        QVERIFY(f.shown("cart_error_text"));
        // The server was reached, so the sale must not be offered for queueing as it would be
        // after a network failure.
        QVERIFY(!f.panel->offline());
        QVERIFY(!f.checkout()->isEnabled());

        // Not stuck: the next change is priced and checkout opens again.
        f.cart().addProduct(product("p1"));
        QTRY_VERIFY(f.panel->quotePricesCart());
        QVERIFY(f.checkout()->isEnabled());
        QVERIFY(!f.panel->errorText());
    }

    void customerTile()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        QCOMPARE(f.text("customer_tile_title"), QStringLiteral("Select customer"));
        QCOMPARE(f.text("customer_tile_subtitle"), QStringLiteral("Optional — billed to Walk-in Customer if left blank"));
        QVERIFY(!f.shown("customer_picker_clear"));

        // Opens the picker by a click on the tile and closes it with the given answer, without
        // using the picker itself. No answer stands for going back without a choice.
        const auto pick = [&](const std::optional<CustomerSummary>& answer) {
            QTest::mouseClick(f.find(QStringLiteral("customer_picker_tile")), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<CustomerPickerScreen*>(f.window.current()));
            // The result travels in a QVariant, so the type put in here has to be exactly
            // CustomerSummary for the panel to get it out again.
            f.window.navigator().pop(answer ? Navigator::Result(QVariant::fromValue(*answer)) : std::nullopt);
            QTRY_VERIFY(!qobject_cast<CustomerPickerScreen*>(f.window.current()));
            // Gives the panel a turn of the event loop to take up the result after the picker has
            // gone.
            QCoreApplication::processEvents();
        };
        CustomerSummary ravi{"c-1", "CUST-0001", "Ravi Kumar", QStringLiteral("9876543210"), Decimal(0)};
        pick(ravi);
        QCOMPARE(f.panel->customer()->id, QStringLiteral("c-1"));
        QCOMPARE(f.text("customer_tile_title"), QStringLiteral("Ravi Kumar"));
        QCOMPARE(f.text("customer_tile_subtitle"), QStringLiteral("CUST-0001 · 9876543210"));
        QVERIFY(f.shown("customer_picker_clear"));

        // Back without a choice keeps the customer.
        pick(std::nullopt);
        QCOMPARE(f.panel->customer()->id, QStringLiteral("c-1"));

        // On credit the customer cannot be cleared.
        f.click("tender_method_credit");
        // A sale on credit needs its customer, so the clear button is hidden until cash is
        // selected again.
        QVERIFY(!f.shown("customer_picker_clear"));
        f.click("tender_method_cash");
        f.click("customer_picker_clear");
        QVERIFY(!f.panel->customer());
        QCOMPARE(f.text("customer_tile_title"), QStringLiteral("Select customer"));

        CustomerSummary noPhone{"c-2", "CUST-0002", "Lakshmi", std::nullopt, Decimal(0)};
        pick(noPhone);
        // Without a phone number the separator stays, with nothing after it.
        QCOMPARE(f.text("customer_tile_subtitle"), QStringLiteral("CUST-0002 · "));
    }

    void submittingHoldsTheButton()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        // The quote still prices the cart here, so it is the submitting alone that closes
        // checkout. That keeps a second click from starting the same sale again.
        f.panel->setSubmitting(true);
        QVERIFY(f.checkout()->isBusy());
        QVERIFY(!f.checkout()->isEnabled());
        QVERIFY(!f.panel->checkoutEnabled());
        f.panel->setSubmitting(false);
        QVERIFY(!f.checkout()->isBusy());
        QVERIFY(f.checkout()->isEnabled());

        // After a posted sale: the checkout clears the customer and the quote, then the cart.
        f.panel->clearCustomer();
        // The quote goes while the cart still has its line. The total turns to a dash at once, and
        // dropping the quote must not by itself ask for a new one.
        f.panel->clearQuote();
        QCOMPARE(f.text("cart_total"), QStringLiteral("Total: —"));
        f.cart().clear();
        // Still the single quote from addAndQuote(): neither the dropped quote nor the emptied
        // cart has sent another.
        QCOMPARE(countAfterDelays(f.server, "POST", quotePath), 1);
        QVERIFY(f.shown("cart_empty"));
    }
};

// The panel is a widget and needs a QApplication, which this macro sets up before it runs the
// tests.
QTEST_MAIN(CartPanelTest)
#include "test_cart_panel.moc"
