/*
 * Drives a shop's sales counter through its real widgets against a demo server in the same
 * process, then checks the server's books as well as the screens. Each test builds its own Shop,
 * signs in, opens the counter, fills the cart by search and tap, waits for the server's quote and
 * picks a location before checking out. Dialog answers are queued before the checkout tap that
 * brings the dialogs up. One test follows a sale online as far as the saved PDF and the invoice
 * history, once paid by split tender and once on credit. The other puts a relay between app and
 * server, cuts it before checkout and restores it to sync the queued sale.
 */
#include "../core/pdf_probe.h"
#include "core/json/json.h"
#include "core/local/in_memory_local_database.h"
#include "core/session/auth_session.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "demo_server.h"
#include "features/pos/cart_container.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/checkout_confirmation_sheet.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/invoice_history_api.h"
#include "features/pos/invoice_pdf_actions.h"
#include "features/pos/product_search_screen.h"
#include "run_task.h"
#include "shared/customers/customer_picker_screen.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/sync_service.h"
#include "test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace trovel;
using namespace trovel::test;
using trovel::demo::DemoInvoice;
using trovel::demo::DemoServer;
using trovel::demo::DemoShop;
using trovel::demo::DemoTender;
using trovel::demo::onHandQty;

namespace {

// Two bags of cattle feed (GST exempt, 1580.00 each) and one pack of mineral mixture (165.00
// with 5% GST inside) as the seed prices them: 3160.00 + 165.00. The mineral mixture's taxable
// part is 165.00 / 1.05 = 157.14, so the tax is 7.86.
const QString cattleFeed = QStringLiteral("prod-cattle-50");
const QString mineralMixture = QStringLiteral("prod-mineral-1");
const QString grandTotal = QStringLiteral("3325.00");
// The exempt feed counts in full towards the taxable total: 3160.00 + 157.14 = 3317.14, and adding
// the 7.86 of tax gives back 3325.00.
const QString taxableTotal = QStringLiteral("3317.14");
const QString taxTotal = QStringLiteral("7.86");

QString labelText(const QWidget* root, const QString& key)
{
    const auto* label = root ? root->findChild<QLabel*>(key) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

void tap(QWidget* target)
{
    // A failed check in a helper returns from the helper alone. The test is marked as failed, but
    // its own body runs on to the next statement.
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// Replaces a field's text as a person does: select all, then type.
void retype(QLineEdit* field, const QString& text)
{
    QVERIFY(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no keys, so the selected old text would stay. Backspace deletes
    // the selection instead.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// Drops all whitespace so that line wraps and column padding in the PDF text cannot break a
// search: "Rs. 3325.00" is looked for as "Rs.3325.00".
QString squashed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// A loopback relay in front of the demo server, to lose the network as a shop does: cut drops
// every open connection and refuses new ones; restore takes them again on the same port.
class Relay : public QObject {
public:
    explicit Relay(quint16 target) : m_target(target)
    {
        connect(&m_listener, &QTcpServer::newConnection, this, &Relay::accept);
        // No port is given, so the system picks a free one. It is kept in m_port because a closed
        // listener no longer reports its port, and restore needs it.
        if (!m_listener.listen(QHostAddress::LocalHost))
            qFatal("the relay cannot listen on loopback");
        m_port = m_listener.serverPort();
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    void cut()
    {
        // Closing the listener refuses new connections but leaves accepted sockets open, so those
        // are aborted one by one below. Aborting a client emits disconnected, which also takes
        // down its upstream socket through the links made in accept.
        m_listener.close();
        for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
            // A client that has already disconnected was deleted through deleteLater, which leaves
            // a null pointer in the list.
            if (client)
                client->abort();
        }
        m_clients.clear();
    }

    // Takes the remembered port again so that the base URL given to the app at the start still
    // holds. Returns false if the port cannot be bound.
    bool restore() { return m_listener.listen(QHostAddress::LocalHost, m_port); }

private:
    void accept()
    {
        // One newConnection signal can stand for several waiting connections, so the loop runs
        // until none is left.
        while (QTcpSocket* client = m_listener.nextPendingConnection()) {
            m_clients.append(client);
            // The upstream socket is a child of the client, so deleting the client deletes both
            // ends of the pair.
            auto* upstream = new QTcpSocket(client);
            // Bytes that come before the server has answered the connect wait here.
            auto pending = std::make_shared<QByteArray>();
            // The other socket is the context object of the connection, so the lambda is no longer
            // called once that socket is gone.
            connect(client, &QTcpSocket::readyRead, upstream, [client, upstream, pending] {
                if (upstream->state() == QAbstractSocket::ConnectedState)
                    upstream->write(client->readAll());
                else
                    pending->append(client->readAll());
            });
            connect(upstream, &QTcpSocket::connected, client, [upstream, pending] {
                // Sends what the client wrote during the connect, in the order it came. Later
                // bytes go straight through the readyRead handler above.
                upstream->write(*pending);
                pending->clear();
            });
            connect(upstream, &QTcpSocket::readyRead, client,
                    [client, upstream] { client->write(upstream->readAll()); });
            // Either end closing closes the other. disconnectFromHost first sends what is still in
            // the write buffer, so the tail of a reply is not lost when the server closes straight
            // after it.
            connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            // Connects last, when the handlers are all in place, so that no signal of the new
            // socket is missed.
            upstream->connectToHost(QHostAddress::LocalHost, m_target);
        }
    }

    QTcpServer m_listener;
    quint16 m_target;
    quint16 m_port = 0;
    // Guarded pointers, because the sockets delete themselves on disconnect while their entries
    // stay here until the next cut.
    QList<QPointer<QTcpSocket>> m_clients;
};

// The counter of a shop on an in-process demo server, all over loopback HTTP, optionally
// through a relay that can lose the network.
struct Shop {
    // Members are destroyed in reverse order, so the window goes first, then the services, the
    // relay and last the server. Keep this order: the later members use the earlier ones.
    DemoServer server;
    std::unique_ptr<Relay> relay;
    std::unique_ptr<TestServices> services;
    TestWindow window{{1400, 900}};
    // Null until openCounter has run. catalog() and cartPanel() dereference it, so they must not
    // be called before then.
    QPointer<ProductSearchScreen> screen;

    explicit Shop(bool relayed = false)
    {
        // The answers are reached through static calls and not held by a shop, so they are cleared
        // here before a new shop queues its own.
        DialogAnswerer::clear();
        const quint16 port = server.listen();
        if (port == 0)
            qFatal("the demo server cannot listen on loopback");
        if (relayed)
            relay = std::make_unique<Relay>(port);
        // Needs the relay to be listening already, since the relay's URL is built from the port it
        // was given.
        services = std::make_unique<TestServices>(relayed ? relay->baseUrl() : server.baseUrl());
    }
    ~Shop() { clearDialogAnswers(); }

    // The first star opens the unique_ptr, the second is the TestServices operator that yields the
    // AppServices.
    AppServices& app() { return **services; }
    CartModel& cart() { return app().cartModel(); }
    // A reference into the server's own data, read directly and not over HTTP. It shows what was
    // really booked, whatever the app displays.
    DemoShop& books() { return server.data().shops.front(); }
    CatalogPanel* catalog() const { return screen->catalogPanel(); }
    CartPanel* cartPanel() const { return screen->cartContainer()->findChild<CartPanel*>(); }

    template <class T = QWidget>
    T* find(const QString& key)
    {
        // Searches the whole window by object name and gives null when nothing matches; tap and
        // retype check for that.
        return window.window().findChild<T*>(key);
    }

    QString message() const
    {
        const MessageBar* bar = MessageBarHost::root() ? MessageBarHost::root()->current() : nullptr;
        // Empty when there is no host or no bar, so a test can wait for the bar to go away by
        // waiting for an empty text.
        return bar ? bar->text : QString();
    }

    bool signIn() { return runTask(app().authSession().login(QStringLiteral("owner"), QStringLiteral("Owner@123"))); }

    void openCounter()
    {
        screen = new ProductSearchScreen(app());
        window.navigator().pushAndRemoveAll(screen);
        // The waits keep the event loop running so that the replies can arrive. Locations must be
        // in before pickShopLocation counts them.
        QTRY_VERIFY(!catalog()->isLoading());
        QTRY_VERIFY(!cartPanel()->locations().empty());
    }

    // Types a search and waits until the catalogue shows exactly what the server found.
    void search(const QString& text, const QStringList& names)
    {
        retype(find<QLineEdit>(QStringLiteral("search_field")), text);
        // Compares the whole list in order, so an extra or misplaced product fails too. It comes
        // before the loading check because a flag that is not up yet would say nothing about this
        // search.
        QTRY_COMPARE(shownNames(), names);
        QTRY_VERIFY(!catalog()->isLoading());
    }

    // The shop has two active locations, so the cashier picks the main shop with the keys.
    void pickShopLocation()
    {
        CartPanel* panel = cartPanel();
        auto* locations = panel->findChild<QComboBox*>(QStringLiteral("fulfillment_location_dropdown"));
        QVERIFY(locations && locations->isVisible());
        QCOMPARE(locations->count(), 2);
        locations->setFocus();
        // Steps down until the main shop is selected or the last entry is reached. The index bound
        // keeps the loop from running forever if the shop is not offered, and the comparison after
        // it then fails. With two entries, starting at index 0 takes at most one key press.
        while (panel->selectedLocation() != std::optional(QStringLiteral("loc-shop")) &&
               locations->currentIndex() < locations->count() - 1)
            QTest::keyClick(locations, Qt::Key_Down);
        QCOMPARE(panel->selectedLocation(), std::optional(QStringLiteral("loc-shop")));
    }

    std::vector<Json> outbox() { return runTask(services->localDatabase.allOutboxEntries()); }

    QStringList shownNames() const
    {
        QStringList names;
        for (const Product& product : catalog()->products())
            names << product.name;
        return names;
    }
};

}  // namespace

// Every test works on a fresh Shop, so stock, balances and invoices start from the seed again. The
// expected figures, such as 118 bags left in both tests, depend on that.
class SaleRoadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppTheme::lightTheme().apply(*qApp);
        // The invoice prints local times; keep them in the shop's zone.
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library read the changed TZ; setting the variable alone need not reach it.
        tzset();
    }

    // From sign-in to the printed invoice: search, tap, step, quote, pay, confirm, detail, PDF,
    // history, with the demo server's books checked at the end.
    void saleFromSearchToPrintedInvoice_data()
    {
        QTest::addColumn<bool>("credit");
        // Both rows sell the same cart, so totals and stock agree and just the payment and
        // customer differ.
        QTest::newRow("UPI and cash, walk-in") << false;
        QTest::newRow("credit to a customer") << true;
    }
    void saleFromSearchToPrintedInvoice()
    {
        QFETCH(bool, credit);
        Shop shop;
        QVERIFY(shop.signIn());
        QCOMPARE(shop.app().authSession().displayName().value_or(QString()), QStringLiteral("Senthil Murugan"));
        shop.openCounter();
        CartPanel* panel = shop.cartPanel();
        QVERIFY(panel);

        // Two products found by typing, one tapped and stepped up to two.
        shop.search(QStringLiteral("cattle"), {QStringLiteral("Cattle Feed Pellets 50 kg")});
        tap(shop.find(QStringLiteral("product_card_") + cattleFeed));
        QCOMPARE(shop.message(), QStringLiteral("Added Cattle Feed Pellets 50 kg to cart"));
        QWidget* cattleLine = nullptr;
        // The assignment inside the macro repeats the lookup on each try and leaves the found line
        // in cattleLine for the steps below.
        QTRY_VERIFY((cattleLine = panel->findChild<QWidget*>(QStringLiteral("cart_line_") + cattleFeed)));
        tap(cattleLine->findChild<QWidget*>(QStringLiteral("cart_line_plus")));
        QTRY_COMPARE(labelText(cattleLine, "cart_line_quantity"), QStringLiteral("2"));

        shop.search(QStringLiteral("mineral"),
                    {QStringLiteral("Mineral Mixture 1 kg"), QStringLiteral("Mineral Salt Lick Block 2 kg")});
        tap(shop.find(QStringLiteral("product_card_") + mineralMixture));
        QCOMPARE(shop.cart().lines().size(), std::size_t(2));
        // The text counts cart lines, not units: two bags and one pack are three units but "2
        // items".
        QCOMPARE(shop.screen->cartContainer()->countText(), QStringLiteral("2 items"));

        // The server's quote of the cart as it stands.
        QTRY_VERIFY(panel->quotePricesCart() && !panel->quoting());
        // Copied after the wait above, when the quote matches the present cart and no request is
        // running.
        const QuoteResult quote = *panel->quote();
        QCOMPARE(quote.grandTotal.toFixed(2), grandTotal);
        QCOMPARE(quote.taxableTotal.toFixed(2), taxableTotal);
        QCOMPARE(quote.taxTotal.toFixed(2), taxTotal);
        QCOMPARE(labelText(panel, "cart_total"), QStringLiteral("Total: ₹3,325.00"));

        shop.pickShopLocation();

        QString payment;
        if (credit) {
            tap(panel->findChild<QWidget*>(QStringLiteral("tender_method_credit")));
            tap(panel->findChild<QWidget*>(QStringLiteral("customer_picker_tile")));
            // The cast gives null for any other screen, so this waits until the picker is the
            // current one.
            QTRY_VERIFY(qobject_cast<CustomerPickerScreen*>(shop.window.current()));
            QWidget* row = nullptr;
            const QString rowKey = QStringLiteral("customer_result_cust-murugesan");
            QTRY_VERIFY((row = shop.window.current()->findChild<QWidget*>(rowKey)));
            tap(row);
            QTRY_VERIFY(panel->customer());
            QCOMPARE(panel->customer()->name, QStringLiteral("Murugesan Dairy Farm"));
            payment = QStringLiteral("CREDIT");
        } else {
            tap(panel->findChild<QWidget*>(QStringLiteral("split_payment_switch")));
            auto* firstMethod = panel->findChild<QComboBox*>(QStringLiteral("split_tender_method_0"));
            QVERIFY(firstMethod);
            // Picks the entry by its stored value, so the label shown to the cashier may change
            // without breaking the test.
            firstMethod->setCurrentIndex(firstMethod->findData(QStringLiteral("UPI")));
            retype(panel->findChild<QLineEdit*>(QStringLiteral("split_tender_amount_0")), QStringLiteral("1325"));
            tap(panel->findChild<QWidget*>(QStringLiteral("add_tender_button")));
            // The new row is cash for what is left.
            QLineEdit* second = nullptr;
            QTRY_VERIFY((second = panel->findChild<QLineEdit*>(QStringLiteral("split_tender_amount_1"))));
            // 3325.00 less the 1325 typed into the first row leaves 2000.00.
            QCOMPARE(second->text(), QStringLiteral("2000.00"));
            payment = QStringLiteral("UPI ₹1,325.00 + CASH ₹2,000.00");
        }
        // The picture of the cart is taken without the "Added" bar over the catalogue.
        QTRY_VERIFY(shop.message().isEmpty());
        shop.window.saveScreenshot(QStringLiteral("sale_road_cart_%1").arg(credit ? "credit" : "split"));

        // The sheet shows what the server priced; confirming posts the sale.
        bool sheetSeen = false;
        // Queued before the checkout tap, so the answer is ready when the sheet opens. The lambda
        // refers to sheetSeen and payment, which must live until it has run. A check that fails
        // inside it returns from the lambda before the sale is confirmed.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            auto* sheet = qobject_cast<CheckoutConfirmationSheet*>(&dialog);
            QVERIFY2(sheet, qPrintable(dialog.objectName()));
            sheetSeen = true;
            QCOMPARE(labelText(sheet, "checkout_confirm_grand_total"), QStringLiteral("₹3,325.00"));
            QCOMPARE(labelText(sheet, "checkout_confirm_tax_total"), QStringLiteral("₹7.86"));
            QCOMPARE(labelText(sheet, "checkout_confirm_payment"), payment);
            // Two bags at 1580.00 make 3160.00.
            QCOMPARE(labelText(sheet->findChild<QWidget*>(QStringLiteral("checkout_confirm_line_") + cattleFeed),
                               "checkout_confirm_line_total"),
                     QStringLiteral("₹3,160.00"));
            QCOMPARE(labelText(sheet, "checkout_confirm_customer"),
                     credit ? QStringLiteral("Murugesan Dairy Farm") : QStringLiteral("<none>"));
            QVERIFY(clickButton(dialog, QStringLiteral("Confirm Sale")));
        });
        auto* checkout = panel->findChild<QPushButton*>(QStringLiteral("checkout_button"));
        QVERIFY(checkout && checkout->isEnabled());
        tap(checkout);

        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(shop.window.current()));
        // Shows that the sale went through the sheet; without it, the checks in the lambda could
        // be skipped unnoticed.
        QVERIFY(sheetSeen);
        auto* detailScreen = qobject_cast<InvoiceDetailScreen*>(shop.window.current());
        QCOMPARE(shop.books().invoices.size(), std::size_t(1));
        const DemoInvoice booked = shop.books().invoices.front();
        QVERIFY(booked.invoiceNumber.startsWith(QStringLiteral("SMF/")));
        QCOMPARE(detailScreen->invoiceId(), booked.id);
        QCOMPARE(shop.message(),
                 QStringLiteral("Sale complete — Invoice %1 for ₹3,325.00").arg(booked.invoiceNumber));
        QVERIFY(shop.cart().isEmpty());
        // Submitting is over already, although the checkout itself ends only when the detail route
        // is popped further down.
        QVERIFY(!panel->submitting());
        QVERIFY(!panel->customer());

