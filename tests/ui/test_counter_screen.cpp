/*
 * Exercises the sales counter through its real widgets against an in-process fake server, from the
 * first catalogue search to the cart, the outbox and logout. A test builds its own shop, which
 * registers default replies, then opens either the catalogue panel alone or the complete screen
 * and clicks or types in it. Results are read from three places: the requests the server recorded,
 * widgets looked up by object name, and the cart model the panels share. A test that needs another
 * reply registers it after building the shop and before the request it is meant for. Whatever
 * depends on a reply is polled with the QTRY macros, while the effects of a click are read
 * straight after it.
 */
#include "core/json/read_error.h"
#include "core/local/outbox_events.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/chip_label.h"
#include "fake_api_server.h"
#include "features/auth/login_screen.h"
#include "features/pos/cart_container.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/product_search_screen.h"
#include "features/sync/outbox_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "shared/catalogue/product_card.h"
#include "shared/sales/cart_model.h"
#include "test_app.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace trovel;
using namespace trovel::test;

namespace {

// Used both to register replies and to look up recorded requests, so a test counts exactly the
// route it serves.
const QString searchPath = QStringLiteral("/api/v1/products/search");
const QString categoriesPath = QStringLiteral("/api/v1/categories");
const QString stockPath = QStringLiteral("/api/v1/reports/stock-summary");

// A product reduced to what the tests vary. A null pointer in the last two fields becomes JSON
// null in the reply, which is how a missing price or local name is told from an empty one.
struct Item {
    const char* id;
    const char* name;
    const char* price;  // nullptr: no selling price
    const char* localName = nullptr;
};

// The ids tie these products to the stock reply below: the first three have stock lines there,
// while "p-none" has none and so must show no badge. "p-none" is also the one without a price and
// with a local name.
const Item outOfStock{"p-out", "Cotton Seed Cake", "1450.00"};
const Item lowStock{"p-low", "Godrej Cattle Feed", "1580.00"};
const Item inStock{"p-ok", "groundnut cake", "58.00"};
const Item noStockLine{"p-none", "Mineral Mixture", nullptr, "தாது உப்பு"};

// Builds a search reply with one result for each item, in the order given. Names and ids must be
// non-null; price, local name and match type may be null.
Json hits(std::initializer_list<Item> items, const char* matchType = "NAME")
{
    // Starting from an explicit array makes an empty item list encode as [] rather than null,
    // which the tests of an empty catalogue rely on.
    Json results = Json::array();
    for (const Item& item : items) {
        Json product{{"id", item.id},
                     {"sku", std::string("SKU-") + item.id},
                     {"name", item.name},
                     {"local_name_ta", item.localName ? Json(item.localName) : Json()},
                     {"selling_price", item.price ? Json(item.price) : Json()},
                     {"active", true}};
        // The match type belongs to the result, beside the product and not inside it.
        results.push_back({{"product", product}, {"match_type", matchType ? Json(matchType) : Json()}});
    }
    return {{"results", results}};
}

// One line of the stock report. The quantity is text, so that "12.50" reaches the client with its
// trailing zero; sku and name are fillers that no check here reads.
Json stockLine(const char* id, const char* quantity, const char* unit, const char* status)
{
    return {{"product_id", id}, {"sku", "s"},       {"name", "n"},          {"uom_code", unit},
            {"on_hand_qty", quantity}, {"reorder_level", nullptr}, {"status", status}};
}

// "p-ok" has two lines on purpose. The panel keeps one entry per product, so four lines give a map
// of three, and the later line replaces the earlier: 12.50 KG is shown, not 99.
const Json stockReply{{"products",
                       Json::array({stockLine("p-out", "0", "BAG", "OUT_OF_STOCK"),
                                    stockLine("p-low", "3", "BAG", "LOW_STOCK"),
                                    stockLine("p-ok", "99", "KG", "OK"), stockLine("p-ok", "12.50", "KG", "OK")})},
                      {"low_stock_count", 1},
                      {"out_of_stock_count", 1}};

const Json categoriesReply{
    {"categories", Json::array({{{"id", "cat-cattle"}, {"name", "Cattle Feed"}}, {{"id", "cat-cake"}, {"name", "Oil Cakes"}}})}};

// A shop on a fake server that knows two categories, the stock of three products and finds all
// four, with the counter's routes a window away.
struct Counter {
    // Members are destroyed in reverse order: the window goes first, then the services its screens
    // were built on, then the server those services talk to. Keep this order when adding members.
    FakeApiServer server;
    // Held by pointer because it can be built only in the constructor body, once the server
    // listens and its base URL can be read.
    std::unique_ptr<TestServices> services;
    TestWindow window;

