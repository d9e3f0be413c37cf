/*
 * Takes the return screen from invoice look-up through typed quantities to the posted return,
 * checking the requests sent, the messages shown and what is kept after a failure. For each test
 * init() starts a fake server, the test registers replies, and open() or openWithInvoice() builds
 * services, window and screen on top of it. Look-ups and posts are run to their end with
 * runTask(), or started by a click or key and held at the server when the busy state matters.
 * Dialog answers are queued before the post that brings up the dialog. The tests on repeat keys
 * keep the services while screens come and go, because an unfinished return has to outlive its
 * screen.
 */
#include "core/json/json.h"
#include "core/json/read_error.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/returns/return_action_button.h"
#include "features/returns/return_screen.h"
#include "quiet_wait.h"
#include "run_task.h"
#include "test_app.h"
#include "widget_keys.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace trovel::test {

namespace {

const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");
const QString returnsPath = QStringLiteral("/api/v1/pos/returns");
const QString locationsPath = QStringLiteral("/api/v1/locations");

// The id names both the line and its widgets, and the product id is derived from it. Price and
// line total are the same for every line. Callers keep sold minus returned equal to eligible, as
// in 5.5 - 0.5 = 5.
Json line(const char* id, const char* name, const char* sku, const char* sold, const char* returned,
          const char* eligible)
{
    return {{"id", id},         {"product_id", "p-" + std::string(id)}, {"product_name", name},
            {"sku", sku},       {"quantity", sold},                     {"unit_price", "100.00"},
            {"line_total", "200.00"}, {"already_returned", returned},   {"remaining_eligible", eligible}};
}

// Cattle Feed may still give back 2, Layer Mash 5; Mineral Mix has all come back.
Json invoiceReply()
{
    // The id differs from the invoice number, so a post that sent the number in its place would be
    // noticed.
    return {{"id", "inv/7"},
            {"invoice_number", "SMF/2025-26/00007"},
            {"status", "PARTIALLY_RETURNED"},
            {"grand_total", "3487"},
            {"lines",
             {line("l-cattle", "Cattle Feed", "CF-50", "3", "1", "2"),
              line("l-mineral", "Mineral Mix", "MM-1", "4", "4", "0"),
              line("l-layer", "Layer Mash", "PL-50", "5.5", "0.5", "5")}}};
}

// The only line has "0.000" left, so a zero written with decimals must count as nothing eligible.
Json allReturnedReply()
{
    return {{"id", "inv-8"},
            {"invoice_number", "SMF/2025-26/00008"},
            {"status", "RETURNED"},
            {"grand_total", "150.00"},
            {"lines", {line("l-1", "Salt Lick", "SL-2", "1", "1", "0.000")}}};
}

// The order matters: tests choose a location by its index in the dropdown, where 0 is loc-godown
// and 1 is loc-q.
Json locationsReply()
{
    return {{"locations", {{{"id", "loc-godown"}, {"name", "Godown"}}, {{"id", "loc-q"}, {"name", "Quarantine Bay"}}}}};
}

Json resultReply()
{
    return {{"return_id", "ret-1"}, {"return_number", "SR/2025-26/00001"}, {"total_refund", "2370"}};
}

}  // namespace

class ReturnScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // Outlives the single screen. Tests that leave and reopen the screen pass the same services to
    // the new one, which is how a kept return can be found again.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<TestWindow> m_window;

    // Builds new services and a new window for the test's server. Replies for whatever the screen
    // will ask have to be registered by the time a look-up starts, not before this call.
    ReturnScreen* open()
    {
        m_services = std::make_unique<TestServices>(m_server->baseUrl());
        m_services->holdSession(QStringLiteral("shop-access"));
        m_window = std::make_unique<TestWindow>(QSize(1100, 900));
        // A plain page goes underneath, so that popping the return screen leaves something to go
        // back to.
        m_window->navigator().pushAndRemoveAll(new QWidget);
        auto* screen = new ReturnScreen(**m_services);
        (void)m_window->navigator().push(screen);
        // Lets pending events run first, since the tests check isVisible(), which needs the window
        // really to be shown.
        QCoreApplication::processEvents();
        return screen;
    }

    // Opens the screen and looks up the usual invoice.
    ReturnScreen* openWithInvoice(const Json& invoice = invoiceReply())
    {
        // The server matches on method and path alone, so whichever invoice is passed answers the
        // fixed number typed below. A reply registered with once() is still served before these.
        m_server->on("GET", invoicesPath, FakeReply::ok(invoice));
        m_server->on("GET", locationsPath, FakeReply::ok(locationsReply()));
        ReturnScreen* screen = open();
        numberField(screen)->setText("SMF/2025-26/00007");
        runTask(screen->lookUp());
        // Forgets the look-up's own requests, so that later counts cover only what the test itself
        // causes.
        m_server->clearRequests();
        return screen;
    }

    static QLineEdit* numberField(QWidget* s) { return child<QLineEdit>(s, "return_invoice_number_field"); }
    // Widgets belonging to a line carry its id at the end of their name, which is how one card's
    // field is told from another's.
    static QLineEdit* qtyField(QWidget* s, const QString& id) { return child<QLineEdit>(s, "return_qty_field_" + id); }
    static QComboBox* condition(QWidget* s, const QString& id)
    {
        return child<QComboBox>(s, "return_condition_dropdown_" + id);
    }
    static QComboBox* location(QWidget* s, const QString& id)
    {
        return child<QComboBox>(s, "return_restock_location_dropdown_" + id);
    }
    static ReturnActionButton* postButton(QWidget* s) { return child<ReturnActionButton>(s, "return_post_button"); }
    static ReturnActionButton* lookupButton(QWidget* s)
    {
        return child<ReturnActionButton>(s, "return_lookup_button");
    }
    // The message on view: a failed look-up's, or a check's or a post's.
    static QString errorShown(QWidget* s)
    {
        // The look-up's box is tried first, then the one for checks and posts. Each box holds a
        // label named after it with "_text" added, and an empty result means that neither box is
        // on view.
        for (const QString& key : {QStringLiteral("return_error_box"), QStringLiteral("return_post_error")}) {
            QWidget* box = child(s, key);
            if (box->isVisible())
                return box->findChild<QLabel*>(key + "_text")->text();
        }
        return QString();
    }
    // Reads the line ids back from the names of the cards in the widget tree. An empty list
    // therefore means that the cards are gone, not merely hidden.
    static QStringList cardIds(QWidget* s)
    {
        QStringList ids;
        for (QWidget* w : s->findChildren<QWidget*>()) {
            if (w->objectName().startsWith("return_line_card_") && w->parentWidget())
                ids << w->objectName().mid(int(qstrlen("return_line_card_")));
        }
        return ids;
    }
    // Sends real key presses, so handlers that react to editing run as they would for a user;
    // setText() does not emit textEdited. The field is cleared first because the keys would
    // otherwise add to its text.
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    // The lines of the one posted return.
    Json postedLines() const { return m_server->requestsTo("POST", returnsPath).first().json().at("lines"); }