        // The server booked what the counter showed.
        QCOMPARE(booked.grandTotal, grandTotal);
        QCOMPARE(booked.locationId, QStringLiteral("loc-shop"));
        QCOMPARE(booked.customerId, credit ? QStringLiteral("cust-murugesan") : QString());
        QStringList tenders;
        for (const DemoTender& tender : booked.tenders)
            tenders << tender.method + QLatin1Char(' ') + tender.amount;
        const QStringList expectedTenders =
            credit ? QStringList{QStringLiteral("CREDIT 3325.00")}
                   : QStringList{QStringLiteral("UPI 1325.00"), QStringLiteral("CASH 2000.00")};
        QCOMPARE(tenders, expectedTenders);
        // Two bags and one pack have left the stock, so the seed held 120 and 85.
        QCOMPARE(onHandQty(shop.books(), cattleFeed), QStringLiteral("118"));
        QCOMPARE(onHandQty(shop.books(), mineralMixture), QStringLiteral("84"));
        // The credit sale adds its full total to the customer's balance: 12450.00 + 3325.00 =
        // 15775.00. The walk-in sale leaves it alone.
        QCOMPARE(shop.books().findCustomer(QStringLiteral("cust-murugesan"))->balance,
                 credit ? QStringLiteral("15775.00") : QStringLiteral("12450.00"));