    // With reachable false the services get an address that refuses connections, so the replies
    // registered here go unused. With loggedIn false no session is held when the screen opens.
    explicit Counter(QSize size = {1300, 800}, bool reachable = true, bool loggedIn = true) : window(size)
    {
        server.listen();
        server.on("GET", categoriesPath, FakeReply::ok(categoriesReply));
        server.on("GET", stockPath, FakeReply::ok(stockReply));
        server.on("GET", searchPath, FakeReply::ok(hits({outOfStock, lowStock, inStock, noStockLine})));
        server.on("GET", "/api/v1/locations", FakeReply::ok({{"locations", Json::array({{{"id", "loc-1"}, {"name", "Shop"}}})}}));
        // The quote is the same whatever the cart holds: 1504.76 taxable plus 75.24 tax makes
        // 1580.00. A total of 1,580.00 on screen therefore shows that the quote arrived, not that
        // the cart was added up.
        server.on("POST", "/api/v1/pos/quote",
                  FakeReply::ok({{"lines", Json::array()}, {"taxable_total", "1504.76"}, {"tax_total", "75.24"},
                                 {"grand_total", "1580.00"}}));
        services = std::make_unique<TestServices>(reachable ? server.baseUrl() : FakeApiServer::refusingBaseUrl());
        if (loggedIn)
            services->holdSession(QStringLiteral("shop-access"));
    }

    // The first star opens the unique_ptr, the second uses the operator of TestServices that
    // yields the AppServices.
    AppServices& app() { return **services; }
    CartModel& cart() { return app().cartModel(); }

    // Makes the panel the only page and waits up to five seconds for its first search. A timeout
    // just logs a warning and the panel is returned all the same. Categories and stock may still
    // be on their way, so tests that need them wait for them separately.
    CatalogPanel* openPanel()
    {
        auto* panel = new CatalogPanel(app());
        window.navigator().pushAndRemoveAll(panel);
        if (!QTest::qWaitFor([panel] { return !panel->isLoading(); }, 5000))
            qWarning("the first search did not end");
        return panel;
    }

    // Like openPanel(), but with the cart beside or below the catalogue; the wait watches the
    // panel inside the screen. It must not be used where the screen may be replaced during that
    // first search.
    ProductSearchScreen* openScreen()
    {
        auto* screen = new ProductSearchScreen(app());
        window.navigator().pushAndRemoveAll(screen);
        if (!QTest::qWaitFor([screen] { return !screen->catalogPanel()->isLoading(); }, 5000))
            qWarning("the first search did not end");
        return screen;
    }

    // The raw query strings of the searches recorded so far, still percent-encoded. The search
    // made on opening is among them unless the test clears the requests first.
    QStringList searchQueries() const
    {
        QStringList queries;
        for (const RecordedRequest& request : server.requestsTo("GET", searchPath))
            queries << request.query;
        return queries;
    }

