/*
 * Drives the counter's checkout through its real widgets against a fake HTTP server, and checks
 * what was posted, what was queued locally and what the cashier sees. A test scripts the server's
 * replies and registers the dialog answers first, then fills the cart and clicks the button or
 * awaits the flow. That order matters, because a press runs against whatever replies and answers
 * stand ready at that moment. The sale's client_transaction_id ties the parts together: it is
 * compared across posts, outbox rows and syncs to tell a repeat of one sale from a second sale.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/json.h"
#include "core/local/in_memory_local_database.h"
#include "core/local/outbox_events.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/alert_banner.h"
#include "core/widgets/busy_button.h"
#include "fake_api_server.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/checkout_confirmation_sheet.h"
#include "features/pos/checkout_flow.h"
#include "features/pos/credit_override_dialog.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/offline_sale_dialog.h"
#include "features/auth/login_screen.h"
#include "features/pos/product_search_screen.h"
#include "quiet_wait.h"
#include "root/sign_out.h"
#include "run_task.h"
#include "shared/customers/customer_picker_screen.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/sale_body.h"
#include "shared/sales/sync_service.h"
#include "shared/sales/unsaved_sales.h"
#include "test_app.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

// Replies are registered and requests counted under these same strings. A check that nothing was
// posted proves something only while its path is the one the client really uses, so a path that
// changes in the client has to change here too.
const QString quotePath = QStringLiteral("/api/v1/pos/quote");
const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");
const QString locationsPath = QStringLiteral("/api/v1/locations");
const QString customersPath = QStringLiteral("/api/v1/customers");
const QString searchPath = QStringLiteral("/api/v1/products/search");
// Anchored at both ends and lowercase only, so an id in braces or in capitals fails. The third
// group must start with 4 (the version) and the fourth with 8, 9, a or b (the variant).
const QRegularExpression uuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// Empty when the text does not parse. sheetTexts dereferences the result at once, so the
// quantities it passes must be valid numbers.
std::optional<Decimal> dec(const char* text) { return Decimal::parse(std::string_view(text)); }

// The default price of 100 feeds the offline estimates: two of p1 come to 200. It has no bearing
// on the quoted total, which the fake server fixes at 1180. That difference shows whether a text
// was made from the estimate or from the quote.
Product product(const QString& id, std::optional<QString> price = QStringLiteral("100"))
{
    Product p;
    p.id = id;
    p.sku = id.toUpper();
    p.name = QStringLiteral("Product ") + id;
    // Without a price the field keeps its default. A single such line in the cart leaves the whole
    // sale without an estimated total, which offlinePanelQueuesWithoutPosting relies on.
    if (price)
        p.sellingPrice = Decimal::parse(*price);
    p.active = true;
    return p;
}

// Prices p1 and p2; any other product has no quote line. The total is written without decimals,
// so tenders are compared with it exactly, not as text.
Json quoteReply()
{
    // The figures do not depend on the cart: 1000.00 taxable and 180.00 tax make 1180 for one line
    // or for ten. Tests can therefore change the cart and still expect tenders of 1180.00, but
    // they cannot tell a new quote from an old one by its total.
    return {{"lines", Json::array({{{"product_id", "p1"}, {"product_name", "Product p1"}, {"line_total", "1000.00"}},
                                   {{"product_id", "p2"}, {"product_name", "Product p2"}, {"line_total", "180.00"}}})},
            {"taxable_total", "1000.00"},
            {"tax_total", "180.00"},
            {"grand_total", "1180"}};
}

// The number and total given here are what the completion message shows, "Invoice
// INV/2025-26/00007 for ₹1,180.00", and the invoice screen opens on the id.
// failuresReleaseTheButton erases the id to get an accepted sale whose reply cannot be read.
Json finalizeReply(const char* id = "inv-7")
{
    return {{"invoice_id", id}, {"invoice_number", "INV/2025-26/00007"}, {"grand_total", "1180.00"}, {"duplicate", false}};
}

// The ids count from 1, so a count of 2 gives loc-1 and loc-2. With a single location sales post
// under loc-1 without any choice being made; with two, checkout is refused until one is chosen.
Json locationsReply(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"id", "loc-" + std::to_string(i)}, {"name", "Store " + std::to_string(i)}});
    return {{"locations", list}};
}

// The catalogue finds p1 and p3, at 100 each, whatever is searched.
Json searchHits()
{
    Json results = Json::array();
    // The loop variable is a std::string, not a char pointer, so that "SKU-" + id joins two texts.
    // p3 is found here but has no line in quoteReply, while p2 is quoted but cannot be found by
    // searching.
    for (const std::string id : {"p1", "p3"}) {
        const Json found{{"id", id}, {"sku", "SKU-" + id}, {"name", "Product " + id}, {"selling_price", "100"},
                         {"active", true}};
        results.push_back({{"product", found}, {"match_type", "NAME"}});
    }
    return {{"results", results}};
}

// at() throws when the field is absent, so a post without an id ends the test instead of letting
// two missing ids compare as equal.
QString transactionIdOf(const RecordedRequest& request)
{
    return fromStd(request.json().at("client_transaction_id").get<std::string>());
}

QString labelText(const QWidget* root, const QString& key)
{
    const auto* label = root->findChild<QLabel*>(key);
    return label ? label->text() : QStringLiteral("<none>");
}

// The counter's cart panel with its checkout on the first route of a window, signed in against
// a fake server that prices every cart at 1180, offers one location and posts every sale.
struct Counter {
    // Members are destroyed in reverse order: the window with its panels goes first, then the
    // services those panels refer to, and the server last. Moving the window above the services
    // would leave widgets holding references to services already gone.
    FakeApiServer server;
    std::unique_ptr<TestServices> services;
    TestWindow window;
    // Guarded pointers, because the panel and its flow die with their route and not with this
    // struct. They turn null when the counter is removed from the window, and a later open() or
    // openScreen() sets them anew.
    QPointer<CartPanel> panel;
    QPointer<CheckoutFlow> flow;

    // makeStore, when given, makes the local store in place of the in-memory one.
    explicit Counter(int locations = 1, const TestServices::StoreMaker& makeStore = {})
    {
        // Clears answers left over from an earlier test, which would otherwise be given to the
        // first dialog of this one. The replies are registered in the constructor, before a panel
        // can ask for them, and listen() comes before baseUrl() is read for the services.
        DialogAnswerer::clear();
        server.listen();
        server.on("POST", quotePath, FakeReply::ok(quoteReply()));
        server.on("GET", locationsPath, FakeReply::ok(locationsReply(locations)));
        server.on("GET", customersPath, FakeReply::ok({{"customers", Json::array()}}));
        server.on("POST", invoicesPath, FakeReply::json(201, finalizeReply()));
        services = makeStore ? std::make_unique<TestServices>(server.baseUrl(), makeStore)
                             : std::make_unique<TestServices>(server.baseUrl());
        // Signs in before a panel exists. Requests then carry "Bearer access-1", and rows written
        // to the local store belong to tenant-a; with nobody signed in the outbox reads as empty.
        services->holdSession(QStringLiteral("access-1"), QStringLiteral("tenant-a"));
    }
    ~Counter() { clearDialogAnswers(); }

    CartModel& cart() { return (*services)->cartModel(); }
    AppServices& app() { return **services; }

    // Builds a route holding only the panel. The wait expects exactly one locations request in the
    // server's record, so opening a second time needs server.clearRequests() first, as the
    // "reopened" case of onlyAnUnchangedChargeRepeatsItsId does. A QTRY_ check that fails in a
    // helper returns from the helper only, and the test itself runs on.
    void open()
    {
        auto* route = new QWidget;
        auto* layout = new QVBoxLayout(route);
        panel = new CartPanel(app(), route);
        flow = new CheckoutFlow(app(), *panel);
        layout->addWidget(panel);
        window.navigator().push(route);
        QTRY_VERIFY(server.countOf("GET", locationsPath) == 1);
        // The count shows only that the request reached the server. One more turn of the event
        // loop lets the panel take in what has arrived by then.
        QCoreApplication::processEvents();
    }

    // The whole counter instead: the catalogue beside the cart panel and its checkout.
    void openScreen()
    {
        // The search reply must be registered before the screen is made, because the catalogue
        // fills without the test typing anything. The locations count is compared with the one
        // taken beforehand, so unlike open() this can be called again on the same server record.
        server.on("GET", searchPath, FakeReply::ok(searchHits()));
        const int before = server.countOf("GET", locationsPath);
        auto* screen = new ProductSearchScreen(app());
        window.navigator().push(screen);
        panel = screen->findChild<CartPanel*>();
        flow = panel->findChild<CheckoutFlow*>();
        QTRY_COMPARE(server.countOf("GET", locationsPath), before + 1);
        // Both cards, p1 and p3, have to be on the screen before a test looks one up by name and
        // clicks it.
        QTRY_VERIFY(screen->catalogPanel()->shownCards().size() == 2);
    }

    // Adds the products in one turn of the event loop and expects them to cause one quote between
    // them: p1 and p2 together raise the count by 1, not by 2. A product already in the cart
    // raises its line's quantity. On return the quote has arrived, so the checkout button reflects
    // it.
    void addAndQuote(const QList<Product>& products)
    {
        const int before = server.countOf("POST", quotePath);
        for (const Product& p : products)
            cart().addProduct(p);
        QTRY_COMPARE(server.countOf("POST", quotePath), before + 1);
        QTRY_VERIFY(!panel->quoting());
    }

    // Opens the real picker from the tile, then pops it with the customer as its result instead of
    // choosing from the list, which the server leaves empty. The last wait only asks for some
    // customer, so if one was chosen before, it passes at once and proves nothing about the new
    // one.
    void pickCustomer(const CustomerSummary& customer)
    {
        QTest::mouseClick(find(QStringLiteral("customer_picker_tile")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CustomerPickerScreen*>(window.current()));
        window.navigator().pop(Navigator::Result(QVariant::fromValue(customer)));
        QTRY_VERIFY(!qobject_cast<CustomerPickerScreen*>(window.current()));
        QTRY_VERIFY(panel->customer());
    }

    // Searches below the current panel, so the panel must be alive. The result is null both when
    // the name is unknown and when the widget is of another type than T.
    template <class T = QWidget>
    T* find(const QString& key) const
    {
        return panel->findChild<T*>(key);
    }
    BusyButton* checkoutButton() const { return find<BusyButton>(QStringLiteral("checkout_button")); }
    // Rows count from 0. Row 0 is there once the split switch is on, and row 1 after one click on
    // "add_tender_button".
    QLineEdit* amount(int row) const { return find<QLineEdit>(QStringLiteral("split_tender_amount_%1").arg(row)); }
    // click() works on a hidden button too, hence the check that a cashier could see it. On a
    // disabled button click() does nothing and nothing fails here, so a test that depends on the
    // press has to check its effect.
    void click(const QString& key) const
    {
        auto* button = find<QAbstractButton>(key);
        QVERIFY2(button && button->isVisible(), qPrintable(key));
        button->click();
    }

    // A snapshot: posts that arrive later are not in a list already taken. It holds every request
    // that reached the server, including refused ones and the client's own resends, so its size is
    // not the number of sales.
    QList<RecordedRequest> invoicePosts() const { return server.requestsTo("POST", invoicesPath); }
    std::vector<Json> outbox() { return runTask(app().localDatabase().allOutboxEntries()); }
    // The one queued sale's id and payload text.
    std::pair<QString, QString> onlyQueuedSale()
    {
        const std::vector<Json> rows = outbox();
        // Any other number of rows is returned as a text in place of the id, such as "<2 rows>".
        // The caller's comparison then fails and shows how many there were.
        if (rows.size() != 1)
            return {QStringLiteral("<%1 rows>").arg(rows.size()), QString()};
        return {fromStd(rows.front().at("client_transaction_id").get<std::string>()),
                fromStd(rows.front().at("payload_json").get<std::string>())};
    }
};

// The local store in a SQLite file in the folder, as the application keeps it.
TestServices::StoreMaker sqliteStoreIn(const QTemporaryDir& folder)
{
    // The maker keeps a reference to the folder, so the folder must outlive the Counter. The tests
    // declare the QTemporaryDir before the Counter for this reason: the database is closed before
    // its file is removed.
    return [&folder](const SessionHolder& sessions) -> std::unique_ptr<LocalDatabase> {
        return SqliteLocalDatabase::open(folder.filePath(QStringLiteral("trovel.sqlite")), sessions);
    };
}

// An outbox on a disk that has filled up: it keeps what it holds and takes nothing more.
struct FullOutbox : InMemoryLocalDatabase {
    using InMemoryLocalDatabase::InMemoryLocalDatabase;
    // The test switches this through a pointer to the store: off to let a sale in, on to refuse
    // the next. It affects queueing only; other writes, such as keeping an unsaved sale, go to the
    // base class and still succeed.
    bool full = true;

    using InMemoryLocalDatabase::enqueueInvoice;
    // Overriding one enqueueInvoice hides the base's other overloads, and the using-declaration
    // above brings back the two-argument one that the test calls. As this is a coroutine, the
    // exception reaches whoever awaits the task.
    QCoro::Task<> enqueueInvoice(StoreTenant tenant, QString clientTransactionId, QString payloadJson) override
    {
        if (full)
            throw std::runtime_error("database or disk is full Unable to fetch row");
        co_await InMemoryLocalDatabase::enqueueInvoice(std::move(tenant), std::move(clientTransactionId),
                                                       std::move(payloadJson));
    }
};

// The tests find this customer again as "customer_id":"c-1" in a posted body and as "Ravi Kumar"
// on the sheet and in the refusal text.
CustomerSummary ravi() { return {"c-1", "CUST-0001", "Ravi Kumar", QStringLiteral("9876543210"), Decimal(0)}; }

// Answers the next confirmation sheet with its "Confirm Sale", after a look at it.
void confirmNextSheet(std::function<void(CheckoutConfirmationSheet&)> inspect = {})
{
    // One call answers one dialog, so a test that confirms twice registers twice, each time before
    // the press. The lambda holds its own copy of inspect because it runs after this function has
    // returned. A check that fails inside inspect ends inspect only, and the sheet is still
    // confirmed.
    DialogAnswerer::answerNext([inspect](QDialog& dialog) {
        auto* sheet = qobject_cast<CheckoutConfirmationSheet*>(&dialog);
        QVERIFY2(sheet, qPrintable(dialog.objectName()));
        if (inspect)
            inspect(*sheet);
        QVERIFY(clickButton(dialog, QStringLiteral("Confirm Sale")));
    });
}

// Answers the next offline sale dialog with "OK" and keeps its text.
void acknowledgeNextOfflineSale(QString* text)
{
    // The text is written through the pointer when the dialog appears, so the string must still
    // exist then. Tests that click instead of awaiting the flow also use it as a signal: once it
    // is no longer empty, the dialog has been shown.
    DialogAnswerer::answerNext([text](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("offline_sale_dialog"));
        QCOMPARE(labelText(&dialog, "dialog_title"), QStringLiteral("Sale Queued (Offline)"));
        *text = labelText(&dialog, "offline_sale_message");
        QVERIFY(clickButton(dialog, QStringLiteral("OK")));
    });
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the one it is named after. Apart from sheetTexts, which needs no counter,
// each test builds its own Counter, so no cart, server record or store carries over.
class CheckoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cashSalePostsOneTenderAndOpensTheInvoice()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1"), product("p2")});
        f.pickCustomer(ravi());
        confirmNextSheet();
        // The button is clicked and the result polled, rather than the flow awaited, because a
        // booked sale ends on the invoice screen and that screen stays open.
        f.checkoutButton()->click();
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));

        QCOMPARE(qobject_cast<InvoiceDetailScreen*>(f.window.current())->invoiceId(), QStringLiteral("inv-7"));
        QCOMPARE(f.window.messages().current()->text,
                 QStringLiteral("Sale complete — Invoice INV/2025-26/00007 for ₹1,180.00"));
        const QList<RecordedRequest> posts = f.invoicePosts();
        QCOMPARE(posts.size(), 1);
        const Json body = posts.first().json();
        QVERIFY(uuidV4.match(transactionIdOf(posts.first())).hasMatch());
        // The id differs on each run, so it is checked by its pattern and taken out before the
        // rest is compared as text. Comparing text also fixes the order of the fields: sorted by
        // name, "lines" would come before "location_id". The quote's total "1180" has to appear as
        // "1180.00" in the tender.
        Json rest = body;
        rest.erase("client_transaction_id");
        QCOMPARE(QString::fromUtf8(toJsonBytes(rest)),
                 QStringLiteral(R"({"location_id":"loc-1","lines":[{"product_id":"p1","quantity":"1"},)"
                                R"({"product_id":"p2","quantity":"1"}],"tenders":[{"method":"CASH","amount":"1180.00"}],)"
                                R"("customer_id":"c-1"})"));
        // The id was erased above, so its place is checked on the untouched body: it must be the
        // first field.
        QCOMPARE(QString::fromStdString(body.begin().key()), QStringLiteral("client_transaction_id"));

        // A booked sale leaves nothing for the next one to inherit: no lines, no quote, no
        // customer and no busy state.
        QVERIFY(f.cart().isEmpty());
        QVERIFY(!f.panel->quote());
        QVERIFY(!f.panel->customer());
        QVERIFY(!f.panel->submitting());
    }

    void splitSalePostsOneTenderPerRow()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        f.click("split_payment_switch");
        // The blanks here and the missing decimals in the next row are deliberate. 500.00 and 680
        // add up to 1180, which enables the button, and the post has to carry them tidied up as
        // "500.00" and "680.00".
        f.amount(0)->setText(QStringLiteral(" 500.00 "));
        f.click("add_tender_button");
        f.amount(1)->setText(QStringLiteral("680"));
        f.find<QComboBox>(QStringLiteral("split_tender_method_1"))->setCurrentIndex(2);  // UPI
        QVERIFY(f.checkoutButton()->isEnabled());
        confirmNextSheet([](CheckoutConfirmationSheet& sheet) {
            QCOMPARE(labelText(&sheet, "checkout_confirm_payment"), QStringLiteral("CASH ₹500.00 + UPI ₹680.00"));
        });
        f.checkoutButton()->click();
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
        QCOMPARE(QString::fromUtf8(toJsonBytes(f.invoicePosts().first().json().at("tenders"))),
                 QStringLiteral(R"([{"method":"CASH","amount":"500.00"},{"method":"UPI","amount":"680.00"}])"));
        // The payment choice stays for the next sale.
        QVERIFY(f.panel->splitPayment());
        // Two rows remain, so the choice of two tenders outlives the sale even though the cart and
        // quote do not.
        QCOMPARE(f.panel->tenderRows().size(), std::size_t(2));
    }

    // Each failed check shows its text, opens no sheet and posts nothing; the text stays through
    // changes that leave its cause standing and goes once the cause is mended.
    void checksStopBeforeTheSheet_data()
    {
        // With 1 location the panel needs no choice. The first row below uses 2, which leaves the
        // location open and makes that the only cause of its failure.
        QTest::addColumn<int>("locations");
        QTest::addColumn<QString>("split");  // the split rows' amounts, "|"-separated; empty: no split
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QString>("error");
        // What mends the cause: the last split amount typed again; otherwise a location or a customer picked.
        QTest::addColumn<QString>("mendedAmount");
        // Changes that leave the cause standing: a "customer" chosen, a "line" added (the server
        // prices every cart at the same total here).
        QTest::addColumn<QStringList>("unrelated");
        // The two credit rows use aLine instead of both: choosing a customer is what mends them,
        // so there it is not an unrelated change.
        const QStringList both{QStringLiteral("customer"), QStringLiteral("line")};
        const QStringList aLine{QStringLiteral("line")};
        QTest::newRow("no location") << 2 << QString() << false << "Select a location before checkout" << QString()
                                     << both;
        // The comma makes "12,5" unreadable. Typing 680 in its place brings the rows to 500 + 680
        // = 1180.
        QTest::newRow("unreadable amount") << 1 << "500|12,5" << false << "Enter a valid amount for every tender line"
                                           << "680" << both;
        // The last row stays empty. Typing 0 makes it readable, and that alone must remove this
        // message, although a zero row is refused at the next press with a message of its own.
        QTest::newRow("empty amount") << 1 << "1180|" << false << "Enter a valid amount for every tender line" << "0"
                                      << both;
        // 500 + 679.99 = 1179.99, one hundredth under the total of 1180, so the comparison must be
        // exact and allow no tolerance.
        QTest::newRow("a paisa short") << 1 << "500|679.99" << false
                                       << "Split tender amounts must add up to exactly the invoice total" << "680.00"
                                       << both;
        // Each adds up to the total, yet cannot be paid as it stands.
        const QString unpayable = QStringLiteral("Each split amount must be more than zero, with at most two decimals");
        // 1170 + 0 is 1170, so the sum does not match either, and still the message expected is
        // the one about the amounts. Whether each amount can be paid is judged before the sum is.
        // Typing 10 in the last row then gives 1180.
        QTest::newRow("a zero row") << 1 << "1170|0" << false << unpayable << "10" << both;
        // 1190 - 10 is exactly 1180, so a check of the sum alone would let the negative row
        // through.
        QTest::newRow("a negative row") << 1 << "1190|-10" << false << unpayable << "10" << both;
        // 1179.995 + 0.005 is exactly 1180, yet both amounts have a third decimal, which no
        // payment can carry.
        QTest::newRow("a fraction of a paisa") << 1 << "1179.995|0.005" << false << unpayable << "0.01" << both;
        QTest::newRow("credit without customer") << 1 << QString() << true << "Select a customer for a credit sale"
                                                 << QString() << aLine;
        // Credit is chosen on the single-tender toggle before the switch to split. The case
        // therefore also expects the first split row to be a credit tender, and a credit row to
        // need a customer just as a plain credit sale does.
        QTest::newRow("split credit without customer") << 1 << "1180.00" << true
                                                       << "Select a customer for a credit sale" << QString() << aLine;
    }
    // Runs one failing charge in three stages: the message appears and nothing is posted, the
    // message survives changes that do not touch its cause, and it goes when the cause is mended.
    void checksStopBeforeTheSheet()
    {
        QFETCH(int, locations);
        QFETCH(QString, split);
        QFETCH(bool, credit);
        QFETCH(QString, error);
        Counter f(locations);
        f.open();
        f.addAndQuote({product("p1")});
        if (credit)
            f.click("tender_method_credit");
        if (!split.isEmpty()) {
            f.click("split_payment_switch");
            // QString::split keeps empty parts, so "1180|" gives two amounts, the second of them
            // empty. That is how the table describes a row left blank.
            const QStringList amounts = split.split(QLatin1Char('|'));
            for (int i = 0; i < amounts.size(); ++i) {
                // Turning the switch on already gives row 0; only the rows after it have to be
                // added.
                if (i > 0)
                    f.click("add_tender_button");
                f.amount(i)->setText(amounts[i]);
            }
        }
        bool sheetOpened = false;
        // A sheet that opened by mistake would wait for an answer, so one is ready: it notes the
        // fact and rejects the sheet, and the test fails on the flag below instead of hanging.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            sheetOpened = true;
            dialog.reject();
        });
        runTask(f.flow->confirmAndCheckout());
        QVERIFY(!sheetOpened);
        // The answer stood ready for a sheet that must not open; it is dropped unused.
        QCOMPARE(DialogAnswerer::pendingAnswers(), 1);
        DialogAnswerer::clear();
        QCOMPARE(f.panel->errorText().value_or(QString()), error);
        QCOMPARE(labelText(f.panel, "cart_error_text"), error);
        // The checkout itself runs the same checks.
        f.panel->setErrorText(std::nullopt);
        // The text was cleared just before, so the check that follows can pass only if checkout()
        // itself set it again. Otherwise the message from confirmAndCheckout would satisfy it.
        runTask(f.flow->checkout());
        QCOMPARE(f.panel->errorText().value_or(QString()), error);
        // A post that must not happen gives nothing to wait for, and a plain count taken at once
        // could miss one still on its way. The count is therefore taken through countAfterDelays.
        QCOMPARE(countAfterDelays(f.server, "POST", invoicesPath), 0);
        QCOMPARE(f.cart().lines().size(), std::size_t(1));

        // A change that leaves the cause standing leaves the message.
        QFETCH(QStringList, unrelated);
        // Both helpers wait until the panel has taken the change in, so the message is looked at
        // after the update that might wrongly have removed it.
        for (const QString& change : unrelated) {
            if (change == QLatin1String("customer"))
                f.pickCustomer(ravi());
            else
                f.addAndQuote({product("p2")});  // asks for a new quote
            QVERIFY2(f.panel->errorText() == error, qPrintable(change));
            QCOMPARE(labelText(f.panel, "cart_error_text"), error);
            QVERIFY(f.find<QLabel>(QStringLiteral("cart_error_text"))->isVisible());
        }

        // The message goes once its cause is mended, as the cashier mends it.
        QFETCH(QString, mendedAmount);
        if (!mendedAmount.isEmpty()) {
            // The number of bars is the index of the last row: "500|679.99" has one bar, so this
            // is row 1; "1180.00" has none, so it is row 0.
            QLineEdit* last = f.amount(int(split.count(QLatin1Char('|'))));
            // Selecting everything makes the typing replace the old amount. Key clicks are used
            // instead of setText because they emit textEdited, as a cashier's typing does, and
            // setText does not.
            last->selectAll();
            QTest::keyClicks(last, mendedAmount);
        } else if (credit) {
            f.pickCustomer(ravi());
        } else {
            auto* locations = f.find<QComboBox>(QStringLiteral("fulfillment_location_dropdown"));
            // The key goes through the combo box as a user's choice would and emits activated.
            // setCurrentIndex alone would not.
            locations->setFocus();
            QTest::keyClick(locations, Qt::Key_Down);
            QVERIFY(f.panel->selectedLocation());
        }
        QTRY_VERIFY(!f.panel->errorText());
        QVERIFY(!f.find<QLabel>(QStringLiteral("cart_error_text"))->isVisible());
    }

    void sheetShowsTheSaleAndPostsOnlyWhenConfirmed()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1"), product("p3")});
        // The quantity of 1000 is there for the sheet's grouping, "Qty 1,000". It also makes the
        // old quote stale, so the test waits for a quote of this very cart before it opens the
        // sheet.
        f.cart().updateQuantity("p1", Decimal(1000));
        QTRY_VERIFY(f.panel->quotePricesCart());
        f.pickCustomer(ravi());

        // The checks run inside the open dialog. A QCOMPARE that fails here returns from the
        // lambda, not from the test.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            auto* sheet = qobject_cast<CheckoutConfirmationSheet*>(&dialog);
            QVERIFY(sheet);
            QCOMPARE(sheet->objectName(), QStringLiteral("checkout_confirm_sheet"));
            QCOMPARE(labelText(sheet, "dialog_title"), QStringLiteral("Confirm Sale"));
            QVERIFY(sheet->findChild<QWidget*>("checkout_confirm_lines_list"));
            QWidget* first = sheet->findChild<QWidget*>("checkout_confirm_line_p1");
            // p3 has no line in the quote. Its row must still be listed, with a dash in place of a
            // total.
            QWidget* missing = sheet->findChild<QWidget*>("checkout_confirm_line_p3");
            QVERIFY(first && missing);
            QCOMPARE(labelText(first, "checkout_confirm_line_name"), QStringLiteral("Product p1"));
            QCOMPARE(labelText(first, "checkout_confirm_line_quantity"), QStringLiteral("Qty 1,000"));
            QCOMPARE(labelText(first, "checkout_confirm_line_total"), QStringLiteral("₹1,000.00"));
            QCOMPARE(labelText(missing, "checkout_confirm_line_total"), QStringLiteral("—"));
            QCOMPARE(labelText(sheet, "checkout_confirm_taxable_total"), QStringLiteral("₹1,000.00"));
            QCOMPARE(labelText(sheet, "checkout_confirm_tax_total"), QStringLiteral("₹180.00"));
            QCOMPARE(labelText(sheet, "checkout_confirm_grand_total"), QStringLiteral("₹1,180.00"));
            QCOMPARE(labelText(sheet, "checkout_confirm_payment"), QStringLiteral("CASH"));
            QCOMPARE(labelText(sheet, "checkout_confirm_customer"), QStringLiteral("Ravi Kumar"));

            // Opens at 70% of the 800-pixel window, foot on the window's foot; the grip drags it
            // between 40% and 92%.
            QCOMPARE(sheet->height(), 560);
            // The sheet is a dialog with a geometry of its own on the screen, so the window's
            // rectangle is mapped to screen coordinates before their lower edges are compared.
            const QRect window(f.window.window().mapToGlobal(QPoint(0, 0)), f.window.window().size());
            QCOMPARE(sheet->geometry().bottom(), window.bottom());
            QWidget* handle = sheet->findChild<QWidget*>("checkout_confirm_handle");
            QVERIFY(handle);
            // Sends press, move and release straight to the handle, so the new height is in place
            // when the lambda returns. A negative dy moves up and makes the sheet taller. The move
            // carries no button of its own but has the left one held, as Qt reports a real drag.
            const auto drag = [&](int dy) {
                const QPoint start = handle->rect().center();
                QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(handle, &press);
                const QPoint end = start + QPoint(0, dy);
                QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(handle, &move);
                QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(handle, &release);
            };
            // Of 800 pixels the limits are 320 and 736. From 560, 100 up gives 660. Then 500 up
            // would give 1160 and stops at 736, and 1000 down would go below zero and stops at
            // 320. The foot must not move in any of this.
            drag(-100);
            QCOMPARE(sheet->height(), 660);
            drag(-500);
            QCOMPARE(sheet->height(), 736);
            drag(1000);
            QCOMPARE(sheet->height(), 320);
            QCOMPARE(sheet->geometry().bottom(), window.bottom());
            sheet->setSheetHeight(560);

            const QString path = f.window.saveScreenshot(QStringLiteral("checkout_confirmation_sheet"));
            // The saved picture shows the window only, as the sheet is a separate dialog. The
            // sheet is grabbed and painted over it at its offset from the window's corner. The
            // painter has to end before the image is saved.
            QImage shot(path);
            QPainter painter(&shot);
            painter.drawPixmap(sheet->geometry().topLeft() - window.topLeft(), sheet->grab());
            painter.end();
            QVERIFY(shot.save(path));

            QVERIFY(clickButton(dialog, QStringLiteral("Cancel")));
        });
        // Cancel must give a definite false, which an optional tells apart from no value at all.
        QCOMPARE(runTask(f.flow->showCheckoutConfirmationSheet()), std::optional<bool>(false));

        // Cancelled or dismissed (Escape): nothing posted, nothing changed.
        for (const bool dismiss : {false, true}) {
            // Each round registers its own answer, since an answer serves one dialog. Escape goes
            // to the dialog itself, so it takes the usual way by which a QDialog is dismissed.
            DialogAnswerer::answerNext([dismiss](QDialog& dialog) {
                if (dismiss)
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                else
                    clickButton(dialog, QStringLiteral("Cancel"));
            });
            runTask(f.flow->confirmAndCheckout());
        }
        QCOMPARE(countAfterDelays(f.server, "POST", invoicesPath), 0);
        QCOMPARE(f.cart().lines().size(), std::size_t(2));
        QVERIFY(f.panel->customer());
        QVERIFY(!f.panel->errorText());
        QVERIFY(f.checkoutButton()->isEnabled());
    }

    // Checks the functions that word the sheet and the offline dialog directly, without a server
    // or a panel. The summaries are copied from one another and changed a field at a time, so each
    // difference in the text has one cause.
    void sheetTexts()
    {
        const auto line = std::make_shared<const CartLine>(CartLine{product("p1"), Decimal(2)});
        CheckoutSummary online;
        online.lines = {line};
        online.tenderMethod = QStringLiteral("CREDIT");
        CheckoutSummary offline = online;
        offline.offline = true;
        offline.tenderMethod = QStringLiteral("CASH");
        // Amounts are grouped the Indian way, three digits and then pairs: 1234567.5 becomes
        // ₹12,34,567.50.
        offline.estimatedOfflineTotal = dec("1234567.5");
        CheckoutSummary noEstimate = offline;
        noEstimate.estimatedOfflineTotal.reset();
        CheckoutSummary split = online;
        split.splitPayment = true;
        // The text functions do not judge the amounts: " 500 " is read as 500.00 and "abc" is
        // shown as ₹0.00. Refusing an unreadable amount is left to the checks made before the
        // sheet opens.
        split.tenderRows = {{"CASH", " 500 "}, {"UPI", "abc"}};

        QCOMPARE(confirmGrandTotalText(online), QStringLiteral("—"));
        QCOMPARE(confirmGrandTotalText(offline), QStringLiteral("₹12,34,567.50 (estimated)"));
        QCOMPARE(confirmGrandTotalText(noEstimate), QStringLiteral("—"));
        QCOMPARE(confirmLineTotalText(online, "p1"), QStringLiteral("—"));
        QCOMPARE(confirmPaymentText(online), QStringLiteral("CREDIT"));
        QCOMPARE(confirmPaymentText(offline), QStringLiteral("CASH (offline — queued for sync)"));
        QCOMPARE(confirmPaymentText(split), QStringLiteral("CASH ₹500.00 + UPI ₹0.00"));

        // Quantities show at most three decimals and no trailing zeros: 2.12350 rounds to 2.124,
        // 12.500 becomes 12.5, and 0.0004 rounds away to 0. Whole digits are grouped as amounts
        // are, so 1234567.5 reads 12,34,567.5.
        const QList<std::pair<const char*, QString>> quantities{
            {"1000", "Qty 1,000"}, {"1234567.5", "Qty 12,34,567.5"}, {"2.12350", "Qty 2.124"},
            {"0.0004", "Qty 0"},   {"12.500", "Qty 12.5"},           {"999", "Qty 999"}};
        for (const auto& [quantity, shown] : quantities)
            QCOMPARE(confirmQuantityText(*dec(quantity)), shown);

        // With an estimate the text gains a paragraph of its own. Without one the paragraph is
        // left out altogether, with no empty heading or dash in its place.
        QCOMPARE(offlineSaleText(dec("250")),
                 QStringLiteral("No connection — this sale will be priced and sent to the server automatically once "
                                "online.\n\nEstimated total: ₹250.00\n\nUse the sync button to sync manually."));
        QCOMPARE(offlineSaleText(std::nullopt),
                 QStringLiteral("No connection — this sale will be priced and sent to the server automatically once "
                                "online.\n\nUse the sync button to sync manually."));
    }

    void creditLimitOverride()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        f.click("tender_method_credit");
        f.pickCustomer(ravi());
        const QString refusal = QStringLiteral("Credit limit exceeded: Ravi Kumar has ₹0.00 of credit left");
        // Replies set with once are used up in turn before the standing reply applies. The two
        // refusals meet the first two posts, and the third post gets the 201 that the Counter
        // registered.
        f.server.once("POST", invoicesPath, FakeReply::error(422, "CREDIT_LIMIT_EXCEEDED", refusal));
        f.server.once("POST", invoicesPath, FakeReply::error(422, "CREDIT_LIMIT_EXCEEDED", refusal));

        // Used after confirmNextSheet, as answers are given in the order registered and the sheet
        // comes before the override dialog. The inner lambda copies reason and refusal, because it
        // runs when answerOverride has already returned.
        const auto answerOverride = [&](const QString& reason) {
            DialogAnswerer::answerNext([=](QDialog& dialog) {
                QVERIFY(qobject_cast<CreditOverrideDialog*>(&dialog));
                QCOMPARE(labelText(&dialog, "dialog_title"), QStringLiteral("Credit Limit Exceeded"));
                QCOMPARE(labelText(&dialog, "credit_override_message"), refusal);
                auto* field = dialog.findChild<QLineEdit*>("override_reason_field");
                field->setText(reason);
                QTest::keyClick(field, Qt::Key_Return);  // as "Override & Charge" does
            });
        };

        // A reason of blanks only cancels; so does "Cancel".
        confirmNextSheet();
        answerOverride(QStringLiteral("   "));
        runTask(f.flow->confirmAndCheckout());
        QCOMPARE(f.panel->errorText(), std::optional(QStringLiteral("Credit sale cancelled: limit exceeded")));
        // The reason of three blanks led to no second post: only the refused one is on record.
        QCOMPARE(f.invoicePosts().size(), 1);
        QVERIFY(!f.panel->submitting());
        f.panel->setErrorText(std::nullopt);
        // Calls the prompt on its own, without a post. The error text was cleared first, so the
        // check below shows what Cancel did and not what the blank reason left behind.
        DialogAnswerer::clickNext(QStringLiteral("Cancel"));
        runTask(f.flow->promptCreditOverride(refusal));
        QCOMPARE(f.panel->errorText(), std::optional(QStringLiteral("Credit sale cancelled: limit exceeded")));

        // A reason charges it again: a new checkout with the override and a new id.
        confirmNextSheet();
        answerOverride(QStringLiteral("  Regular buyer, pays monthly "));
        f.checkoutButton()->click();
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
        const QList<RecordedRequest> posts = f.invoicePosts();
        // Post 0 was refused and cancelled, post 1 was refused, and post 2 repeats the charge with
        // the override. The call to the prompt alone added none.
        QCOMPARE(posts.size(), 3);
        const Json first = posts.at(1).json();
        const Json overridden = posts.at(2).json();
        // A plain charge leaves both fields out entirely, rather than sending false or an empty
        // reason.
        QVERIFY(!first.contains("override_credit_limit") && !first.contains("override_reason"));
        QCOMPARE(overridden.at("override_credit_limit"), Json(true));
        QCOMPARE(overridden.at("override_reason"), Json("Regular buyer, pays monthly"));
        QCOMPARE(overridden.at("customer_id"), Json("c-1"));
        QCOMPARE(overridden.at("tenders"), Json::parse(R"([{"method":"CREDIT","amount":"1180.00"}])"));
        // A refused sale was certainly not booked, so each new try is a new sale. This differs
        // from a 5xx reply, after which the id is kept.
        QVERIFY(transactionIdOf(posts.at(2)) != transactionIdOf(posts.at(1)));
        QVERIFY(transactionIdOf(posts.at(1)) != transactionIdOf(posts.at(0)));
        QVERIFY(f.cart().isEmpty());
    }

    void networkFailureQueuesTheCreditSaleAsCompleted()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1", QStringLiteral("250")), product("p2", QStringLiteral("12.5"))});
        // Adding p2 a second time raises its line to 2. By selling price the cart comes to 250 + 2
        // × 12.5 = 275, while the quote still says 1180, so the test can tell which figure is used
        // where.
        f.cart().addProduct(product("p2"));
        QTRY_VERIFY(f.panel->quotePricesCart());
        f.click("tender_method_credit");
        f.pickCustomer(ravi());
        QSignalSpy outboxChanged(&f.app().outboxEvents(), &OutboxEvents::changed);
        f.server.on("POST", invoicesPath, FakeReply::closeConnection());

        QString dialogText;
        confirmNextSheet();
        acknowledgeNextOfflineSale(&dialogText);
        // The flow can be awaited here: a queued sale ends when the offline dialog is answered and
        // opens no invoice.
        runTask(f.flow->confirmAndCheckout());

        const QList<RecordedRequest> posts = f.invoicePosts();
        QVERIFY(!posts.isEmpty());  // the client may resend the post once by itself
        const QString id = transactionIdOf(posts.first());
        for (const RecordedRequest& post : posts)
            QCOMPARE(transactionIdOf(post), id);
        const std::vector<Json> outbox = f.outbox();
        QCOMPARE(outbox.size(), std::size_t(1));
        QCOMPARE(fromStd(outbox.front().at("client_transaction_id").get<std::string>()), id);
        // The queued text holds the charge as posted, 1180.00 on credit, and adds tender_method
        // and split, which the posted body does not have. It is compared as text, so the order of
        // its fields is fixed too.
        QCOMPARE(fromStd(outbox.front().at("payload_json").get<std::string>()),
                 QStringLiteral(R"({"client_transaction_id":"%1","location_id":"loc-1","tender_method":"CREDIT",)"
                                R"("customer_id":"c-1","lines":[{"product_id":"p1","quantity":"1"},)"
                                R"({"product_id":"p2","quantity":"2"}],"tenders":[{"method":"CREDIT","amount":"1180.00"}],)"
                                R"("split":false})")
                     .arg(id));
        QCOMPARE(outboxChanged.count(), 1);
        // The dialog gives the estimate of 275 from the selling prices, not the 1180.00 that the
        // queued sale carries.
        QCOMPARE(dialogText, offlineSaleText(dec("275")));
        QVERIFY(f.cart().isEmpty());
        QVERIFY(f.panel->offline());
        QVERIFY(!f.panel->quote());
        QVERIFY(!f.panel->submitting());
        QVERIFY(!f.panel->customer());  // the next sale starts without one, as it does online

        // The walk-in that follows, rung up offline, is queued as cash without customer.
        f.server.on("POST", quotePath, FakeReply::closeConnection());
        f.cart().addProduct(product("p1"));
        QTRY_VERIFY(f.checkoutButton()->isEnabled());
        confirmNextSheet();
        acknowledgeNextOfflineSale(&dialogText);
        runTask(f.flow->confirmAndCheckout());
        const std::vector<Json> both = f.outbox();
        QCOMPARE(both.size(), std::size_t(2));
        // The walk-in is found as the row whose id is not the first sale's, so the test does not
        // depend on the order in which the outbox lists its rows.
        const auto walkIn = std::find_if(both.begin(), both.end(), [&id](const Json& row) {
            return fromStd(row.at("client_transaction_id").get<std::string>()) != id;
        });
        QVERIFY(walkIn != both.end());
        const Json walkInPayload = Json::parse(walkIn->at("payload_json").get<std::string>());
        // Credit was chosen for the sale before. The walk-in must not inherit it, as a credit sale
        // without a customer could not be charged.
        QCOMPARE(walkInPayload.at("tender_method"), Json("CASH"));
        QVERIFY(walkInPayload.at("customer_id").is_null());

        // The sync posts the credit sale as it was charged, under the same id: the body of its
        // first post, not priced again.
        f.server.on("POST", quotePath, FakeReply::ok(quoteReply()));
        f.server.on("POST", invoicesPath, FakeReply::json(201, finalizeReply()));
        const SyncResult result = runTask(f.app().syncService().syncPendingInvoices());
        QCOMPARE(result, (SyncResult{2, 0, 0}));
        // Takes only the posts after those recorded before. The walk-in was queued without
        // posting, so what follows comes from the sync: one post for each of the two sales.
        const QList<RecordedRequest> syncedPosts = f.invoicePosts().mid(posts.size());
        QCOMPARE(syncedPosts.size(), 2);
        const Json synced = syncedPosts.first().json();
        QCOMPARE(syncedPosts.first().body, posts.first().body);
        QCOMPARE(fromStd(synced.at("client_transaction_id").get<std::string>()), id);
        QCOMPARE(synced.at("tenders"), Json::parse(R"([{"method":"CREDIT","amount":"1180.00"}])"));
        QCOMPARE(synced.at("customer_id"), Json("c-1"));
        // The queued row stores a missing customer as null, but the post made from it leaves the
        // field out.
        QVERIFY(!syncedPosts.last().json().contains("customer_id"));
        // One signal for each of the two sales queued and one for the sync run, not one for each
        // sale it sent.
        QCOMPARE(outboxChanged.count(), 3);
    }

    // A sale the outbox cannot take is not reported as queued: it waits as it was charged, under
    // the id of its post, the panel says which sale waits, and what was queued before is kept. No
    // other sale is charged until it is charged again or given up on purpose.
    void saleTheOutboxCannotTakeWaitsAsCharged_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("queued once there is room") << "queue";
        QTest::newRow("posted once the connection is back") << "post";
        QTest::newRow("given up, then the changed cart charged") << "give up";
    }
    void saleTheOutboxCannotTakeWaitsAsCharged()
    {
        QFETCH(QString, then);
        FullOutbox* store = nullptr;
        // The services own the store; the raw pointer is noted while the Counter is being built
        // and is valid as long as the Counter is. It lets the test empty or fill the disk in the
        // middle of a sale.
        Counter f(1, [&store](const SessionHolder& sessions) {
            auto made = std::make_unique<FullOutbox>(sessions);
            store = made.get();
            return std::unique_ptr<LocalDatabase>(std::move(made));
        });
        // Room is made for one earlier row and taken away again. That row must still be there
        // afterwards, which shows that the failed write disturbed nothing.
        store->full = false;
        runTask(store->enqueueInvoice(QStringLiteral("queued-earlier"), QStringLiteral("{}")));
        store->full = true;
        f.open();
        f.addAndQuote({product("p1")});
        f.server.on("POST", invoicesPath, FakeReply::closeConnection());
        confirmNextSheet();
        // Only the sheet has an answer ready. No offline dialog is expected, as this sale must not
        // be announced as queued.
        runTask(f.flow->confirmAndCheckout());

        QCOMPARE(f.panel->errorText(), std::optional(CheckoutFlow::notQueuedText));
        QCOMPARE(f.cart().lines().size(), std::size_t(1));
        // The cart is released once the attempt is over. It is the waiting sale, not a frozen
        // cart, that keeps the checkout button disabled below.
        QVERIFY(!f.cart().isFrozen());
        QVERIFY(!f.panel->submitting());
        QCOMPARE(f.outbox().size(), std::size_t(1));
        const RecordedRequest post = f.invoicePosts().first();
        const QString postId = transactionIdOf(post);
        const QString waiting = QStringLiteral("1 item(s), CASH ₹1,180.00");
        // Polled, because the notice may appear a little after the flow has returned.
        QTRY_COMPARE(f.panel->unsavedSale(), std::optional(waiting));
        const auto* notice = f.find<AlertBanner>(QStringLiteral("unsaved_sale_notice"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->critical());
        QVERIFY2(notice->message().contains(waiting), qPrintable(notice->message()));
        QVERIFY(!f.checkoutButton()->isEnabled());
        // What waits is kept in the local store under the shop signed in, and it holds the very
        // body that was posted, id included.
        const std::optional<UnsavedSale> held = runTask(f.app().unsavedSales().of(f.app().localDatabase().currentTenant()));
        QVERIFY(held);
        QCOMPARE(held->body.requestJson(), post.json());

        // The client may already have resent the post by itself, so later counts are taken
        // relative to this one.
        const int postsBefore = f.invoicePosts().size();
        if (then == QLatin1String("queue")) {
            // The panel is still offline after the dropped post. Charging the waiting sale
            // therefore goes to the outbox, which has room now, and sends nothing.
            store->full = false;
            QString queuedText;
            acknowledgeNextOfflineSale(&queuedText);
            f.click("unsaved_sale_charge");
            QTRY_VERIFY(!queuedText.isEmpty());
            QCOMPARE(countAfterDelays(f.server, "POST", invoicesPath), postsBefore);
            const std::vector<Json> outbox = f.outbox();
            QCOMPARE(outbox.size(), std::size_t(2));
            const auto queued = std::find_if(outbox.begin(), outbox.end(), [&postId](const Json& row) {
                return fromStd(row.at("client_transaction_id").get<std::string>()) == postId;
            });
            QVERIFY(queued != outbox.end());
            // The queued row has more fields than the request, so it is read back as a sale and
            // the request made from that is compared.
            QCOMPARE(readSavedSale(fromStd(queued->at("payload_json").get<std::string>()))->requestJson(), post.json());
            QVERIFY(f.cart().isEmpty());
            // The sync sends that post again, as it was.
            f.server.on("POST", invoicesPath, FakeReply::json(201, finalizeReply()));
            runTask(f.app().syncService().syncPendingInvoices());
            // The row queued earlier is still in the outbox but adds no post, so the count rises
            // by exactly one.
            QCOMPARE(f.invoicePosts().size(), postsBefore + 1);
            QCOMPARE(f.invoicePosts().last().body, post.body);
        } else if (then == QLatin1String("post")) {
            // With the panel online again, the same button posts the sale instead of queueing it.
            // No sheet is answered on this way, as the sale was already confirmed.
            f.panel->setOffline(false);
            f.server.on("POST", invoicesPath, FakeReply::json(201, finalizeReply()));
            f.click("unsaved_sale_charge");
            QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
            QCOMPARE(f.invoicePosts().size(), postsBefore + 1);
            QCOMPARE(f.invoicePosts().last().body, post.body);
            QVERIFY(f.cart().isEmpty());
            // Only the earlier row is in the outbox: a sale that posted is not queued as well.
            QCOMPARE(f.outbox().size(), std::size_t(1));
        } else {
            // A changed cart is another sale: refused while the one charged waits.
            f.panel->setOffline(false);
            f.cart().addProduct(product("p2"));
            QTRY_VERIFY(f.panel->quotePricesCart());
            QVERIFY(!f.checkoutButton()->isEnabled());
            // Both ways into the flow are tried, past the disabled button, so the refusal is shown
            // to lie in the flow itself and not only in the widget.
            runTask(f.flow->confirmAndCheckout());
            runTask(f.flow->checkout());
            QCOMPARE(countAfterDelays(f.server, "POST", invoicesPath), postsBefore);
            // Kept when the cashier steps back; given up only on purpose.
            DialogAnswerer::clickNext(QStringLiteral("Keep It"));
            f.click("unsaved_sale_give_up");
            // The count reaching 0 shows that the question was asked and answered. Without it, the
            // check that the sale still waits could pass before the dialog had opened.
            QTRY_COMPARE(DialogAnswerer::pendingAnswers(), 0);
            QVERIFY(f.panel->unsavedSale());
            DialogAnswerer::clickNext(QStringLiteral("Give Up"));
            f.click("unsaved_sale_give_up");
            QTRY_VERIFY(!f.panel->unsavedSale());
            QVERIFY(!f.find(QStringLiteral("unsaved_sale_notice")));
            QVERIFY(!runTask(f.app().unsavedSales().of(f.app().localDatabase().currentTenant())));
            QCOMPARE(f.cart().lines().size(), std::size_t(2));
            QVERIFY(f.checkoutButton()->isEnabled());
            f.server.on("POST", invoicesPath, FakeReply::json(201, finalizeReply()));
            confirmNextSheet();
            f.checkoutButton()->click();
            QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
            QCOMPARE(f.invoicePosts().size(), postsBefore + 1);
            // Giving up ends the old id with its sale. The cart of two lines is a new sale and
            // must not post under it.
            QVERIFY(transactionIdOf(f.invoicePosts().last()) != postId);
            QCOMPARE(f.invoicePosts().last().json().at("lines").size(), std::size_t(2));
        }
        // Whichever way the sale was settled, nothing may be left in the store or on the panel, or
        // it would be offered again at the next opening.
        QVERIFY(!runTask(f.app().unsavedSales().of(f.app().localDatabase().currentTenant())));
        QVERIFY(!f.panel->unsavedSale());
    }

    // A sale left waiting unsaved by an earlier run of the program is offered when the counter
    // opens: charged again, it is that sale, body and id, with the cart it left behind or without.
    void aSaleKeptFromAnEarlierRunIsOfferedAgain()
    {
        InMemoryLocalDatabase* store = nullptr;
        Counter f(1, [&store](const SessionHolder& sessions) {
            auto made = std::make_unique<InMemoryLocalDatabase>(sessions);
            store = made.get();
            return std::unique_ptr<LocalDatabase>(std::move(made));
        });
        // Builds the charge by hand, with an id of its own, as an earlier run would have left it.
        // The cart has no part in it.
        SaleBody body = SaleBody::charged(QStringLiteral("loc-1"), {{QStringLiteral("p1"), Decimal(1)}},
                                          QStringLiteral("c-1"), {{QStringLiteral("CREDIT"), Decimal(1180)}}, false);
        body.clientTransactionId = QStringLiteral("sale-from-before");
        const UnsavedSale kept{body, QStringLiteral("1 item(s), CREDIT ₹1,180.00, for Ravi Kumar"), Decimal(100)};
        // Written straight into the store, under the shop signed in and before open(), because the
        // panel looks for a waiting sale when it opens.
        runTask(store->keepUnsavedSale(store->currentTenant(), QString::fromUtf8(toJsonBytes(kept.toJson()))));
        f.open();
        QTRY_COMPARE(f.panel->unsavedSale(), std::optional(kept.summary));
        // The cart is empty, so the request checked below can have come only from the kept body.
        // The checkout button stays disabled, and the notice's own button is the way to charge it.
        QVERIFY(f.cart().isEmpty());
        QVERIFY(!f.checkoutButton()->isEnabled());
        f.click("unsaved_sale_charge");
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
        QCOMPARE(f.invoicePosts().size(), 1);
        QCOMPARE(f.invoicePosts().first().json(), body.requestJson());
        QVERIFY(!f.panel->unsavedSale());
        QVERIFY(!runTask(store->unsavedSale(store->currentTenant())));
    }

    // A sale queued after its post failed goes to the outbox of the shop signed in when its
    // checkout began, even when that shop signed out while the post was under way.
    void saleQueuedAfterASignOutStaysWithItsShop()
    {
        QTemporaryDir folder;
        Counter f(1, sqliteStoreIn(folder));
        f.open();
        f.addAndQuote({product("p1")});
        // The server keeps this request unanswered until releaseHeld() and only then drops the
        // connection, which gives the test time to sign out in between.
        FakeReply held = FakeReply::closeConnection();
        held.hold = true;
        f.server.once("POST", invoicesPath, held);
        // The client's own resend of the post meets the same.
        f.server.on("POST", invoicesPath, FakeReply::closeConnection());

        QString dialogText;
        confirmNextSheet();
        acknowledgeNextOfflineSale(&dialogText);
        f.checkoutButton()->click();
        // The post has reached the server before the sign-out starts, so the sign-out is sure to
        // fall inside the charge.
        QTRY_COMPARE(f.server.heldCount(), 1);
        // Ends the session directly. The counter's own button would wait for the sale, as
        // signOutWaitsForTheSaleBeingCharged shows.
        runTask(f.app().authSession().logout());
        f.server.releaseHeld();
        QTRY_VERIFY(!dialogText.isEmpty());

        QVERIFY(f.outbox().empty());  // nothing of it without a shop signed in
        // The same shop with a new token: what makes the queued sale visible again is the shop,
        // not the session it was charged in.
        f.services->holdSession(QStringLiteral("access-2"), QStringLiteral("tenant-a"));
        const std::vector<Json> queued = f.outbox();
        QCOMPARE(queued.size(), std::size_t(1));
        QCOMPARE(fromStd(queued.front().at("client_transaction_id").get<std::string>()),
                 transactionIdOf(f.invoicePosts().first()));
    }

    // A dropped connection at the post leaves exactly one sale: posted by the client's own
    // resend, or queued under the post's id and posted by the sync.
    void droppedConnectionLeavesOneSale_data()
    {
        QTest::addColumn<bool>("dropEveryTime");
        QTest::newRow("dropped once") << false;
        QTest::newRow("dropped every time") << true;
    }
    void droppedConnectionLeavesOneSale()
    {
        QFETCH(bool, dropEveryTime);
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        // A standing drop also meets the client's resend, so the sale must be queued. A single
        // drop leaves the resend to meet the 201 registered by the Counter, so the sale is booked
        // and nothing is queued.
        if (dropEveryTime)
            f.server.on("POST", invoicesPath, FakeReply::closeConnection());
        else
            f.server.once("POST", invoicesPath, FakeReply::closeConnection());
        QString dialogText;
        confirmNextSheet();
        if (dropEveryTime)
            acknowledgeNextOfflineSale(&dialogText);
        f.checkoutButton()->click();
        if (dropEveryTime) {
            QTRY_VERIFY(!dialogText.isEmpty());
            QCOMPARE(f.outbox().size(), std::size_t(1));
            f.server.on("POST", invoicesPath, FakeReply::json(201, finalizeReply()));
            QCOMPARE(runTask(f.app().syncService().syncPendingInvoices()), (SyncResult{1, 0, 0}));
            // A sent sale keeps its row and is marked SYNCED; it is not deleted from the outbox.
            QCOMPARE(fromStd(f.outbox().front().at("status").get<std::string>()), QStringLiteral("SYNCED"));
        } else {
            QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
            QVERIFY(f.outbox().empty());
        }
        // Collects the ids of all posts, whether resent or synced. At least two posts and exactly
        // one id mean that one sale was sent more than once.
        QSet<QString> ids;
        for (const RecordedRequest& post : f.invoicePosts())
            ids.insert(transactionIdOf(post));
        QCOMPARE(ids.size(), 1);
        QVERIFY(f.invoicePosts().size() >= 2);
        QVERIFY(f.cart().isEmpty());
        QVERIFY(!f.panel->submitting());
    }

    // A panel offline from the start queues without posting, under a new id.
    void offlinePanelQueuesWithoutPosting_data()
    {
        QTest::addColumn<bool>("priced");
        QTest::newRow("with selling prices") << true;
        QTest::newRow("a product without selling price") << false;
    }
    void offlinePanelQueuesWithoutPosting()
    {
        QFETCH(bool, priced);
        Counter f;
        // Set before the panel opens, so the first quote already fails and the panel has never
        // been online with this cart.
        f.server.on("POST", quotePath, FakeReply::closeConnection());
        f.open();
        // p1 is added twice and becomes one line of 2, worth 200 at 100 each. In the other case p2
        // without a price joins it, and no total is estimated at all, not even a partial one.
        f.cart().addProduct(product("p1", QStringLiteral("100")));
        f.cart().addProduct(product("p1"));
        if (!priced)
            f.cart().addProduct(product("p2", std::nullopt));
        QTRY_VERIFY(f.panel->offline());
        QTRY_VERIFY(f.checkoutButton()->isEnabled());

        QString dialogText;
        confirmNextSheet([priced](CheckoutConfirmationSheet& sheet) {
            QCOMPARE(labelText(&sheet, "checkout_confirm_grand_total"),
                     priced ? QStringLiteral("₹200.00 (estimated)") : QStringLiteral("—"));
            QCOMPARE(labelText(&sheet, "checkout_confirm_payment"), QStringLiteral("CASH (offline — queued for sync)"));
            // There is no quote, so the sheet leaves out the taxable total and shows a dash for
            // each line.
            QVERIFY(!sheet.findChild<QLabel*>("checkout_confirm_taxable_total"));
            QCOMPARE(labelText(&sheet, "checkout_confirm_line_total"), QStringLiteral("—"));
        });
        acknowledgeNextOfflineSale(&dialogText);
        f.checkoutButton()->click();
        QTRY_VERIFY(!dialogText.isEmpty());

        QCOMPARE(dialogText.contains(QStringLiteral("Estimated total: ")), priced);
        QCOMPARE(dialogText, offlineSaleText(priced ? dec("200") : std::nullopt));
        QCOMPARE(countAfterDelays(f.server, "POST", invoicesPath), 0);
        const std::vector<Json> outbox = f.outbox();
        QCOMPARE(outbox.size(), std::size_t(1));
        const QString id = fromStd(outbox.front().at("client_transaction_id").get<std::string>());
        QVERIFY(uuidV4.match(id).hasMatch());
        // The id was made for the queue alone, as no post came before it. The customer is stored
        // as null and the tender as CASH, the same as for a walk-in after a dropped post.
        const Json payload = Json::parse(outbox.front().at("payload_json").get<std::string>());
        QCOMPARE(payload.at("tender_method"), Json("CASH"));
        QVERIFY(payload.at("customer_id").is_null());
        QVERIFY(f.cart().isEmpty());
        QVERIFY(f.panel->offline());
        QVERIFY(!f.panel->submitting());
    }

    // A post that met no reply may have been booked: the sale is queued at once as charged, under
    // the post's id, and the sync sends that post again, the same body, rather than booking
    // another sale. An override post the server failed on is charged again with its override.
    void lostReplyIsQueuedAndSyncedAsPosted_data()
    {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("queuedTail");  // the queued payload after its lines
        const QString overridden = QStringLiteral(
            R"("tenders":[{"method":"CREDIT","amount":"1180.00"}],"split":false,"override_credit_limit":true,)"
            R"("override_reason":"Pays monthly"})");
        QTest::newRow("lost reply of a split")
            << "split"
            << R"("tenders":[{"method":"CASH","amount":"500.00"},{"method":"UPI","amount":"680.00"}],"split":true})";
        QTest::newRow("lost reply of an override") << "override" << overridden;
        QTest::newRow("override repeated after a 5xx") << "override after a 5xx" << overridden;
    }
    void lostReplyIsQueuedAndSyncedAsPosted()
    {
        QFETCH(QString, sale);
        QFETCH(QString, queuedTail);
        const bool split = sale == QLatin1String("split");
        const bool afterFailure = sale == QLatin1String("override after a 5xx");
        QTemporaryDir folder;
        Counter f(1, sqliteStoreIn(folder));
        f.open();
        f.addAndQuote({product("p1")});
        if (split) {
            f.pickCustomer(ravi());
            f.click("split_payment_switch");
            f.amount(0)->setText(QStringLiteral("500.00"));
            // No amount is typed into the second row. It starts with what is left, 1180.00 -
            // 500.00 = 680.00, and the queued tail expects exactly that.
            f.click("add_tender_button");
            f.find<QComboBox>(QStringLiteral("split_tender_method_1"))->setCurrentIndex(2);  // UPI, for the 680.00 left
        } else {
            f.click("tender_method_credit");
            f.pickCustomer(ravi());
            // The order of the replies decides the case: the limit refusal comes first, then the
            // 503 where there is one, and after that each post loses its connection.
            f.server.once("POST", invoicesPath, FakeReply::error(422, "CREDIT_LIMIT_EXCEEDED", "Over the limit"));
        }
        if (afterFailure)
            f.server.once("POST", invoicesPath, FakeReply::error(503, "SERVICE_UNAVAILABLE", "Try again", true));
        f.server.on("POST", invoicesPath, FakeReply::closeConnection());
        confirmNextSheet();
        if (!split) {
            DialogAnswerer::answerNext([](QDialog& dialog) {
                auto* field = dialog.findChild<QLineEdit*>("override_reason_field");
                field->setText(QStringLiteral(" Pays monthly "));
                QTest::keyClick(field, Qt::Key_Return);  // as "Override & Charge" does
            });
        }
        QString dialogText;
        // Here the override post meets the 503, which does not queue the sale but shows the
        // server's message. The second confirmation meets the dropped connection, and that is what
        // queues it.
        if (afterFailure) {
            runTask(f.flow->confirmAndCheckout());
            QCOMPARE(f.panel->errorText(), std::optional(QStringLiteral("Try again")));
            QVERIFY(f.outbox().empty());
            // Charged again as it stands, with no override asked for: the repeat carries it.
            confirmNextSheet();
        }
        acknowledgeNextOfflineSale(&dialogText);
        runTask(f.flow->confirmAndCheckout());
        QCOMPARE(dialogText, offlineSaleText(dec("100")));

        // Every post of the sale from the first charged as queued is that post again.
        const QList<RecordedRequest> posts = f.invoicePosts();
        const qsizetype firstAt = split ? 0 : 1;  // after the post refused for the limit
        // After a 5xx there are at least two posts of the charge, the one that failed and its
        // repeat; otherwise at least one. The client's own resends may add to either, so only a
        // lower bound is checked.
        QVERIFY(posts.size() >= firstAt + (afterFailure ? 2 : 1));
        // Each later post is compared with this one byte for byte, so the override and its reason
        // have to be repeated as well as the id.
        const RecordedRequest first = posts.at(firstAt);
        for (qsizetype i = firstAt; i < posts.size(); ++i)
            QCOMPARE(posts.at(i).body, first.body);
        if (!split)
            QCOMPARE(first.json().at("override_reason"), Json("Pays monthly"));
        const QString postId = transactionIdOf(first);
        const auto [queuedId, payload] = f.onlyQueuedSale();
        QCOMPARE(queuedId, postId);
        // A split sale still has CASH as its tender_method beside the list of its tenders; the
        // list says how it was paid.
        QCOMPARE(payload, QStringLiteral(R"({"client_transaction_id":"%1","location_id":"loc-1","tender_method":"%2",)"
                                         R"("customer_id":"c-1","lines":[{"product_id":"p1","quantity":"1"}],)")
                                  .arg(postId, split ? QStringLiteral("CASH") : QStringLiteral("CREDIT"))
                              + queuedTail);
        QVERIFY(f.cart().isEmpty());
        QVERIFY(f.panel->offline());
        QVERIFY(!f.panel->errorText());
        QVERIFY(!f.panel->submitting());

        // The sync sends the first post again, as it was, and prices nothing.
        f.server.on("POST", invoicesPath, FakeReply::json(201, finalizeReply()));
        // Counted after the charge, so that any quote the sync asked for would show as a
        // difference.
        const int quotes = f.server.countOf("POST", quotePath);
        QCOMPARE(runTask(f.app().syncService().syncPendingInvoices()), (SyncResult{1, 0, 0}));
        QCOMPARE(f.server.countOf("POST", quotePath), quotes);
        const QList<RecordedRequest> synced = f.invoicePosts().mid(posts.size());
        QCOMPARE(synced.size(), 1);
        QCOMPARE(synced.first().body, first.body);
        QCOMPARE(fromStd(f.outbox().front().at("status").get<std::string>()), QStringLiteral("SYNCED"));
    }

    // From the press until the post's outcome is known the cart stays as charged: taps, steppers
    // and a scanned product are refused where the cashier sees it, in a counter opened meanwhile
    // too, and the sale posted, queued and cleared is the one charged.
    void cartStaysAsChargedWhileItPosts_data()
    {
        QTest::addColumn<bool>("replyLost");
        QTest::newRow("booked") << false;
        QTest::newRow("reply lost, the counter reopened meanwhile") << true;
    }
    void cartStaysAsChargedWhileItPosts()
    {
        QFETCH(bool, replyLost);
        QTemporaryDir folder;
        Counter f(1, sqliteStoreIn(folder));
        f.openScreen();
        // Looks the card up on the current route at each call, so it also finds the right one
        // after the counter has been reopened.
        const auto card = [&f](const char* id) {
            return f.window.current()->findChild<QWidget*>(QStringLiteral("product_card_") + QLatin1String(id));
        };
        QTest::mouseClick(card("p1"), Qt::LeftButton);
        // The quote must belong to this cart and no other may be under way, or a late one would
        // upset the count taken below.
        QTRY_VERIFY(f.panel->quotePricesCart() && !f.panel->quoting());
        FakeReply held = replyLost ? FakeReply::closeConnection() : FakeReply::json(201, finalizeReply());
        held.hold = true;
        f.server.once("POST", invoicesPath, held);
        if (replyLost)
            f.server.on("POST", invoicesPath, FakeReply::closeConnection());  // the client's own resend too
        confirmNextSheet();
        f.checkoutButton()->click();
        QTRY_COMPARE(f.server.heldCount(), 1);
        const int quotes = f.server.countOf("POST", quotePath);

        const QString refusal =
            QStringLiteral("Product p3 was not added: a sale is being charged. Add it once the sale is done.");
        // Tries each way of changing the cart and is run again on the reopened counter. The
        // message is dismissed between attempts, so the second check cannot pass on the first
        // one's text.
        const auto tryToChange = [&] {
            QTest::mouseClick(card("p3"), Qt::LeftButton);
            QCOMPARE(f.window.messages().current()->text, refusal);
            f.window.messages().dismiss();
            // Scanned: the code in the search field, the card it finds chosen with Enter.
            auto* field = f.window.current()->findChild<QLineEdit*>(QStringLiteral("search_field"));
            QTest::keyClicks(field, QStringLiteral("SKU-p3"));
            card("p3")->setFocus();
            QTest::keyClick(card("p3"), Qt::Key_Return);
            QCOMPARE(f.window.messages().current()->text, refusal);
            QCOMPARE(field->text(), QStringLiteral("SKU-p3"));
            // The steppers are disabled; the cart itself refuses what they would ask.
            for (const char* key : {"cart_line_plus", "cart_line_minus", "cart_line_delete"})
                QVERIFY2(!f.panel->findChild<QToolButton*>(QLatin1String(key))->isEnabled(), key);
            // Goes past the widgets to the model. A frozen cart must ignore these calls without a
            // signal, since a signal would have the panel ask for a new quote.
            QSignalSpy cartChanged(&f.cart(), &CartModel::changed);
            f.cart().updateQuantity(QStringLiteral("p1"), Decimal(2));
            f.cart().removeLine(QStringLiteral("p1"));
            f.cart().clear();
            QCOMPARE(cartChanged.count(), 0);
            for (const char* key : {"tender_method_toggle", "split_payment_switch", "customer_picker_tile"})
                QVERIFY2(!f.find(QLatin1String(key))->isEnabled(), key);
            QVERIFY(!f.checkoutButton()->isEnabled());
            QCOMPARE(f.cart().lines().size(), std::size_t(1));
            QCOMPARE(f.cart().lines().front()->quantity, Decimal(1));
            QCOMPARE(labelText(f.panel, "cart_total"), QStringLiteral("Total: ₹1,180.00"));
        };
        tryToChange();
        // The message was dismissed or replaced above; one more tap puts the refusal in the
        // picture that is saved next.
        QTest::mouseClick(card("p3"), Qt::LeftButton);
        f.window.saveScreenshot(QStringLiteral("counter_while_a_sale_posts"));
        if (replyLost) {
            // The cart outlives its panel: a counter opened while the sale posts finds it frozen.
            f.window.navigator().pushAndRemoveAll(new QWidget);
            f.openScreen();
            QTRY_VERIFY(!f.panel->quoting());
            // The new panel did not start this charge, yet it must show it as under way.
            QVERIFY(f.checkoutButton()->isBusy());
            tryToChange();
        }
        // The refused changes ask for no quote. The one extra is the reopened panel's own first
        // quote of the cart.
        QCOMPARE(countAfterDelays(f.server, "POST", quotePath), quotes + (replyLost ? 1 : 0));

        f.server.releaseHeld();
        QTRY_VERIFY(f.cart().isEmpty());
        const QList<RecordedRequest> posts = f.invoicePosts();
        const QString postId = transactionIdOf(posts.first());
        for (const RecordedRequest& post : posts) {
            QCOMPARE(transactionIdOf(post), postId);
            QCOMPARE(post.json().at("lines"), Json::parse(R"([{"product_id":"p1","quantity":"1"}])"));
        }
        if (replyLost) {
            // Polled, because the cart may be empty a moment before the row can be read from the
            // outbox.
            QTRY_COMPARE(f.onlyQueuedSale().first, postId);
            QCOMPARE(Json::parse(toStd(f.onlyQueuedSale().second)).at("lines"),
                     Json::parse(R"([{"product_id":"p1","quantity":"1"}])"));
        } else {
            QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
            QVERIFY(f.outbox().empty());
        }
        // Thawed: the next sale can be rung up.
        QVERIFY(!f.cart().isFrozen());
        f.cart().addProduct(product("p3"));
        QCOMPARE(f.cart().lines().size(), std::size_t(1));
    }

    void failuresReleaseTheButton()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});

        // A refusal: its message, and the next post is a new sale.
        f.server.once("POST", invoicesPath, FakeReply::error(422, "VALIDATION_ERROR", "Location is closed"));
        confirmNextSheet();
        runTask(f.flow->confirmAndCheckout());
        QCOMPARE(f.panel->errorText(), std::optional(QStringLiteral("Location is closed")));
        QVERIFY(f.checkoutButton()->isEnabled());

        // Taken with a reply that cannot be read: sold all the same, the cart cleared, never
        // reported as a failure.
        Json broken = finalizeReply();
        // The status still says the sale was booked, but the reply lacks the id needed to open the
        // invoice. That is why the message below is a bare "Sale complete" with no number or
        // amount.
        broken.erase("invoice_id");
        f.server.once("POST", invoicesPath, FakeReply::json(201, broken));
        confirmNextSheet();
        f.checkoutButton()->click();
        QTRY_VERIFY(f.cart().lines().empty());
        QCOMPARE(f.window.messages().current()->text, QStringLiteral("Sale complete"));
        QVERIFY(!f.panel->submitting());

        // The next sale is another one. A server failure on it says nothing of whether the server
        // booked it (the HTTP layer resends a post whose connection dropped): charging again
        // still repeats its id.
        f.addAndQuote({product("p1")});
        f.server.once("POST", invoicesPath, FakeReply::error(500, "INTERNAL_ERROR", "Something went wrong"));
        confirmNextSheet();
        runTask(f.flow->confirmAndCheckout());
        QCOMPARE(f.panel->errorText(), std::optional(QStringLiteral("Something went wrong")));
        confirmNextSheet();
        f.checkoutButton()->click();
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
        const QList<RecordedRequest> posts = f.invoicePosts();
        // The posts in turn: refused with 422, booked with an unreadable reply, failed with 500,
        // booked. A refused or booked sale gives up its id; only the failure in between leaves it
        // for the next press, so posts 2 and 3 share one.
        QCOMPARE(posts.size(), 4);
        QVERIFY(transactionIdOf(posts.at(1)) != transactionIdOf(posts.at(0)));
        QVERIFY(transactionIdOf(posts.at(2)) != transactionIdOf(posts.at(1)));
        QCOMPARE(transactionIdOf(posts.at(3)), transactionIdOf(posts.at(2)));
    }

    // After a retryable failure the server may have booked the sale: any change of the charge makes
    // it a new sale with a new id (an unchanged repeat keeps its id: failuresReleaseTheButton).
    void onlyAnUnchangedChargeRepeatsItsId_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("repeated");
        QTest::newRow("a line added") << "line" << false;
        QTest::newRow("a quantity changed") << "quantity" << false;
        QTest::newRow("a customer chosen") << "customer" << false;
        QTest::newRow("charged on credit") << "tender" << false;
        QTest::newRow("another location") << "location" << false;
        QTest::newRow("unchanged, on a reopened counter") << "reopened" << true;
    }
    void onlyAnUnchangedChargeRepeatsItsId()
    {
        QFETCH(QString, change);
        QFETCH(bool, repeated);
        // Two locations, so that there is another one to move to. The first has to be chosen by
        // hand before the first charge.
        Counter f(2);
        f.open();
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the signal is sent by hand after it.
        const auto chooseLocation = [&f](int index) {
            auto* chooser = f.find<QComboBox>(QStringLiteral("fulfillment_location_dropdown"));
            chooser->setCurrentIndex(index);
            Q_EMIT chooser->activated(index);
        };
        f.addAndQuote({product("p1")});
        chooseLocation(0);
        QVERIFY(f.panel->selectedLocation());
        f.server.once("POST", invoicesPath, FakeReply::error(503, "SERVICE_UNAVAILABLE", "Try again", true));
        confirmNextSheet();
        runTask(f.flow->confirmAndCheckout());
        QCOMPARE(f.panel->errorText(), std::optional(QStringLiteral("Try again")));
        const QString firstId = transactionIdOf(f.invoicePosts().at(0));

        if (change == QLatin1String("reopened")) {
            // The cart outlives its panel, and so does its unsettled post.
            QPointer<CartPanel> old(f.panel);
            f.window.navigator().pushAndRemoveAll(new QWidget);
            // Waits until the old panel is really destroyed, so that the repeat can rest only on
            // what outlived it.
            QTRY_VERIFY(!old);
            // open() waits for exactly one locations request, so the record starts afresh. This is
            // also why one post is expected in this case and two in the others, and why firstId
            // was read beforehand.
            f.server.clearRequests();
            f.open();
            QTRY_VERIFY(f.find<QComboBox>(QStringLiteral("fulfillment_location_dropdown"))->count() == 2);
            chooseLocation(0);
            QTRY_VERIFY(f.panel->quotePricesCart());
        } else if (change == QLatin1String("line") || change == QLatin1String("quantity")) {
            // Adding p1 again raises its quantity to 2, while p2 makes a second line. The quoted
            // total is 1180 either way, so the new id must come from the changed lines and not
            // from a changed amount.
            f.cart().addProduct(product(change == QLatin1String("line") ? "p2" : "p1"));
            QTRY_VERIFY(f.panel->quotePricesCart());
        } else if (change == QLatin1String("customer")) {
            f.pickCustomer(ravi());
        } else if (change == QLatin1String("tender")) {
            // Credit cannot be charged without a customer, so this case changes both.
            f.click("tender_method_credit");
            f.pickCustomer(ravi());
        } else if (change == QLatin1String("location")) {
            chooseLocation(1);
        }
        // Clicked, not awaited: a sale that posts ends on the invoice, whose route stays open.
        confirmNextSheet();
        f.checkoutButton()->click();
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));
        const QList<RecordedRequest> posts = f.invoicePosts();
        QCOMPARE(posts.size(), change == QLatin1String("reopened") ? 1 : 2);
        QCOMPARE(transactionIdOf(posts.last()) == firstId, repeated);
    }

    void staleQuoteIsNeverPosted()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        // The held reply keeps the panel between two states: the quote it shows is for one line,
        // while the cart already has two.
        FakeReply held = FakeReply::ok(quoteReply());
        held.hold = true;
        f.server.on("POST", quotePath, held);
        f.cart().addProduct(product("p2"));
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(f.panel->quote() && !f.panel->quotePricesCart());

        // Calls checkout() directly, past the button and the sheet, so the refusal is shown to be
        // the flow's own.
        runTask(f.flow->checkout());
        QCOMPARE(countAfterDelays(f.server, "POST", invoicesPath), 0);
        QVERIFY(!f.panel->submitting());
        QCOMPARE(f.panel->errorText(), std::optional(CheckoutFlow::cartChangedText));

        // With the new quote in, the same cart can be charged, so the refusal left nothing behind.
        f.server.releaseHeld();
        QTRY_VERIFY(f.panel->quotePricesCart());
        confirmNextSheet();
        f.checkoutButton()->click();
        QTRY_COMPARE(f.server.countOf("POST", invoicesPath), 1);
    }

    // A press on a cart another panel is charging says so, and the text goes once that charge
    // has ended.
    void aPressOnACartBeingChargedSaysSo()
    {
        Counter f;
        f.open();
        f.addAndQuote({product("p1")});
        // Declared after the Counter, so it and the panel it owns are destroyed before the
        // services that panel uses.
        QWidget elsewhere;
        // Both panels are built on the same services and so share one cart. The second learns of
        // the charge through the cart, not from the first panel.
        auto* other = new CartPanel(f.app(), &elsewhere);
        auto* otherFlow = new CheckoutFlow(f.app(), *other);
        FakeReply held = FakeReply::json(201, finalizeReply());
        held.hold = true;
        f.server.once("POST", invoicesPath, held);
        confirmNextSheet();
        f.checkoutButton()->click();
        QTRY_COMPARE(f.server.heldCount(), 1);

        runTask(otherFlow->checkout());
        QCOMPARE(other->errorText(), std::optional(CheckoutFlow::beingChargedText));
        f.server.releaseHeld();
        QTRY_VERIFY(f.cart().isEmpty());
        // Nothing was pressed on the second panel in the meantime: its message goes because the
        // charge it spoke of has ended.
        QVERIFY(!other->errorText());
        QCOMPARE(f.invoicePosts().size(), 1);
    }

    // The unchanged repeat after a 503 posts at once under the kept id: the press freezes the cart
    // in its own turn, so a tap that lands while the post is under way is refused where the cashier
    // sees it, the sale posted is the one confirmed, and the earlier failure does not stand as this
    // press's outcome.
    void repeatAfterA503IsFrozenAtThePressAndPostedUnderItsId()
    {
        Counter f;
        f.openScreen();
        const auto card = [&f](const char* id) {
            return f.window.current()->findChild<QWidget*>(QStringLiteral("product_card_") + QLatin1String(id));
        };
        QTest::mouseClick(card("p1"), Qt::LeftButton);
        QTRY_VERIFY(f.panel->quotePricesCart() && !f.panel->quoting());
        f.server.once("POST", invoicesPath,
                      FakeReply::error(503, "SERVICE_UNAVAILABLE", "Billing is busy, please try again", true));
        confirmNextSheet();
        runTask(f.flow->confirmAndCheckout());
        QCOMPARE(f.panel->errorText(), std::optional(QStringLiteral("Billing is busy, please try again")));

        FakeReply held = FakeReply::json(201, finalizeReply());
        held.hold = true;
        f.server.once("POST", invoicesPath, held);
        // What the confirmed sheet runs; the invoice it ends on stays open, so it is not awaited.
        QCoro::Task<> press = f.flow->checkout();
        // checkout() has run only to its first suspension, and the event loop has not turned
        // since. The freeze must therefore happen in the press itself, or a tap could slip in
        // before it.
        QVERIFY(f.cart().isFrozen());
        QVERIFY(!f.panel->errorText());
        QTest::mouseClick(card("p3"), Qt::LeftButton);
        QCOMPARE(f.window.messages().current()->text,
                 QStringLiteral("Product p3 was not added: a sale is being charged. Add it once the sale is done."));
        // The tap came before the request had even reached the server, so the refusal covers that
        // gap as well.
        QTRY_COMPARE(f.server.heldCount(), 1);
        f.server.releaseHeld();
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(f.window.current()));

        const QList<RecordedRequest> posts = f.invoicePosts();
        QCOMPARE(posts.size(), 2);
        QCOMPARE(transactionIdOf(posts.at(1)), transactionIdOf(posts.at(0)));
        QCOMPARE(posts.at(1).json().at("lines"), Json::parse(R"([{"product_id":"p1","quantity":"1"}])"));
        QVERIFY(f.cart().isEmpty());
    }

    // A sign-out asked for while a sale is being charged says so and waits: the post settles
    // under the session it was sent with, and then the session ends.
    void signOutWaitsForTheSaleBeingCharged()
    {
        Counter f;
        f.openScreen();
        QTest::mouseClick(f.window.current()->findChild<QWidget*>(QStringLiteral("product_card_p1")), Qt::LeftButton);
        QTRY_VERIFY(f.panel->quotePricesCart() && !f.panel->quoting());
        const QString pushTokenPath = QStringLiteral("/api/v1/devices/fcm-token");
        // The sign-out sends this PUT on its way. Its count shows whether the sign-out has really
        // begun or is still waiting.
        f.server.on("PUT", pushTokenPath, FakeReply::ok(Json::object()));
        FakeReply held = FakeReply::json(201, finalizeReply());
        held.hold = true;
        f.server.once("POST", invoicesPath, held);
        confirmNextSheet();
        f.checkoutButton()->click();
        QTRY_COMPARE(f.server.heldCount(), 1);

        f.window.current()->findChild<QToolButton*>(QStringLiteral("counter_logout_button"))->click();
        QTRY_VERIFY(f.window.messages().current());
        QCOMPARE(f.window.messages().current()->text, ShopSignOut::waitingText);
        // While the post is held, neither the PUT has gone out nor has the session ended.
        QCOMPARE(countAfterDelays(f.server, "PUT", pushTokenPath), 0);
        QVERIFY(f.services->sessions.current());
        f.server.releaseHeld();

        QTRY_VERIFY(qobject_cast<LoginScreen*>(f.window.current()));
        // Login is the only route left, so nothing leads back to the counter or to the invoice.
        QCOMPARE(f.window.navigator().depth(), 1);
        QVERIFY(f.cart().isEmpty());
        QVERIFY(!f.services->sessions.current());
        const QList<RecordedRequest> posts = f.invoicePosts();
        QCOMPARE(posts.size(), 1);
        // The post went out with the token of the session it was charged in, and that session
        // ended only after it had settled.
        QCOMPARE(posts.at(0).header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(f.server.countOf("PUT", pushTokenPath), 1);
    }

    // A refused refresh keeps the session with its shop and without tokens: a sale rung up
    // offline then is queued under that shop and listed with it, waits while nobody can send it,
    // and goes out once the same shop has signed in again.
    void saleQueuedAfterARefusedRefreshGoesOutAfterItsShopSignsIn()
    {
        QTemporaryDir folder;
        Counter f(1, sqliteStoreIn(folder));
        // Begins a session that has a refresh token. The 401 below then leads to a refresh, whose
        // refusal is what this test is about.
        f.services->sessions.begin(
            SessionTokens{QStringLiteral("tenant-a"), QStringLiteral("access-1"), QStringLiteral("refresh-1")});
        f.server.on("POST", quotePath, FakeReply::closeConnection());
        f.open();
        f.cart().addProduct(product("p1"));
        QTRY_VERIFY(f.panel->offline());
        QTRY_VERIFY(f.checkoutButton()->isEnabled());
        f.server.on("GET", QStringLiteral("/api/v1/profile"), FakeReply::error(401, "TOKEN_EXPIRED", "Expired"));
        f.server.on("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::error(401, "REFRESH_REVOKED", "Revoked"));
        // The call meets a 401, the refresh that follows meets another, and the error reaches the
        // caller. The session object is still there afterwards, only without an access token.
        QVERIFY_THROWS_EXCEPTION(ApiError, runTask(f.app().apiClient().getAuthed(QStringLiteral("/api/v1/profile"))));
        QVERIFY(!f.services->sessions.current()->accessToken());

        QString dialogText;
        confirmNextSheet();
        acknowledgeNextOfflineSale(&dialogText);
        f.checkoutButton()->click();
        QTRY_VERIFY(!dialogText.isEmpty());
        QCOMPARE(f.outbox().size(), std::size_t(1));
        QCOMPARE(runTask(f.app().localDatabase().pendingInvoiceCount()), 1);

        f.server.on("POST", quotePath, FakeReply::ok(quoteReply()));
        const SyncResult waiting = runTask(f.app().syncService().syncPendingInvoices());
        // A sale nobody can send counts as pending, not as failed, so a later sync takes it up
        // again.
        QCOMPARE(waiting.pending, 1);
        QCOMPARE(waiting.failed, 0);
        f.server.on("POST", QStringLiteral("/api/v1/auth/login"),
                    FakeReply::ok({{"tenant_id", "tenant-a"}, {"access_token", "access-2"}, {"refresh_token", "refresh-2"}}));
        // The refused session is ended before the login, which brings the same shop back with a
        // new token. The sale goes out with that one.
        runTask(f.app().authSession().logout());
        QVERIFY(runTask(f.app().authSession().login(QStringLiteral("ravi"), QStringLiteral("secret"))));
        const SyncResult sent = runTask(f.app().syncService().syncPendingInvoices());
        QCOMPARE(sent.synced, 1);
        QCOMPARE(sent.pending, 0);
        QCOMPARE(f.invoicePosts().last().header("Authorization"), QByteArray("Bearer access-2"));
        QCOMPARE(f.outbox().at(0)["status"], Json("SYNCED"));
    }

    // Another shop signing in finds nothing of the shop before it: an empty cart, a counter with
    // none of its location choice, quote, customer or split rows, and none of its kept drafts,
    // queued sales, cached products or cached locations. The first shop, signed in again, finds
    // its cart as it left it and its queued sale.
    void anotherShopsSignInFindsNoneOfTheFirstShops()
    {
        Counter f(2);
        // Drops the session the Counter started with, so that each shop here comes in through a
        // real login.
        f.services->sessions.end();
        f.server.on("PUT", QStringLiteral("/api/v1/devices/fcm-token"), FakeReply::ok(Json::object()));
        // Registers one login reply for each call and derives the tokens from the shop's name, so
        // two shops do not share a token.
        const auto signIn = [&f](const std::string& tenant) {
            f.server.once("POST", QStringLiteral("/api/v1/auth/login"),
                          FakeReply::ok({{"tenant_id", tenant}, {"access_token", "access-" + tenant},
                                         {"refresh_token", "refresh-" + tenant}}));
            return runTask(f.app().authSession().login(QStringLiteral("ravi"), QStringLiteral("secret")));
        };
        LocalDatabase& store = f.app().localDatabase();
        // Reads the store as the shop signed in at the time of the call. The same question
        // therefore has different answers before and after the change of shop.
        const auto cachedProducts = [&store] { return runTask(store.searchProductsLocal(QStringLiteral("Product"), 50)); };
        const auto cachedLocations = [&store] { return runTask(store.getCache(QStringLiteral("locations"))); };

        QVERIFY(signIn("tenant-a"));
        f.openScreen();
        QTest::mouseClick(f.window.current()->findChild<QWidget*>(QStringLiteral("product_card_p1")), Qt::LeftButton);
        QTRY_VERIFY(f.panel->quotePricesCart() && !f.panel->quoting());
        f.pickCustomer(ravi());
        f.click("split_payment_switch");
        QVERIFY(f.panel->splitPayment());
        QVERIFY(f.find(QStringLiteral("fulfillment_location_dropdown"))->isVisible());
        (void)f.app().authSession().pendingWrites().entry<QString>(QStringLiteral("census")).keyFor(QStringLiteral("draft"));
        // Queued without naming a shop, so the row goes to the one signed in. The payload does not
        // matter, as only its presence is checked.
        runTask(store.enqueueInvoice(QStringLiteral("sale-a"), QStringLiteral("{}")));
        QVERIFY(!cachedProducts().empty());
        QVERIFY(cachedLocations());

        f.window.current()->findChild<QToolButton*>(QStringLiteral("counter_logout_button"))->click();
        QTRY_VERIFY(qobject_cast<LoginScreen*>(f.window.current()));
        QVERIFY(signIn("tenant-b"));
        QVERIFY(f.cart().isEmpty());
        QVERIFY(f.app().authSession().pendingWrites().isEmpty());
        QVERIFY(f.outbox().empty());
        QCOMPARE(runTask(store.pendingInvoiceCount()), 0);
        QVERIFY(cachedProducts().empty());
        QVERIFY(!cachedLocations());
        // The second shop has a single location, so its dropdown must be hidden. Were it visible,
        // the first shop's two locations would be showing through.
        f.server.on("GET", locationsPath,
                    FakeReply::ok({{"locations", Json::array({{{"id", "loc-b"}, {"name", "Back Room"}}})}}));
        f.openScreen();
        QVERIFY(!f.panel->customer());
        QVERIFY(!f.panel->splitPayment());
        QVERIFY(!f.panel->quotePricesCart());
        QVERIFY(!f.find(QStringLiteral("fulfillment_location_dropdown"))->isVisible());
        QVERIFY(f.find(QStringLiteral("cart_empty"))->isVisible());

        f.window.current()->findChild<QToolButton*>(QStringLiteral("counter_logout_button"))->click();
        QTRY_VERIFY(qobject_cast<LoginScreen*>(f.window.current()));
        // The data was hidden from the other shop, not deleted: cart, queued sale and caches are
        // all there again for their owner.
        QVERIFY(signIn("tenant-a"));
        QCOMPARE(f.cart().lines().size(), std::size_t(1));
        QCOMPARE(f.cart().lines().front()->product.id, QStringLiteral("p1"));
        QCOMPARE(f.onlyQueuedSale().first, QStringLiteral("sale-a"));
        QVERIFY(!cachedProducts().empty());
        QVERIFY(cachedLocations());
    }
};

// Makes the application object and runs the tests. The moc include after it is needed because a
// class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(CheckoutTest)
#include "test_checkout.moc"