        // The detail screen reads the invoice back from the server.
        QTRY_VERIFY(!detailScreen->isLoading());
        QVERIFY(!detailScreen->errorText());
        QVERIFY(detailScreen->detail());
        const InvoiceDetail detail = *detailScreen->detail();
        QCOMPARE(detail.invoiceNumber, booked.invoiceNumber);
        QCOMPARE(detail.grandTotal.toFixed(2), grandTotal);
        QCOMPARE(detail.lines.size(), std::size_t(2));
        QCOMPARE(detail.paymentStatus, credit ? QStringLiteral("CREDIT") : QStringLiteral("PAID"));
        shop.window.saveScreenshot(QStringLiteral("sale_road_invoice_%1").arg(credit ? "credit" : "split"));

        // Saved as the download action saves it, and read back.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        InvoiceSaveFolders folders;
        // Only the downloads folder is offered, and it is a temporary one, so the test leaves no
        // invoice among the user's own files.
        folders.downloads = [&] { return std::optional(folder.path()); };
        folders.externalStorage = [] { return std::optional<QString>(); };
        folders.documents = [] { return QString(); };
        const InvoiceDownloadResult saved = runTask(downloadInvoicePdf(detail, folders));
        QCOMPARE(saved.path, folder.filePath(invoicePdfFileName(booked.invoiceNumber)));
        QFile file(saved.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const PdfProbe probe(file.readAll());
        // Layout mode keeps the columns of a table row side by side, which the row patterns below
        // need.
        const QString text = probe.text(0, /*layout=*/true);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        const QString flat = squashed(text);
        QStringList expected{booked.invoiceNumber, QStringLiteral("Cattle Feed Pellets 50 kg"),
                             QStringLiteral("Mineral Mixture 1 kg"), QStringLiteral("GRAND TOTAL"),
                             QStringLiteral("Rs. 3325.00")};
        if (credit)
            expected << QStringLiteral("Murugesan Dairy Farm") << QStringLiteral("CREDIT");
        else
            expected << QStringLiteral("Walk-in Customer") << QStringLiteral("UPI") << QStringLiteral("Rs. 1325.00")
                     << QStringLiteral("CASH") << QStringLiteral("Rs. 2000.00");
        for (const QString& wanted : expected)
            QVERIFY2(flat.contains(squashed(wanted)), qPrintable(wanted + QStringLiteral(" missing from:\n") + text));
        // Each product's row carries its HSN code, quantity and rate in that order.
        const auto row = [&](const char* hsn, const char* quantity, const char* rate) {
            // Matches against the unsquashed text, since the pattern needs whitespace between the
            // columns. The callers escape the dot in the rate so that it matches a literal point.
            const QRegularExpression pattern(QStringLiteral("%1\\s+%2\\s+%3").arg(hsn, quantity, rate));
            return pattern.match(text).hasMatch();
        };
        QVERIFY2(row("23099010", "2", "1580\\.00"), qPrintable(text));
        QVERIFY2(row("23099090", "1", "165\\.00"), qPrintable(text));
        probe.render(1, QStringLiteral("sale_road_pdf_%1").arg(credit ? "credit" : "split"));

        // The history lists it first, and finds it by its number.
        InvoiceHistoryApi history(shop.app().apiClient());
        const std::vector<InvoiceSummary> latest = runTask(history.list(QString()));
        QVERIFY(!latest.empty());
        QCOMPARE(latest.front().invoiceNumber, booked.invoiceNumber);
        QCOMPARE(latest.front().grandTotal.toFixed(2), grandTotal);
        const std::vector<InvoiceSummary> found = runTask(history.list(booked.invoiceNumber));
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found.front().id, booked.id);
        // A customer name is present for the credit sale and absent for the walk-in.
        QCOMPARE(found.front().customerName.has_value(), credit);