    // The text of the message bar now showing, or an empty string when there is no host or no
    // current bar.
    QString message() const
    {
        const MessageBar* bar = MessageBarHost::root() ? MessageBarHost::root()->current() : nullptr;
        return bar ? bar->text : QString();
    }
};

// Finds a descendant by object name and logs the name when there is none, so that a crash or
// failure after it can be traced. Where a missing widget is the expected result, the tests call
// findChild() directly to keep the log quiet.
template <class T = QWidget>
T* child(const QWidget* root, const QString& name)
{
    auto* found = root->findChild<T*>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

// What a screen reader says of the widget.
QString readOut(QWidget* widget)
{
    // The accessible name is set apart from the painted text, so the two can differ; the badge and
    // pill checks compare them.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Clicks the middle of the widget and then runs pending events, so the cart and the message bar
// can be read on the next line. A null target records a failure and returns from this helper
// alone.
void tap(QWidget* target)
{
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// QTest::keyClicks takes ASCII only; a key event carrying the text types any letter.
void typeText(QWidget* field, const QString& text)
{
    // Sends a press and a release for each UTF-16 unit. The key code is 0 because a line edit
    // inserts the text carried by the event. sendEvent() delivers at once, so the field holds the
    // whole text on return.
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
    }
}

// Keeps the order of the products, so comparing the result with a list checks the order too.
QStringList namesOf(const std::vector<Product>& products)
{
    QStringList names;
    for (const Product& product : products)
        names << product.name;
    return names;
}

}  // namespace

// Qt Test runs each private slot as a test, apart from initTestCase(), which runs once before
// them, and the slots ending in _data, which supply the rows for the test of the same name.
class CounterScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The theme is set on the application, so once is enough for all the windows the tests open.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void startLoadsCategoriesStockAndEverything()
    {
        Counter counter;
        CatalogPanel* panel = counter.openPanel();
        QTRY_COMPARE(panel->stockByProduct().size(), 3);
        // A single query without text or category: opening the panel asks for the first 50
        // products of the whole catalogue.
        QCOMPARE(counter.searchQueries(), QStringList{"limit=50"});
        QCOMPARE(counter.server.countOf("GET", categoriesPath), 1);
        QCOMPARE(namesOf(panel->products()),
                 (QStringList{"Cotton Seed Cake", "Godrej Cattle Feed", "groundnut cake", "Mineral Mixture"}));

        // The chip list does not exist until the categories reply is in, so the lookup is part of
        // what is polled.
        QTRY_VERIFY(child(panel, "category_chip_list") && child(panel, "category_chip_list")->isVisible());
        auto* chips = child(panel, "category_chip_list");
        QStringList labels;
        for (auto* chip : chips->findChildren<QPushButton*>())
            labels << chip->text();
        // "All" comes from the panel itself; the server sent two categories.
        QCOMPARE(labels, (QStringList{"All", "Cattle Feed", "Oil Cakes"}));
        QVERIFY(child<QPushButton>(panel, "category_chip_all")->isChecked());
    }

    void categoryChipsSearchAtOnce()
    {
        Counter counter;
        CatalogPanel* panel = counter.openPanel();
        QTRY_VERIFY(child(panel, "category_chip_list"));
        // Drops the search made on opening, so the lists compared below start with the first chip.
        counter.server.clearRequests();

        tap(child(panel, "category_chip_cat-cake"));
        QVERIFY(panel->selectedCategory() == QStringLiteral("cat-cake"));
        // The limit of 200 ms instead of the default five seconds is part of the check: a chip
        // must not wait as typed text does.
        QTRY_COMPARE_WITH_TIMEOUT(counter.searchQueries(), QStringList{"category_id=cat-cake&limit=50"}, 200);
        QVERIFY(child<QPushButton>(panel, "category_chip_cat-cake")->isChecked());
        QVERIFY(!child<QPushButton>(panel, "category_chip_all")->isChecked());

        // The selected chip again searches again and stays selected.
        QTRY_VERIFY(!panel->isLoading());
        // A second click on a checked button could uncheck it and leave no chip selected. Here it
        // must repeat the search with the same category.
        tap(child(panel, "category_chip_cat-cake"));
        QTRY_COMPARE(counter.searchQueries().size(), 2);
        QVERIFY(child<QPushButton>(panel, "category_chip_cat-cake")->isChecked());
        tap(child(panel, "category_chip_all"));
        // The list has grown over three taps. For "All" the category parameter is left out
        // altogether rather than sent empty.
        QTRY_COMPARE(counter.searchQueries(), (QStringList{"category_id=cat-cake&limit=50",
                                                       "category_id=cat-cake&limit=50", "limit=50"}));
        QVERIFY(!panel->selectedCategory());
        QVERIFY(child<QPushButton>(panel, "category_chip_all")->isChecked());
    }

    void typingSearchesOnceAfterThePause()
    {
        Counter counter;
        CatalogPanel* panel = counter.openPanel();
        counter.server.clearRequests();
        auto* field = child<QLineEdit>(panel, "search_field");
        auto* clear = panel->findChild<QAction*>("search_clear_button");
        QVERIFY(!clear->isVisible());

        // The search goes when the pause runs out, not before: the server has none when it does.
        auto* pause = panel->findChild<QTimer*>(QStringLiteral("search_timer"));
        // Holds the number of searches recorded when the pause first ends. It starts without a
        // value so that a timer that did not fire is told from one that fired with 0 searches.
        std::optional<int> searchesWhenDue;
        connect(pause, &QTimer::timeout, this, [&] {
            if (!searchesWhenDue)
                searchesWhenDue = int(counter.searchQueries().size());
        });
        // Five characters, with a leading blank and a letter beyond ASCII, must restart one pause
        // and end in a single search.
        typeText(field, QStringLiteral(" ké 1"));
        QVERIFY(clear->isVisible());
        QVERIFY(pause->isActive());
        QCOMPARE(pause->interval(), CatalogPanel::searchDelayMs);
        QTRY_COMPARE(counter.searchQueries().size(), 1);
        // Zero shows that none of the five keystrokes had sent a search of its own before the
        // pause was over.
        QCOMPARE(searchesWhenDue, std::optional<int>(0));
        // Sent untrimmed: blanks as "+", everything else as UTF-8 bytes.
        QCOMPARE(counter.searchQueries(), QStringList{"q=+k%C3%A9+1&limit=50"});

        // Emptying the field through its clear button counts as a change of text, so it leads to a
        // search without the q parameter.
        clear->trigger();
        QCOMPARE(field->text(), QString());
        QVERIFY(!clear->isVisible());
        QTRY_COMPARE(counter.searchQueries().size(), 2);
        // The wait above stops at the second search. Going on past the delays gives a surplus
        // third one time to show up before the list is compared.
        waitPastDelays();
        QCOMPARE(counter.searchQueries(), (QStringList{"q=+k%C3%A9+1&limit=50", "limit=50"}));
    }

    void offlineShowsTheCacheUnderTheBand()
    {
        Counter counter({1300, 800}, /*reachable=*/false);
        // A row in the form of the local database: flags are 0 or 1 instead of true or false. The
        // price "45" has no decimals and must still be shown as ₹45.00.
        const Json row{{"id", "p-c"},      {"sku", "OC-1"},         {"name", "Oil Cake"},
                       {"local_name_ta", nullptr}, {"mrp", nullptr}, {"selling_price", "45"},
                       {"batch_required", 0}, {"loose_sale_allowed", 0}, {"active", 1}};
        // The row has to be stored before the panel opens, because the first search already falls
        // back on the cache.
        runTask(counter.services->localDatabase.upsertProducts({row}));

        CatalogPanel* panel = counter.openPanel();
        QVERIFY(panel->fromCache());
        QVERIFY(child(panel, "offline_cache_banner")->isVisible());
        QCOMPARE(namesOf(panel->products()), QStringList{"Oil Cake"});
        ProductCard* card = panel->shownCards().at(0);
        // The match type shown is the cache's own mark, so a cached product is not taken for a
        // fresh result.
        QCOMPARE(child<QLabel>(card, "product_card_match_type")->text(), QStringLiteral("CACHED"));
        QCOMPARE(child<QLabel>(card, "product_card_price")->text(), QStringLiteral("₹45.00"));
        // Neither the chips nor the stock could be read, and neither says so.
        QTRY_VERIFY(!panel->isLoadingCategories());
        // Absence is expected here, hence the plain lookups without a warning.
        QVERIFY(!panel->findChild<QWidget*>("category_chip_list"));
        QVERIFY(!panel->findChild<QWidget*>("catalog_stock_badge_p-c"));
        QVERIFY(!panel->errorText());
    }

    void failedSearchShowsWhyAndNoProductOfTheEarlierSearch()
    {
        Counter counter;
        CatalogPanel* panel = counter.openPanel();
        // Replaces the reply for the next search alone; the one after it gets the four usual
        // products again.
        counter.server.once("GET", searchPath, FakeReply::error(500, "INTERNAL", "Search is down"));
        // Calling search() directly skips the typing pause, and the task has ended when runTask()
        // returns, so the checks below need no polling.
        runTask(panel->search(QStringLiteral("cake")));
        QCOMPARE(panel->errorText().value_or(QString()), QStringLiteral("Search is down"));
        QVERIFY(child(panel, "catalog_error")->isVisible());
        QCOMPARE(child<QLabel>(panel, "catalog_error_text")->text(), QStringLiteral("Search is down"));
        // The four products found on opening must be gone, or they would look like the answer to
        // "cake".
        QVERIFY(panel->products().empty());
        QVERIFY(panel->shownCards().empty());
        // An empty list after a failure is not "nothing found", so the error takes the place of
        // the empty state.
        QVERIFY(!child(panel, "catalog_results_empty")->isVisible());
        QVERIFY(!panel->isLoading());
        QVERIFY(!child(panel, "catalog_progress")->isVisible());

        // The same search again shows that the error does not outlive the next success.
        runTask(panel->search(QStringLiteral("cake")));
        QVERIFY(!panel->errorText());
        QVERIFY(!child(panel, "catalog_error")->isVisible());
        QCOMPARE(panel->shownCards().size(), std::size_t(4));
    }

    void malformedReplyIsTheSearchsErrorWithNoEarlierProduct()
    {
        Counter counter;
        CatalogPanel* panel = counter.openPanel();
        // The reply is a success by its status, but the id is a number and the other product
        // fields are absent. Reading it must fail as a search error and end the loading state,
        // just as a refusal does.
        counter.server.once("GET", searchPath, FakeReply::ok({{"results", Json::array({{{"product", {{"id", 7}}}}})}}));
        runTask(panel->search(QStringLiteral("x")));
        QVERIFY(!panel->isLoading());
        QVERIFY(panel->errorText());
        QVERIFY(child(panel, "catalog_error")->isVisible());
        QVERIFY(panel->products().empty());
        QVERIFY(!child(panel, "catalog_results_empty")->isVisible());
    }

    // The wording depends on whether anything was asked: an empty catalogue gets one text, while a
    // search by words or by category that finds nothing gets another.
    void emptyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("category");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing asked") << "" << false << "No active products in the catalog yet";
        QTest::newRow("text") << "zz" << false << "No products matched your search";
        QTest::newRow("category") << "" << true << "No products matched your search";
    }