private Q_SLOTS:
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    // Runs before every test and every data row, so replies and recorded requests never carry
    // over.
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        trovel::test::clearDialogAnswers();
        // The window goes first because its screen uses the services, and the services go before
        // the server they talk to.
        m_window.reset();
        m_services.reset();
        m_server.reset();
        // Objects released with deleteLater() would otherwise wait for a later event loop and be
        // destroyed in the middle of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // --- look-up ---

    void lookupShowsTheEligibleLines()
    {
        m_server->on("GET", invoicesPath, FakeReply::ok(invoiceReply()));
        m_server->on("GET", locationsPath, FakeReply::ok(locationsReply()));
        ReturnScreen* screen = open();
        QVERIFY(!child(screen, "return_invoice_section")->isVisible());

        // The spaces around the number must be dropped, and its slashes must reach the server
        // percent-encoded as %2F.
        QTest::keyClicks(numberField(screen), "  SMF/2025-26/00007 ");
        QTest::keyClick(numberField(screen), Qt::Key_Return);
        QTRY_VERIFY(screen->invoice().has_value());

        const QList<RecordedRequest> lookups = m_server->requestsTo("GET", invoicesPath);
        QCOMPARE(lookups.size(), 1);
        QCOMPARE(lookups.first().query, "number=SMF%2F2025-26%2F00007");
        QCOMPARE(m_server->countOf("GET", locationsPath), 1);
        QCOMPARE(child<QLabel>(screen, "return_invoice_title")->text(), "Invoice SMF/2025-26/00007");
        QCOMPARE(child<QLabel>(screen, "return_invoice_summary")->text(), "₹3,487.00");
        // The invoice has three lines, but Mineral Mix has nothing left to give back: the first
        // count includes it, while the eligible count and the cards do not.
        QCOMPARE(child<QLabel>(screen, "return_invoice_line_count")->text(),
                 "3 original item(s) · Select lines to return below");
        QCOMPARE(child<QLabel>(screen, "return_eligible_count")->text(), "2 eligible");
        QCOMPARE(cardIds(screen), (QStringList{"l-cattle", "l-layer"}));
        QVERIFY(!child(screen, "return_nothing_eligible")->isVisible());

        QWidget* card = child(screen, "return_line_card_l-layer");
        QCOMPARE(child<QLabel>(card, "return_line_detail")->text(),
                 "PL-50 · Sold 5.500 · Already returned 0.500 · Eligible 5.000");
        QCOMPARE(qtyField(screen, "l-layer")->placeholderText(), "Max: 5.000");
        QCOMPARE(condition(screen, "l-layer")->count(), 5);
        QCOMPARE(condition(screen, "l-layer")->currentText(), "SELLABLE");
        QComboBox* locations = location(screen, "l-layer");
        QCOMPARE(locations->count(), 2);
        QCOMPARE(locations->itemText(1), "Quarantine Bay");
        QCOMPARE(locations->itemData(1).toString(), "loc-q");
        // No location is preselected, so the user has to choose one. The dropdown stays hidden
        // while the condition is SELLABLE.
        QCOMPARE(locations->currentIndex(), -1);
        QVERIFY(!locations->isVisible());
        QVERIFY(!postButton(screen)->isEnabled());

        type(qtyField(screen, "l-layer"), "2");
        condition(screen, "l-layer")->setCurrentText("DAMAGED");
        QVERIFY(locations->isVisible());
        // A quantity alone enables the button. The missing location is only reported when the
        // return is posted.
        QVERIFY(postButton(screen)->isEnabled());
        m_window->saveScreenshot("return_screen_loaded");
    }

    // Both the button and Enter are tried. countAfterDelays() gives a late request time to arrive,
    // since a count taken at once could be zero too early.
    void blankNumberDoesNothing()
    {
        ReturnScreen* screen = open();
        QTest::keyClicks(numberField(screen), "   ");
        QTest::mouseClick(lookupButton(screen), Qt::LeftButton);
        QTest::keyClick(numberField(screen), Qt::Key_Return);
        QCOMPARE(countAfterDelays(*m_server), 0);
        QVERIFY(!screen->isLookingUp());
    }

    void fullyReturnedInvoiceOffersNothing()
    {
        ReturnScreen* screen = openWithInvoice(allReturnedReply());
        QVERIFY(cardIds(screen).isEmpty());
        QVERIFY(child(screen, "return_nothing_eligible")->isVisible());
        QCOMPARE(child<QLabel>(screen, "return_eligible_count")->text(), "0 eligible");
        QVERIFY(!postButton(screen)->isEnabled());
    }

    void lookupIsBusyUntilItsReplies()
    {
        m_server->on("GET", invoicesPath, FakeReply::ok(invoiceReply()));
        // It is the locations reply that is held, so the invoice has already been answered and the
        // screen must stay busy for the second request as well.
        FakeReply held = FakeReply::ok(locationsReply());
        held.hold = true;
        m_server->once("GET", locationsPath, held);
        ReturnScreen* screen = open();
        numberField(screen)->setText("SMF/2025-26/00007");
        QTest::mouseClick(lookupButton(screen), Qt::LeftButton);
        QTRY_COMPARE(m_server->heldCount(), 1);

        QVERIFY(screen->isLookingUp());
        QCOMPARE(lookupButton(screen)->text(), "Searching...");
        QVERIFY(!lookupButton(screen)->isEnabled());
        // Enter meanwhile starts no second look-up.
        QTest::keyClick(numberField(screen), Qt::Key_Return);
        m_server->releaseHeld();
        QTRY_VERIFY(!screen->isLookingUp());
        // Checked only after the look-up has ended: an Enter that had started another one would
        // show as a second invoice request.
        QCOMPARE(m_server->countOf("GET", invoicesPath), 1);
        QCOMPARE(lookupButton(screen)->text(), "Look Up");
        QVERIFY(lookupButton(screen)->isEnabled());
        QVERIFY(screen->invoice().has_value());
    }

    // A new number entered while a look-up runs is looked up at once; the earlier reply, coming
    // later, is dropped.
    void aNewNumberDuringALookUpShowsOnlyItsInvoice()
    {
        FakeReply held = FakeReply::ok(invoiceReply());
        held.hold = true;
        // The held reply answers the first request, for 00007. The standing reply below answers
        // the second, for 00008.
        m_server->once("GET", invoicesPath, held);
        m_server->on("GET", invoicesPath, FakeReply::ok(allReturnedReply()));
        m_server->on("GET", locationsPath, FakeReply::ok(locationsReply()));
        ReturnScreen* screen = open();
        numberField(screen)->setText("SMF/2025-26/00007");
        // The task is kept and not awaited, because it cannot end while its reply is held. It
        // starts running at once, so the request goes out without further help.
        QCoro::Task<> first = screen->lookUp();
        QTRY_COMPARE(m_server->heldCount(), 1);

        type(numberField(screen), "SMF/2025-26/00008");
        QTest::keyClick(numberField(screen), Qt::Key_Return);
        QTRY_VERIFY(screen->invoice());
        QCOMPARE(m_server->requestsTo("GET", invoicesPath).last().query, "number=SMF%2F2025-26%2F00008");
        QCOMPARE(screen->invoice()->invoiceNumber, "SMF/2025-26/00008");

        // Only now does the older reply arrive. The first look-up is run to its end before the
        // checks, so that it has had its chance to overwrite the newer invoice.
        m_server->releaseHeld();
        runTask(std::move(first));
        QCOMPARE(screen->invoice()->invoiceNumber, "SMF/2025-26/00008");
        QCOMPARE(child<QLabel>(screen, "return_invoice_title")->text(), "Invoice SMF/2025-26/00008");
        QVERIFY(cardIds(screen).isEmpty());
        QVERIFY(!screen->isLookingUp());
        QCOMPARE(errorShown(screen), QString());
    }

    void lookupFailuresShowTheMessage_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("invoice") << invoicesPath;
        QTest::newRow("locations") << locationsPath;
    }

    // Either request may fail, and both must leave the same state: an invoice whose locations
    // could not be read is not shown on its own. The first, successful look-up provides an invoice
    // and a typed quantity that have to disappear.
    void lookupFailuresShowTheMessage()
    {
        QFETCH(QString, failing);
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "1");
        m_server->on("GET", failing, FakeReply::error(404, "NOT_FOUND", "No invoice numbered X"));

        numberField(screen)->setText("X");
        runTask(screen->lookUp());

        QCOMPARE(errorShown(screen), "No invoice numbered X");
        QVERIFY(!screen->isLookingUp());
        QVERIFY(!screen->invoice());
        QVERIFY(!child(screen, "return_invoice_section")->isVisible());
        QVERIFY(cardIds(screen).isEmpty());

        // The next look-up that works clears the error and starts the lines afresh.
        m_server->on("GET", failing, FakeReply::ok(failing == invoicesPath ? invoiceReply() : locationsReply()));
        runTask(screen->lookUp());
        QCOMPARE(errorShown(screen), QString());
        QCOMPARE(qtyField(screen, "l-cattle")->text(), QString());
    }

    // A look-up whose reply cannot be read, or that meets a 503, ends as an error with Retry.
    void failedLookupOffersRetry_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("unreadable") << true;
        QTest::newRow("503") << false;
    }
    void failedLookupOffersRetry()
    {
        QFETCH(bool, unreadable);
        // Without its status the invoice cannot be read even though the server answered with
        // success, so this row ends in the same state as the 503.
        Json broken = invoiceReply();
        broken.erase("status");
        m_server->once("GET", invoicesPath,
                       unreadable ? FakeReply::ok(broken) : FakeReply::error(503, "UNAVAILABLE", "Try again shortly"));
        m_server->on("GET", invoicesPath, FakeReply::ok(invoiceReply()));
        m_server->on("GET", locationsPath, FakeReply::ok(locationsReply()));
        ReturnScreen* screen = open();
        numberField(screen)->setText("SMF/2025-26/00007");
        runTask(screen->lookUp());
        QVERIFY(!screen->isLookingUp());
        QVERIFY(lookupButton(screen)->isEnabled());
        QVERIFY(!screen->invoice());
        QVERIFY(!errorShown(screen).isEmpty());
        auto* retry = child(screen, "return_error_box")->findChild<QPushButton*>("return_error_box_retry");
        QVERIFY(retry->isVisible());
        // Retry works from what the screen already has, with nothing typed again. The failing
        // reply was used up by the first request, so this one meets the standing reply.
        retry->click();
        QTRY_VERIFY(screen->invoice());
        QCOMPARE(errorShown(screen), QString());
    }

    void closingDuringTheLookupDropsItsReply()
    {
        FakeReply held = FakeReply::ok(invoiceReply());
        held.hold = true;
        m_server->on("GET", invoicesPath, held);
        m_server->on("GET", locationsPath, FakeReply::ok(locationsReply()));
        ReturnScreen* screen = open();
        numberField(screen)->setText("SMF/2025-26/00007");
        QTest::mouseClick(lookupButton(screen), Qt::LeftButton);
        QTRY_COMPARE(m_server->heldCount(), 1);
        m_window->navigator().pop();
        m_server->releaseHeld();
        // Locations are asked for only after the invoice reply, so a count of zero shows that the
        // look-up went no further once the screen was left.
        QCOMPARE(countAfterDelays(*m_server, "GET", locationsPath), 0);
    }

    // --- quantities ---

    void quantityRules_data()
    {
        QTest::addColumn<QString>("cattle");  // may return 2
        QTest::addColumn<QString>("layer");   // may return 5
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("error");   // empty: the return is posted
        QTest::addColumn<QString>("sent");    // the quantities sent, line by line
        // Begins with the colon because each row puts the product's name in front.
        const QString notANumber = QStringLiteral(": enter the quantity as a number, such as 2 or 2.5");
        QTest::newRow("over eligible") << "2.5" << "" << true << "Cattle Feed: cannot return more than 2.000" << "";
        QTest::newRow("exactly eligible") << "2" << "" << true << "" << "l-cattle=2";
        QTest::newRow("trimmed, plain form") << " 1.50 " << "5.000" << true << "" << "l-cattle=1.5 l-layer=5";
        // A line with zero is left out of the request altogether, not sent with a quantity of 0.
        QTest::newRow("zero and blank left out") << "0" << "1" << true << "" << "l-layer=1";
        QTest::newRow("only zero") << "0" << "" << false << "" << "";
        QTest::newRow("only negative") << "-1" << "" << false << "" << "";
        QTest::newRow("only letters") << "abc" << "" << false << "" << "";
        QTest::newRow("comma beside a good line") << "1" << "1,5" << true << "Layer Mash" + notANumber << "";
        QTest::newRow("letters beside a good line") << "abc" << "2" << true << "Cattle Feed" + notANumber << "";
        QTest::newRow("negative beside a good line")
            << "1" << "-2" << true << "Layer Mash: the quantity to return cannot be negative" << "";
        // More digits than a 64-bit integer can hold. It has to be judged as too much, not wrap
        // round to a small number or be taken for something that is no number.
        QTest::newRow("absurdly large") << "1" << "1000000000000000000000" << true
                                        << "Layer Mash: cannot return more than 5.000" << "";
        // Both entries are too large, 3 of 2 and 9 of 5. Only the message for the first line is
        // shown.
        QTest::newRow("first problem line decides") << "3" << "9" << true
                                                    << "Cattle Feed: cannot return more than 2.000" << "";
    }

    void quantityRules()
    {
        QFETCH(QString, cattle);
        QFETCH(QString, layer);
        QFETCH(bool, allowed);
        QFETCH(QString, error);
        QFETCH(QString, sent);
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), cattle);
        type(qtyField(screen, "l-layer"), layer);
        QCOMPARE(postButton(screen)->isEnabled(), allowed);
        // With the button disabled there is nothing to post, so these rows end here and their
        // error and sent columns go unused.
        if (!allowed)
            return;

        // Queued for every row, although a row that ends in an error opens no dialog. Those rows
        // clear the unused answer themselves before they return.
        DialogAnswerer::clickNext("OK");
        runTask(screen->post());

        QCOMPARE(errorShown(screen), error);
        if (!error.isEmpty()) {
            QCOMPARE(countAfterDelays(*m_server, "POST", returnsPath), 0);
            QVERIFY(screen->invoice().has_value());
            DialogAnswerer::clear();
            return;
        }
        // Turns the posted lines into text such as "l-cattle=1.5 l-layer=5", so quantities, their
        // plain form and their order are checked in one comparison.
        QStringList quantities;
        for (const Json& posted : postedLines())
            quantities << fromStd(posted.at("original_line_id").get<std::string>()) + "=" +
                              fromStd(posted.at("quantity").get<std::string>());
        QCOMPARE(quantities.join(' '), sent);
    }

    void badEntriesAreMarkedAsTheyAreTyped()
    {
        ReturnScreen* screen = openWithInvoice();
        QLabel* message = child<QLabel>(screen, "return_qty_error_l-cattle");
        // The entry is judged while it is typed, with no post needed. The message is the one
        // post() gives, without the product's name, since it stands at the line itself.
        type(qtyField(screen, "l-cattle"), "1,5");
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), "Enter the quantity as a number, such as 2 or 2.5");
        QCOMPARE(qtyField(screen, "l-cattle")->property("error").toBool(), true);
        type(qtyField(screen, "l-cattle"), "3");
        QCOMPARE(message->text(), "Cannot return more than 2.000");
        // A valid entry takes away both the message and the error property, so no trace of the
        // earlier mistakes stays on the field.
        type(qtyField(screen, "l-cattle"), "1.5");
        QVERIFY(!message->isVisible());
        QCOMPARE(qtyField(screen, "l-cattle")->property("error").toBool(), false);
    }

    // --- condition and location ---

    void conditionAndLocation_data()
    {
        QTest::addColumn<QString>("conditionCode");
        QTest::addColumn<int>("locationIndex");  // -1: none chosen
        QTest::addColumn<bool>("backToSellable");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("sentLocation");  // empty: no restock_location_id
        QTest::newRow("damaged without location")
            << "DAMAGED" << -1 << false << "Layer Mash: pick a quarantine location for a non-sellable return" << "";
        QTest::newRow("expired with location") << "EXPIRED" << 1 << false << "" << "loc-q";
        // A location is picked while the condition is DAMAGED, then the condition goes back to
        // SELLABLE. The choice left in the hidden dropdown must not be sent.
        QTest::newRow("back to sellable") << "DAMAGED" << 0 << true << "" << "";
        QTest::newRow("sellable needs none") << "SELLABLE" << -1 << false << "" << "";
    }

    void conditionAndLocation()
    {
        QFETCH(QString, conditionCode);
        QFETCH(int, locationIndex);
        QFETCH(bool, backToSellable);
        QFETCH(QString, error);
        QFETCH(QString, sentLocation);
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-layer"), "2");
        condition(screen, "l-layer")->setCurrentText(conditionCode);
        // The location dropdown follows the condition at once: it is on view for any condition but
        // SELLABLE.
        QCOMPARE(location(screen, "l-layer")->isVisible(), conditionCode != "SELLABLE");
        location(screen, "l-layer")->setCurrentIndex(locationIndex);
        if (backToSellable) {
            condition(screen, "l-layer")->setCurrentText("SELLABLE");
            QVERIFY(!location(screen, "l-layer")->isVisible());
        }

        DialogAnswerer::clickNext("OK");
        runTask(screen->post());

        QCOMPARE(errorShown(screen), error);
        if (!error.isEmpty()) {
            QCOMPARE(countAfterDelays(*m_server, "POST", returnsPath), 0);
            DialogAnswerer::clear();
            return;
        }
        const Json sent = postedLines().at(0);
        QCOMPARE(fromStd(sent.at("condition_status").get<std::string>()),
                 backToSellable ? QString("SELLABLE") : conditionCode);
        // A missing field reads as an empty string here, so one comparison covers both a location
        // that was sent and one that was left out.
        QCOMPARE(sent.contains("restock_location_id") ? fromStd(sent.at("restock_location_id").get<std::string>())
                                                      : QString(),
                 sentLocation);
    }

    void clearedChoicesCountAsSellableAndCash()
    {
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "1");
        // An index of -1 leaves a combo box with no current text. The request must then carry
        // SELLABLE and CASH, not empty codes.
        condition(screen, "l-cattle")->setCurrentIndex(-1);
        child<QComboBox>(screen, "return_refund_method_dropdown")->setCurrentIndex(-1);
        DialogAnswerer::clickNext("OK");
        runTask(screen->post());
        const Json body = m_server->requestsTo("POST", returnsPath).first().json();
        QCOMPARE(fromStd(body.at("refund_method").get<std::string>()), "CASH");
        QCOMPARE(fromStd(body.at("lines").at(0).at("condition_status").get<std::string>()), "SELLABLE");
    }

    // --- posting ---

    void postShowsTheResultAndStartsAfresh_data()
    {
        // Reasons are trimmed, and one that is blank after that is left out of the request. The
        // method column is an index in the dropdown, where 0 is CASH, 1 is UPI and 2 is
        // CREDIT_NOTE.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("sentReason");  // empty: not sent
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("methodCode");
        QTest::newRow("trimmed reason, UPI") << "  Wet bag " << "Wet bag" << 1 << "UPI";
        QTest::newRow("blank reason, credit note") << "   " << "" << 2 << "CREDIT_NOTE";
    }

    void postShowsTheResultAndStartsAfresh()
    {
        QFETCH(QString, reason);
        QFETCH(QString, sentReason);
        QFETCH(int, method);
        QFETCH(QString, methodCode);
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "2");
        // This line gets a condition but neither quantity nor location. It must be left out of the
        // request and not raise the message about a missing location.
        condition(screen, "l-layer")->setCurrentText("DAMAGED");
        type(child<QLineEdit>(screen, "return_reason_field"), reason);
        auto* methods = child<QComboBox>(screen, "return_refund_method_dropdown");
        QCOMPARE(methods->itemText(0), "CASH");
        methods->setCurrentIndex(method);

        QString shown;
        // Starts as true so that the check after the post fails if the dialog never appears.
        bool postingWhileShown = true;
        // The captures are by reference, which holds because the dialog is answered inside
        // runTask() while these locals still exist. The callback notes whether the screen was
        // still posting, as the busy state must end before the result is shown.
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            shown = child<QLabel>(&dialog, "return_posted_message")->text();
            postingWhileShown = screen->isPosting();
            QTest::mouseClick(child(&dialog, "return_posted_ok_button"), Qt::LeftButton);
        });
        QVERIFY(postButton(screen)->isEnabled());
        runTask(screen->post());

        const RecordedRequest sent = m_server->requestsTo("POST", returnsPath).first();
        const Json body = sent.json();
        QCOMPARE(fromStd(body.at("original_invoice_id").get<std::string>()), "inv/7");
        QCOMPARE(body.contains("reason") ? fromStd(body.at("reason").get<std::string>()) : QString(), sentReason);
        QCOMPARE(fromStd(body.at("refund_method").get<std::string>()), methodCode);
        QCOMPARE(body.at("lines").size(), std::size_t(1));  // a condition alone returns nothing
        QCOMPARE(shown, "Return SR/2025-26/00001 was posted.\nRefund: ₹2,370.00 via " + methodCode);
        QVERIFY(!postingWhileShown);

        // After a booked return the screen is back at its start, with the number and reason
        // emptied and the method at CASH, so the same return cannot be posted again by one more
        // click.
        QVERIFY(!screen->invoice());
        QVERIFY(cardIds(screen).isEmpty());
        QCOMPARE(numberField(screen)->text(), QString());
        QCOMPARE(child<QLineEdit>(screen, "return_reason_field")->text(), QString());
        QCOMPARE(methods->currentText(), "CASH");
        QVERIFY(!child(screen, "return_invoice_section")->isVisible());
    }

    void postFailureKeepsWhatWasEntered()
    {
        FakeReply refused = FakeReply::error(422, "RETURN_QUANTITY_EXCEEDED", "Only 1.000 of Cattle Feed can come back");
        // Holding the refusal gives time to look at the busy state before the failure arrives.
        refused.hold = true;
        m_server->once("POST", returnsPath, refused);
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "2");
        type(child<QLineEdit>(screen, "return_reason_field"), "Torn");

        // Clicked instead of run with runTask(), which would not return while the reply is held.
        QTest::mouseClick(postButton(screen), Qt::LeftButton);
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(screen->isPosting());
        QCOMPARE(postButton(screen)->text(), "Posting Return...");
        QVERIFY(!postButton(screen)->isEnabled());
        // No other invoice can be looked up while a post is under way, as that would replace the
        // lines being posted.
        QVERIFY(!lookupButton(screen)->isEnabled());
        m_server->releaseHeld();
        QTRY_VERIFY(!screen->isPosting());

        QCOMPARE(errorShown(screen), "Only 1.000 of Cattle Feed can come back");
        QCOMPARE(postButton(screen)->text(), "Post Return");
        QVERIFY(postButton(screen)->isEnabled());
        // A refusal leaves the invoice, the quantity and the reason in place, so the user can
        // correct the entry and post again.
        QVERIFY(screen->invoice().has_value());
        QCOMPARE(qtyField(screen, "l-cattle")->text(), "2");
        QCOMPARE(child<QLineEdit>(screen, "return_reason_field")->text(), "Torn");
        m_window->saveScreenshot("return_screen_error");

        // A network failure ends the busy state in the same way.
        m_server->on("POST", returnsPath, FakeReply::closeConnection());
        runTask(screen->post());
        QVERIFY(!screen->isPosting());
        QVERIFY(!errorShown(screen).isEmpty());
    }

    // A repeat of the same return after a failure goes out under the same key; a changed return,
    // or the next one once a return is booked, under a new key.
    void repeatKeyFollowsTheReturn()
    {
        // Returns the keys of the posts since the last call and then forgets them, so at(0) is
        // always the first request of the latest post.
        const auto keysSent = [this] {
            QList<QByteArray> keys;
            for (const RecordedRequest& sent : m_server->requestsTo("POST", returnsPath))
                keys.append(sent.header("Idempotency-Key"));
            m_server->clearRequests();
            return keys;
        };
        m_server->on("POST", returnsPath, FakeReply::closeConnection());  // and so the resend too
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "2");

        runTask(screen->post());
        const QList<QByteArray> first = keysSent();
        // One post() makes two requests, because the network layer resends after a lost
        // connection. Both must carry one key, so that the server can tell them for the same
        // return.
        QCOMPARE(first.size(), 2);
        QVERIFY(QUuid::fromString(QString::fromLatin1(first.at(0))).version() == QUuid::Random);
        QCOMPARE(first.at(1), first.at(0));
        runTask(screen->post());
        QCOMPARE(keysSent().at(0), first.at(0));

        // Going from 2 to 1 makes it a different return, so the earlier key must not be used for
        // it.
        type(qtyField(screen, "l-cattle"), "1");
        runTask(screen->post());
        const QByteArray changed = keysSent().at(0);
        QVERIFY(changed != first.at(0));

        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        runTask(screen->post());
        // The attempt that succeeds still uses the key of the failed one before it, since its
        // contents are unchanged. Only a booked return retires the key.
        QCOMPARE(keysSent().at(0), changed);

        // The same return typed again is a second return.
        numberField(screen)->setText("SMF/2025-26/00007");
        runTask(screen->lookUp());
        m_server->clearRequests();
        type(qtyField(screen, "l-cattle"), "1");
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        runTask(screen->post());
        const QByteArray next = keysSent().at(0);
        // The contents equal those of the booked return, so the key cannot be derived from the
        // contents alone.
        QVERIFY(next != changed && next != first.at(0));
    }

    // Leaving the screen after a lost reply and looking the invoice up again finds the return:
    // refilled, it goes out under the same key; left unposted once refilled, it is given up.
    void aLostReturnIsRefilledUnderItsKeyAfterTheScreenIsLeft()
    {
        m_server->on("POST", returnsPath, FakeReply::closeConnection());
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "2");
        type(child<QLineEdit>(screen, "return_reason_field"), "Torn");
        runTask(screen->post());
        const QByteArray key = m_server->requestsTo("POST", returnsPath).first().header("Idempotency-Key");
        // Popping does not destroy the screen at once. The QPointer turns null when it is gone,
        // and waiting for that ensures the old screen takes no part in what follows.
        const auto leave = [this](ReturnScreen* left) {
            QPointer<ReturnScreen> old(left);
            m_window->navigator().pop();
            QTRY_VERIFY(!old);
        };
        // Opened again in the same session.
        const auto reopen = [this] {
            auto* again = new ReturnScreen(**m_services);
            (void)m_window->navigator().push(again);
            numberField(again)->setText("SMF/2025-26/00007");
            runTask(again->lookUp());
            m_server->clearRequests();
            return again;
        };
        leave(screen);

        screen = reopen();
        // The new screen has typed only the invoice number, so the quantity and reason must come
        // from what was kept outside the old one.
        QCOMPARE(qtyField(screen, "l-cattle")->text(), "2");
        QCOMPARE(child<QLineEdit>(screen, "return_reason_field")->text(), "Torn");
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        runTask(screen->post());
        QCOMPARE(m_server->requestsTo("POST", returnsPath).first().header("Idempotency-Key"), key);

        // The first return is booked by now. A second one, of quantity 1, is made to fail so that
        // there is again something kept to refill.
        m_server->on("POST", returnsPath, FakeReply::closeConnection());
        screen->findChild<QLineEdit*>("return_invoice_number_field")->setText("SMF/2025-26/00007");
        runTask(screen->lookUp());
        type(qtyField(screen, "l-cattle"), "1");
        runTask(screen->post());
        leave(screen);
        // The first reopening uses up the kept return: it is refilled, then left without a post.
        // The reopening after it must find an empty field.
        leave(reopen());  // refilled, and left unposted
        QCOMPARE(qtyField(reopen(), "l-cattle")->text(), "");
    }

    // A return still in flight when its screen is left stays kept: the screen opened again shows
    // it posting, a second look-up of the invoice does not give it up, and once its post fails
    // the retry goes under its key.
    void aReturnInFlightIsKeptThroughAnotherLookUp()
    {
        FakeReply lost = FakeReply::closeConnection();
        // Held first and closed on release, so the post stays open while its screen is left and
        // then ends as a lost reply.
        lost.hold = true;
        m_server->once("POST", returnsPath, lost);
        m_server->on("POST", returnsPath, FakeReply::closeConnection());  // the network layer's resend
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "2");
        postButton(screen)->click();
        QTRY_COMPARE(m_server->heldCount(), 1);
        // Read while the request is still unanswered, because the recorded requests are cleared
        // before the retry.
        const QByteArray key = m_server->requestsTo("POST", returnsPath).first().header("Idempotency-Key");
        QPointer<ReturnScreen> left(screen);
        m_window->navigator().pop();
        QTRY_VERIFY(!left);

        screen = new ReturnScreen(**m_services);
        (void)m_window->navigator().push(screen);
        // Two rounds, because the second look-up replaces a form that was refilled and not posted.
        // That would normally give the return up, but must not while its post is running. The
        // button is busy although this screen did not start the post.
        for (int lookUp = 0; lookUp < 2; ++lookUp) {
            numberField(screen)->setText("SMF/2025-26/00007");
            runTask(screen->lookUp());
            QCOMPARE(qtyField(screen, "l-cattle")->text(), "2");
            QVERIFY(postButton(screen)->isBusy());
            QVERIFY(!postButton(screen)->isEnabled());
        }

        m_server->releaseHeld();
        // Both the held request and its resend have to fail before the button is free, and the new
        // screen must learn of that from a post begun by the old one.
        QTRY_VERIFY(!postButton(screen)->isBusy());
        QVERIFY(postButton(screen)->isEnabled());
        // Leaves only the retry on record, so that first() below is its request and not the
        // original one.
        m_server->clearRequests();
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        DialogAnswerer::answerNext([](QDialog& dialog) { dialog.accept(); });
        runTask(screen->post());
        QCOMPARE(m_server->requestsTo("POST", returnsPath).first().header("Idempotency-Key"), key);
    }

    // The 201 says that the return was booked, even though the reply lacks its id. The screen must
    // therefore count it as posted and empty itself, because keeping the form would invite a
    // second booking.
    void unreadableReplyAfterPostingLeavesNothingToPostTwice()
    {
        Json broken = resultReply();
        broken.erase("return_id");
        m_server->on("POST", returnsPath, FakeReply::json(201, broken));
        ReturnScreen* screen = openWithInvoice();
        type(qtyField(screen, "l-cattle"), "2");

        runTask(screen->post());

        // A message bar takes the place of the result dialog, since the details could not be read.
        // No dialog answer is queued for that reason.
        QCOMPARE(m_window->messages().current()->text, "Return posted");
        QVERIFY(!screen->isPosting());
        QVERIFY(!screen->invoice());
        QVERIFY(cardIds(screen).isEmpty());
        QVERIFY(!postButton(screen)->isEnabled());
        // An unreadable reply is not a lost one, so the post must not be sent again.
        QCOMPARE(m_server->countOf("POST", returnsPath), 1);
    }
};

}  // namespace trovel::test

QTEST_MAIN(trovel::test::ReturnScreenTest)
#include "test_return_screen.moc"