        // Back at the counter the checkout, which waited on the detail route, has ended.
        shop.window.navigator().pop();
        // The cast gives both sides the same type, as the comparison macro requires.
        QTRY_COMPARE(shop.window.current(), static_cast<QWidget*>(shop.screen.data()));
        QVERIFY(shop.cartPanel()->findChild<QWidget*>(QStringLiteral("cart_empty"))->isVisible());
    }

    // The network goes between the quote and the post: the sale is queued, and once the server
    // is back one sync books it, priced by the server, under the queued id; a second sync books
    // nothing more.
    void saleQueuedOfflineIsBookedOnceBySync()
    {
        Shop shop(/*relayed=*/true);
        QVERIFY(shop.signIn());
        shop.openCounter();
        CartPanel* panel = shop.cartPanel();
        shop.search(QStringLiteral("cattle"), {QStringLiteral("Cattle Feed Pellets 50 kg")});
        QWidget* card = shop.find(QStringLiteral("product_card_") + cattleFeed);
        tap(card);
        tap(card);
        // Tapping the same card twice raises the quantity of one line and does not add a second.
        QCOMPARE(shop.cart().lines().at(0)->quantity, Decimal(2));
        QTRY_VERIFY(panel->quotePricesCart() && !panel->quoting());
        QCOMPARE(panel->quote()->grandTotal.toFixed(2), QStringLiteral("3160.00"));
        shop.pickShopLocation();

        // The quote is already in, so it is the posting of the sale that meets the dead
        // connection.
        shop.relay->cut();
        // Two answers are queued in the order the dialogs appear: the confirmation sheet, then the
        // offline notice.
        DialogAnswerer::clickNext(QStringLiteral("Confirm Sale"));
        QString queuedText;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("offline_sale_dialog"));
            queuedText = labelText(&dialog, "offline_sale_message");
            QVERIFY(clickButton(dialog, QStringLiteral("OK")));
        });
        tap(panel->findChild<QWidget*>(QStringLiteral("checkout_button")));
        QTRY_VERIFY(!queuedText.isEmpty());
        QVERIFY(queuedText.contains(QStringLiteral("Estimated total: ₹3,160.00")));
        QVERIFY(shop.cart().isEmpty());
        QVERIFY(panel->offline());
        QTRY_VERIFY(!panel->submitting());
        QTRY_COMPARE(shop.screen->pendingCount(), 1);
        QVERIFY(shop.books().invoices.empty());
        const std::vector<Json> queued = shop.outbox();
        QCOMPARE(queued.size(), std::size_t(1));
        // Kept from before the sync, to show later that the server booked this very sale.
        const QString transactionId = fromStd(queued.front().at("client_transaction_id").get<std::string>());
        shop.window.saveScreenshot(QStringLiteral("sale_road_queued_offline"));

        QVERIFY(shop.relay->restore());
        // The parentheses around SyncResult keep the macro from splitting its arguments at the
        // commas inside the braces.
        QCOMPARE(runTask(shop.app().syncService().syncPendingInvoices()), (SyncResult{1, 0, 0}));
        QCOMPARE(shop.books().invoices.size(), std::size_t(1));
        const DemoInvoice booked = shop.books().invoices.front();
        QCOMPARE(booked.clientTransactionId, transactionId);
        QCOMPARE(booked.grandTotal, QStringLiteral("3160.00"));
        QCOMPARE(booked.locationId, QStringLiteral("loc-shop"));
        QCOMPARE(booked.tenders.size(), std::size_t(1));
        // The test chose no payment method, so the whole amount goes through as a single cash
        // tender.
        QCOMPARE(booked.tenders.front().method + QLatin1Char(' ') + booked.tenders.front().amount,
                 QStringLiteral("CASH 3160.00"));
        QCOMPARE(onHandQty(shop.books(), cattleFeed), QStringLiteral("118"));
        // The entry stays in the outbox after the sync with a new status, and the pending count no
        // longer includes it.
        QCOMPARE(fromStd(shop.outbox().front().at("status").get<std::string>()), QStringLiteral("SYNCED"));
        QTRY_COMPARE(shop.screen->pendingCount(), 0);

        QCOMPARE(runTask(shop.app().syncService().syncPendingInvoices()), (SyncResult{0, 0, 0}));
        QCOMPARE(shop.books().invoices.size(), std::size_t(1));
    }
};

// Supplies a main that creates the QApplication used by initTestCase. The moc file is included
// after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(SaleRoadTest)
#include "test_sale_road.moc"