    void emptyTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, category);
        QFETCH(QString, shown);
        Counter counter;
        // Set before the panel opens, so the first search finds nothing either.
        counter.server.on("GET", searchPath, FakeReply::ok(hits({})));
        CatalogPanel* panel = counter.openPanel();
        if (category) {
            QTRY_VERIFY(child(panel, "category_chip_list"));
            tap(child(panel, "category_chip_cat-cattle"));
        }
        if (!text.isEmpty())
            QTest::keyClicks(child(panel, "search_field"), text);
        // One search for opening plus one if the row types or taps something: "zz" gives 2,
        // "nothing asked" stays at 1.
        QTRY_COMPARE(counter.searchQueries().size(), 1 + (category || !text.isEmpty() ? 1 : 0));
        // The server records a request before the client has read the reply, so the count alone
        // does not mean that the panel is up to date.
        QTRY_VERIFY(!panel->isLoading());
        QVERIFY(!child(panel, "results_list")->isVisible());
        QVERIFY(child(panel, "catalog_results_empty")->isVisible());
        QCOMPARE(child<QLabel>(child(panel, "catalog_results_empty"), "empty_state_text")->text(), shown);
    }

    void stockBadgesAndWhatATapDoes()
    {
        Counter counter;
        CatalogPanel* panel = counter.openPanel();
        QTRY_COMPARE(panel->stockByProduct().size(), 3);

        struct Expected {
            const char* id;
            const char* badge;  // nullptr: none
            QColor colour;
            const char* action;
        };
        // The badge follows the status for its colour and the quantity for its text, dropping
        // trailing zeros: "12.50" becomes 12.5. A product without a stock line has no badge and
        // can still be added.
        const Expected cases[] = {{"p-out", "Out of stock", AppColors::error, "Unavailable"},
                                  {"p-low", "3 BAG left", AppColors::pending, "Add"},
                                  {"p-ok", "12.5 KG left", AppColors::success, "Add"},  // the later line wins
                                  {"p-none", nullptr, {}, "Add"}};
        for (const Expected& expected : cases) {
            const QString id = QString::fromLatin1(expected.id);
            auto* card = child<ProductCard>(panel, "product_card_" + id);
            QVERIFY2(card, expected.id);
            auto* badge = panel->findChild<ChipLabel*>("catalog_stock_badge_" + id);
            // Compares presence first, so a missing badge and an unexpected one both fail; the
            // texts are read only if there is a badge.
            QCOMPARE(badge != nullptr, expected.badge != nullptr);
            if (badge) {
                QCOMPARE(badge->text(), QString::fromUtf8(expected.badge));
                QCOMPARE(badge->foreground(), expected.colour);
                QCOMPARE(readOut(badge), badge->text());
            }
            auto* pill = child<ProductActionPill>(card, "product_card_action");
            QCOMPARE(pill->text(), QString::fromLatin1(expected.action));
            QCOMPARE(readOut(pill), pill->text());
        }
        auto* noPrice = child<ProductCard>(panel, "product_card_p-none");
        // A null price is shown as a dash, not as zero.
        QCOMPARE(child<QLabel>(noPrice, "product_card_price")->text(), QStringLiteral("—"));
        QCOMPARE(child<QLabel>(noPrice, "product_card_local_name")->text(), QStringLiteral("தாது உப்பு"));

        // The card still takes the tap when its pill says "Unavailable": the refusal comes as a
        // message, and the cart must stay empty.
        tap(child(panel, "product_card_p-out"));
        QVERIFY(counter.cart().isEmpty());
        QCOMPARE(counter.message(), QStringLiteral("Cotton Seed Cake is out of stock — cannot add to cart"));
        QCOMPARE(MessageBarHost::root()->current()->background, AppColors::error);

        tap(child(panel, "product_card_p-low"));
        QCOMPARE(counter.cart().lines().size(), std::size_t(1));
        QCOMPARE(counter.message(), QStringLiteral("Added Godrej Cattle Feed to cart"));
        // The note of an add is short, one second, since adds can follow each other quickly.
        QCOMPARE(MessageBarHost::root()->current()->duration, std::chrono::milliseconds(1000));
    }

    void withoutStockEveryProductCanBeAdded()
    {
        Counter counter;
        FakeReply refused = FakeReply::error(403, "FORBIDDEN", "No reports for you");
        refused.lastOnConnection = true;
        counter.server.on("GET", stockPath, refused);
        CatalogPanel* panel = counter.openPanel();
        // Waits until the client has read the refusal. Before that, a missing badge would prove
        // nothing.
        QTRY_COMPARE(counter.server.repliesReadByTheClient(), 1);
        QVERIFY(!panel->findChild<QWidget*>("catalog_stock_badge_p-out"));
        // The refused stock report is not reported as a catalogue error; the products stay usable.
        QVERIFY(!panel->errorText());
        // This product is refused when its stock is known to be out. With no stock known it goes
        // into the cart.
        tap(child(panel, "product_card_p-out"));
        QCOMPARE(counter.cart().lines().size(), std::size_t(1));
    }

    void tapsFillTheCartAndTheBadgesFollow()
    {
        Counter counter;
        ProductSearchScreen* screen = counter.openScreen();
        CartContainer* cart = screen->cartContainer();
        QCOMPARE(cart->objectName(), QStringLiteral("cart_panel_container"));
        QCOMPARE(cart->countText(), QStringLiteral("0 items"));

        auto* card = child<ProductCard>(screen, "product_card_p-low");
        tap(card);
        // The second tap must raise the quantity of the existing line to 2 rather than add a
        // second line.
        tap(card);
        QCOMPARE(counter.cart().lines().size(), std::size_t(1));
        QCOMPARE(counter.cart().lines().at(0)->quantity, Decimal(2));
        auto* inCart = child<QLabel>(card, "product_in_cart_badge");
        QVERIFY(inCart->isVisible());
        QCOMPARE(inCart->text(), QStringLiteral("In Cart: 2"));
        // The cart counts lines, not units: a quantity of 2 of one product is still "1 item".
        QCOMPARE(cart->countText(), QStringLiteral("1 item"));

        tap(child(screen, "product_card_p-ok"));
        QCOMPARE(cart->countText(), QStringLiteral("2 items"));

        // A change made elsewhere reaches the cards too.
        counter.cart().clear();
        // Nothing runs events between clear() and these checks, so the cards and the count must
        // follow the model's signal at once.
        QVERIFY(!inCart->isVisible());
        QVERIFY(!card->isInCart());
        QCOMPARE(cart->countText(), QStringLiteral("0 items"));
    }

    // The row names give the first character and its code. The gradient matches the code modulo 4:
    // 65 gives 1, 68 gives 0, and 97 gives 1, the same as its capital. An empty name falls back to
    // "P" and gradient 0.
    void badgeLetterAndGradient_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("gradient");
        QTest::newRow("A 65") << "Amul" << "A" << 1;
        QTest::newRow("B 66") << "Bran" << "B" << 2;
        QTest::newRow("C 67") << "Cake" << "C" << 3;
        QTest::newRow("D 68") << "Dana" << "D" << 0;
        QTest::newRow("a 97") << "amul" << "A" << 1;
        QTest::newRow("empty") << "" << "P" << 0;
    }

    void badgeLetterAndGradient()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QFETCH(int, gradient);
        QCOMPARE(productBadgeLetter(name), letter);
        QCOMPARE(productBadgeGradient(name), gradient);
    }

    // The two widths lie on either side of the limit: 700 is the first that puts the cart beside
    // the catalogue.
    void layoutFollowsTheBodyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("700") << 700 << true;
        QTest::newRow("699") << 699 << false;
    }

    void layoutFollowsTheBodyWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        Counter counter({width, 900});
        ProductSearchScreen* screen = counter.openScreen();
        // Makes sure that the screen fills the window, so that the width under test is really the
        // one the layout sees.
        QCOMPARE(screen->width(), width);
        QCOMPARE(screen->isSideBySide(), sideBySide);
        const QRect catalog = screen->catalogPanel()->geometry();
        const QRect cart = screen->cartContainer()->geometry();
        if (sideBySide) {
            QCOMPARE(cart.width(), ProductSearchScreen::cartWidth);
            // The cart has a fixed width and the catalogue takes the rest, less one pixel between
            // them.
            QCOMPARE(catalog.width(), width - ProductSearchScreen::cartWidth - 1);
            // QRect::right() is the last column inside the rectangle, so a strictly greater left
            // edge means no overlap. The same holds for bottom() below.
            QVERIFY(cart.left() > catalog.right());
        } else {
            QCOMPARE(cart.width(), width);
            QVERIFY(cart.top() > catalog.bottom());
            QVERIFY(cart.height() > catalog.height());
        }
    }

    // Two ways lead to the login screen: the user's own logout, and a first search made without a
    // session.
    void titleAndLogout_data()
    {
        QTest::addColumn<bool>("byRefusal");
        QTest::newRow("logout button") << false;
        QTest::newRow("search refused as not logged in") << true;
    }

    void titleAndLogout()
    {
        QFETCH(bool, byRefusal);
        Counter counter({1300, 800}, true, /*loggedIn=*/!byRefusal);
        // Opened without openScreen(): when no session is held, the first search can bring up the
        // login screen while that helper is still polling this one.
        auto* screen = new ProductSearchScreen(counter.app());
        QPointer<ProductSearchScreen> alive(screen);
        counter.window.navigator().pushAndRemoveAll(screen);
        QCOMPARE(child<QLabel>(screen, "counter_title")->text(), QStringLiteral("POS Counter"));
        if (!byRefusal)
            tap(child(screen, "counter_logout_button"));
        QTRY_VERIFY(qobject_cast<LoginScreen*>(counter.window.current()));
        // A depth of 1 means that login replaced the counter instead of covering it, so there is
        // no way back to it.
        QCOMPARE(counter.window.navigator().depth(), 1);
        QVERIFY(counter.app().authSession().status() == AuthStatus::loggedOut);
    }

    void pendingBadgeFollowsTheOutbox()
    {
        Counter counter;
        LocalDatabase& outbox = counter.services->localDatabase;
        ProductSearchScreen* screen = counter.openScreen();
        auto* badge = child<QLabel>(screen, "pending_sync_badge");
        // With nothing queued the badge is hidden rather than showing 0.
        QTRY_VERIFY(!badge->isVisible());
        QCOMPARE(child<QToolButton>(screen, "sync_button")->toolTip(), QStringLiteral("Offline sales outbox"));

        // Written straight to the database with no change event sent from here. The counter must
        // show both by the time the user is back from the outbox screen.
        runTask(outbox.enqueueInvoice("sale-1", "{}"));
        runTask(outbox.enqueueInvoice("sale-2", "{}"));
        tap(child(screen, "sync_button"));
        QTRY_VERIFY(qobject_cast<OutboxScreen*>(counter.window.current()));
        counter.window.navigator().pop();
        QTRY_COMPARE(screen->pendingCount(), 2);
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->text(), QStringLiteral("2"));

        // A sale queued at the counter shows at once.
        runTask(outbox.enqueueInvoice("sale-3", "{}"));
        // Here the counter stays in front, so the event is what makes it count again.
        counter.app().outboxEvents().notifyChanged();
        QTRY_COMPARE(badge->text(), QStringLiteral("3"));
    }

    void aLateReplyToAnOlderSearchIsDropped()
    {
        Counter counter;
        CatalogPanel* panel = counter.openPanel();
        QTRY_VERIFY(child(panel, "category_chip_list"));
        FakeReply slow = FakeReply::ok(hits({Item{"p-old", "Old Answer", "1.00"}}));
        // The server keeps this reply back until releaseHeld(), which lets the newer search finish
        // first.
        slow.hold = true;
        // One-time replies are used up in the order they were registered: the held one for the
        // typed text, the next for the chip.
        counter.server.once("GET", searchPath, slow);
        counter.server.once("GET", searchPath, FakeReply::ok(hits({Item{"p-new", "New Answer", "2.00"}})));
        counter.server.clearRequests();

        QTest::keyClicks(child(panel, "search_field"), "old");
        // The typed search must have reached the server before the chip is tapped; otherwise the
        // two would get each other's replies.
        QTRY_COMPARE(counter.server.heldCount(), 1);
        tap(child(panel, "category_chip_cat-cake"));
        QTRY_COMPARE(namesOf(panel->products()), QStringList{"New Answer"});
        // Loading follows the newest search: it is over although the older one is still
        // unanswered.
        QVERIFY(!panel->isLoading());

        counter.server.releaseHeld();
        // The repository caches what it read, so the cache tells when the old reply got in.
        QTRY_VERIFY(!runTask(counter.services->localDatabase.searchProductsLocal("Old Answer", 50)).empty());
        // Gives the panel its chance to react to the old reply, so the check below tests that it
        // was ignored and not merely late.
        QCoreApplication::processEvents();
        QCOMPARE(namesOf(panel->products()), QStringList{"New Answer"});
        QVERIFY(!panel->isLoading());
    }

    void screenshots()
    {
        // One width on each side of the 700 pixel limit, so both layouts are pictured.
        for (const int width : {1300, 600}) {
            Counter counter({width, 860});
            ProductSearchScreen* screen = counter.openScreen();
            QTRY_COMPARE(screen->catalogPanel()->stockByProduct().size(), 3);
            tap(child(screen, "product_card_p-low"));
            tap(child(screen, "product_card_p-ok"));
            tap(child(screen, "product_card_p-ok"));
            auto* cart = screen->findChild<CartPanel*>();
            // The picture is taken once the quote is in and no other is running; otherwise it
            // could show prices about to change.
            QTRY_VERIFY(cart->quotePricesCart() && !cart->quoting());
            const QString path = counter.window.saveScreenshot(QStringLiteral("counter_screen_%1").arg(width));
            // Checks only that a picture was written; its content is not compared.
            QVERIFY(QFile::exists(path));
        }
    }

    // The bar of an add floats over the catalogue: the cart's total, its payment and its checkout
    // button stay in sight.
    void messageBarsLeaveTheCartInSight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x960") << QSize(1440, 960);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("stacked, 600x860") << QSize(600, 860);
    }
    void messageBarsLeaveTheCartInSight()
    {
        QFETCH(QSize, size);
        Counter counter(size);
        ProductSearchScreen* screen = counter.openScreen();
        QTRY_COMPARE(screen->catalogPanel()->stockByProduct().size(), 3);
        tap(child(screen, "product_card_p-ok"));
        // Waits for the quote of the first add, so a late change of the cart cannot move the
        // widgets measured below.
        QTRY_COMPARE(child<QLabel>(screen, "cart_total")->text(), QStringLiteral("Total: ₹1,580.00"));

        // Another product than before, so the text proves that the bar belongs to this add and not
        // to the first.
        tap(child(screen, "product_card_p-low"));
        QCOMPARE(counter.message(), QStringLiteral("Added Godrej Cattle Feed to cart"));
        QWidget& window = counter.window.window();
        // The bar and the cart's widgets have different parents, so their rectangles can be
        // compared only in the window's coordinates.
        const auto placed = [&window](const QWidget* widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };
        const QRect bar = placed(&counter.window.messages());
        QVERIFY(counter.window.messages().isVisible());
        QVERIFY(window.rect().contains(bar));
        for (const char* key : {"cart_total", "tender_method_toggle", "split_payment_switch", "customer_picker_tile",
                                "checkout_button"}) {
            QWidget* covered = child(screen, key);
            // A hidden widget would pass the overlap check without meaning anything, so it has to
            // be visible first.
            QVERIFY2(covered->isVisible(), key);
            QVERIFY2(!bar.intersects(placed(covered)), key);
        }
        counter.window.saveScreenshot(QStringLiteral("counter_after_add_%1x%2").arg(size.width()).arg(size.height()));
    }

    void theLocationListOpensWithItsItemsWhole()
    {
        Counter counter({1300, 860});
        // Replaces the single default shop, since a list with one entry would say little about
        // rows being cut off.
        counter.server.on("GET", "/api/v1/locations",
                          FakeReply::ok({{"locations", Json::array({{{"id", "loc-1"}, {"name", "Main Shop"}},
                                                                    {{"id", "loc-2"}, {"name", "Back Godown"}}})}}));
        ProductSearchScreen* screen = counter.openScreen();
        QTRY_COMPARE(screen->catalogPanel()->stockByProduct().size(), 3);
        tap(child(screen, "product_card_p-ok"));
        auto* locations = screen->findChild<QComboBox*>(QStringLiteral("fulfillment_location_dropdown"));
        QVERIFY(locations);
        // The entries come from the server, so their number is polled before the list is opened.
        QTRY_COMPARE(locations->count(), 2);
        QTRY_VERIFY(locations->isVisible());
        counter.window.saveScreenshot(QStringLiteral("counter_location_closed"));

        // Without its opening effect the pop-up stands whole once shown.
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
        locations->showPopup();
        QAbstractItemView* list = locations->view();
        QTRY_VERIFY(list->isVisible());
        // The list of a combo box opens in a window of its own, which a picture of the main window
        // would leave out.
        saveScreenshotOf(list->window(), QStringLiteral("counter_location_open"));
        // No scroll bar means that both rows fit into the pop-up at once.
        QVERIFY(!list->verticalScrollBar()->isVisible());
        for (int row = 0; row < locations->count(); ++row) {
            // visualRect() is given in viewport coordinates, so it is compared with the viewport's
            // rectangle and not with the list's own.
            const QRect item = list->visualRect(list->model()->index(row, 0));
            QVERIFY2(list->viewport()->rect().contains(item), qPrintable(locations->itemText(row)));
            QVERIFY(item.height() >= 32);
        }
        // Closes the pop-up while the combo box still exists; the window goes away at the end of
        // the test.
        locations->hidePopup();
    }
};

// Supplies main() with a QApplication, which widgets need. The generated moc code is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CounterScreenTest)
#include "test_counter_screen.moc"
