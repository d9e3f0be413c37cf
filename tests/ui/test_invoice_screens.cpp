/*
 * Runs the invoice history, detail and PDF preview screens in a real window against a fake HTTP
 * server, and checks what they show, request, save, share and print. A test builds its own Shop,
 * registers the replies it needs, pushes a screen, waits for its loading flag to drop and then
 * looks up widgets by object name on the route now on top. Replies must be registered before the
 * screen or key press that asks for them, because loading starts from those. HeldActions swaps in
 * a save that pauses until the test releases it, so the states in the middle of a save can be
 * observed.
 */
#include "core/platform/printing_platform.h"
#include "core/platform/share_platform.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/completion.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/invoice_history_row.h"
#include "features/pos/invoice_history_screen.h"
#include "features/pos/invoice_pdf_preview_screen.h"
#include "quiet_wait.h"
#include "recording_platforms.h"
#include "run_task.h"
#include "test_app.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPromise>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace trovel;
using namespace trovel::test;

namespace {

// The path without its query: replies are registered under it, while historyTargets returns the
// full targets so the tests can compare limit, offset and q as well.
const QString historyPath = QStringLiteral("/api/v1/pos/invoices/history");

// A 1 by 1 PNG.
const char* const pngLogo =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYPgPAAEDAQAIicLsAAAAAElFTkSuQmCC";

// Customer and time are Json rather than strings so that a caller can pass nullptr and get a JSON
// null. The total stays text, as in "123456.5", which leaves grouping and decimals to the screen.
Json summary(const std::string& id, const std::string& number, Json customer, Json finalizedAt, const char* total)
{
    return {{"id", id},           {"invoice_number", number},     {"customer_name", customer},
            {"grand_total", total}, {"payment_status", "PAID"},   {"finalized_at", finalizedAt}};
}

Json history(std::initializer_list<Json> rows)
{
    // Starts as an explicit array so that no rows give "invoices": [] and not null; the
    // empty-state test calls history({}) for this.
    Json list = Json::array();
    for (const Json& row : rows)
        list.push_back(row);
    return {{"invoices", list}};
}

// The first row has all its values and the second has a null customer and time, so one reply
// covers both forms of the subtitle. The totals "123456.5" and "80" lack the two decimals that the
// screen adds.
const Json twoInvoices = history({summary("inv-1", "SMF/2025-26/00001", "Murugesan Dairy Farm", "2025-03-01T10:15:00Z",
                                          "123456.5"),
                                  summary("inv-2", "SMF/2025-26/00002", nullptr, nullptr, "80")});

// The values are chosen to reach both sides of the detail screen's choices: one line with HSN and
// two taxes, one with neither, and three tender methods. The sums agree where the tests read them:
// 4.29 + 4.28 = 8.57 tax, 3931.43 + 8.57 = 3940.00, and 2000 + 1000 + 940 = 3940. The empty
// address_line2 must leave no gap in the joined address.
Json fullInvoice()
{
    return {{"id", "inv-1"},
            {"invoice_number", "SMF/2025-26/00001"},
            {"customer_name", "Murugesan Dairy Farm"},
            {"subtotal", "3950.00"},
            {"discount_total", "0"},
            {"taxable_total", "3931.43"},
            {"tax_total", "8.57"},
            {"grand_total", "3940.00"},
            {"payment_status", "PARTIAL"},
            {"finalized_at", "2025-03-01T10:15:00Z"},
            {"lines",
             {{{"product_name", "Cattle Feed 50 kg"},
               {"sku", "CF-50"},
               {"hsn", "23099010"},
               {"uom_code", "BAG"},
               {"quantity", "2.500"},
               {"unit_price", "1580"},
               {"line_total", "3950.00"},
               {"tax_breakdown",
                {{{"tax_type", "CGST"}, {"rate", "2.5"}, {"amount", "4.29"}},
                 {{"tax_type", "SGST"}, {"rate", "2.5"}, {"amount", "4.28"}}}}},
              {{"product_name", "Mineral Mix"},
               {"sku", "MM-1"},
               {"hsn", nullptr},
               {"uom_code", "PACK"},
               {"quantity", "3.000"},
               {"unit_price", "165"},
               {"line_total", "495.00"}}}},
            {"tenders",
             {{{"method", "CASH"}, {"amount", "2000"}},
              {{"method", "UPI"}, {"amount", "1000"}},
              {{"method", "BANK"}, {"amount", "940"}}}},
            {"store",
             {{"legal_name", "Sri Murugan Feeds & Agencies"},
              {"trade_name", "Sri Murugan Feeds"},
              {"gstin", "33ABCPM1234C1Z5"},
              {"fssai_license_no", "12421008000123"},
              {"phone", "+91 424 2251234"},
              {"address_line1", "14, Perundurai Road"},
              {"address_line2", ""},
              {"city", "Erode"},
              {"state_code", "33"},
              {"postal_code", "638012"},
              {"logo_data_uri", pngLogo}}}};
}

// No customer, time, HSN, taxes, tenders or contacts; an empty trade name and a broken logo.
Json sparseInvoice()
{
    Json invoice = fullInvoice();
    // Absence comes in two forms here: the customer is present but null, while the time's key is
    // removed altogether. The screen has to read both.
    invoice["customer_name"] = nullptr;
    invoice.erase("finalized_at");
    // Keeps the second line alone, the one with a null HSN and no tax_breakdown key. The explicit
    // array keeps it a list of one element.
    invoice["lines"] = Json::array({invoice["lines"][1]});
    invoice["tenders"] = Json::array();
    // Replaces the whole store object, so the GSTIN, FSSAI number, postal code and second address
    // line are missing keys, while the trade name and phone are empty strings. The header then has
    // to use the legal name and leave out the other parts.
    invoice["store"] = {{"legal_name", "Sri Murugan Feeds & Agencies"},
                        {"trade_name", ""},
                        {"phone", ""},
                        {"address_line1", "14, Perundurai Road"},
                        {"city", "Erode"},
                        {"state_code", "33"},
                        {"logo_data_uri", "data:image/png;base64,@@not base64@@"}};
    return invoice;
}

// A signed-in shop over a fake server, with a first route under the screens.
struct Shop {
    // Member order matters: destruction runs in reverse, so the window goes first, then the
    // services its screens were built with, then the recorders the services point to, and the
    // server last.
    FakeApiServer server;
    RecordingShare share;
    RecordingPrinting printing;
    // Optional because the services need the server's base URL, which the constructor reads after
    // listen(). It is filled before any screen is made.
    std::optional<TestServices> services;
    TestWindow window;

    Shop()
    {
        server.listen();
        PlatformPlugins platform;
        // The services get pointers to this Shop's own recorders, so a share or print started by a
        // screen can be read back from shop.share and shop.printing.
        platform.share = &share;
        platform.printing = &printing;
        services.emplace(server.baseUrl(), platform);
        services->holdSession(QStringLiteral("access-1"));
        // With this plain widget at the bottom, back() from a tested screen has a route to return
        // to, which the test that closes the detail screen during a save relies on.
        window.navigator().push(new QWidget);
    }

    template <class T = QWidget>
    T* find(const QString& key) const
    {
        // Searches the descendants of the top route alone, so a widget of the same name on a
        // screen underneath is not picked up. The result is null when there is no route, no match
        // or a match of another type; hidden widgets are still found.
        QWidget* top = window.current();
        return top ? top->findChild<T*>(key) : nullptr;
    }
    QString text(const QString& key) const
    {
        const auto* label = find<QLabel>(key);
        // The marker keeps a missing label apart from one with empty text. A check against
        // QString() therefore also proves that the label exists.
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString textIn(const QString& holder, const char* key) const
    {
        // Looks inside one named holder because rows, lines and tenders repeat the same inner
        // names; a plain text() lookup could return the label of another row.
        QWidget* widget = find(holder);
        const auto* label = widget ? widget->findChild<QLabel*>(QString::fromLatin1(key)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    QStringList labelsIn(const QString& holder) const
    {
        // Collects non-empty label texts in the order findChildren visits them, so the expected
        // lists pin the order as well as the words. Visibility is not checked, and a missing
        // holder gives an empty list.
        QStringList texts;
        if (QWidget* widget = find(holder)) {
            for (const QLabel* label : widget->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts.append(label->text());
        }
        return texts;
    }
    QString bar()
    {
        const MessageBar* shown = window.messages().current();
        // No message gives a null string, which compares equal to an empty one; the test that
        // closes the screen during a save uses this to show that nothing was reported.
        return shown ? shown->text : QString();
    }
};

// Share and save through the real operations, with the save held until the test lets it go.
struct HeldActions {
    // Saves go to this temporary folder, which is removed with the struct, so a test must check
    // its file while HeldActions is alive.
    QTemporaryDir folder;
    // Both counters go up when an action starts, not when it ends, so they show how many presses
    // got through even while a save is held.
    int saves = 0;
    int shares = 0;
    // The value passed to complete() says whether to fail: false lets the save go on, true makes
    // it throw "Disk full". It is shared because the waiting coroutine keeps its own reference.
    std::shared_ptr<Completion<bool>> release = std::make_shared<Completion<bool>>();
    std::shared_ptr<int> savesWritten = std::make_shared<int>(0);  // each counted once its file is written

    InvoicePdfActions actions(SharePlatform& share)
    {
        InvoicePdfActions actions;
        // The lambdas hold a pointer to this struct and a reference to the share platform, so both
        // must still exist when the screen calls them. After a save has started it no longer needs
        // them, as heldSave takes all it uses by value.
        actions.share = [this, &share](InvoiceDetail invoice) {
            ++shares;
            return shareInvoicePdf(share, std::move(invoice));
        };
        actions.download = [this](InvoiceDetail invoice) {
            ++saves;
            return heldSave(release, savesWritten, std::move(invoice), folder.path());
        };
        return actions;
    }

    // Static and with by-value parameters on purpose: a coroutine copies those into its frame, so
    // a held save stays valid after the screen and its lambdas are destroyed. References or a
    // captured this could dangle across the co_await.
    static QCoro::Task<InvoiceDownloadResult> heldSave(std::shared_ptr<Completion<bool>> release,
                                                       std::shared_ptr<int> written, InvoiceDetail invoice,
                                                       QString folder)
    {
        // The save stops here until the test completes the release, which leaves the screen in its
        // saving state for as long as the test needs.
        const bool fail = co_await *release;
        if (fail)
            throw std::runtime_error("Disk full");
        InvoiceSaveFolders folders;
        // Points the real download at the test's folder, so the file is written by the real code
        // but not into the user's own downloads.
        folders.downloads = [folder]() -> std::optional<QString> { return folder; };
        InvoiceDownloadResult result = co_await downloadInvoicePdf(std::move(invoice), folders);
        // The screen's step after the save runs as this returns, before the test looks again.
        ++*written;
        co_return result;
    }
};

}  // namespace

// The helpers stay outside the slots section because Qt Test runs private slots as test functions.
// State is not carried between tests, since each makes its own Shop.
class InvoiceScreensTest : public QObject {
    Q_OBJECT

    static InvoiceHistoryScreen* openHistory(Shop& shop)
    {
        // The first star unwraps the optional and the second goes through TestServices to what the
        // screen takes. This returns without waiting, so the caller can still see the first search
        // running.
        auto* screen = new InvoiceHistoryScreen(**shop.services);
        shop.window.navigator().push(screen);
        return screen;
    }

    // Opens invoice inv-1 and returns once loading has ended, whether or not it succeeded. Passing
    // held replaces the share and download actions; without it the screen uses its own.
    static InvoiceDetailScreen* openDetail(Shop& shop, const Json& reply, HeldActions* held = nullptr)
    {
        shop.server.on("GET", "/api/v1/pos/invoices/inv-1", FakeReply::ok(reply));
        auto* screen = held ? new InvoiceDetailScreen(**shop.services, "inv-1", held->actions(shop.share))
                            : new InvoiceDetailScreen(**shop.services, "inv-1");
        shop.window.navigator().push(screen);
        // QVERIFY cannot be used here because it returns no value on failure. qFail records the
        // failure but does not leave the function, so the caller still gets the screen and carries
        // on.
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000))
            QTest::qFail("the invoice detail never finished loading", __FILE__, __LINE__);
        return screen;
    }

    static QStringList rows(const Shop& shop)
    {
        QStringList keys;
        for (const InvoiceHistoryRow* row : shop.window.current()->findChildren<InvoiceHistoryRow*>())
            keys.append(row->objectName());
        return keys;
    }

    static QStringList historyTargets(const Shop& shop)
    {
        QStringList targets;
        for (const RecordedRequest& request : shop.server.requestsTo("GET", historyPath))
            targets.append(request.target());
        return targets;
    }

private Q_SLOTS:
    // Qt Test calls this once before the other tests, so the screens are all built under the same
    // theme.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }

    void historyListsAtOnceWithRows()
    {
        Shop shop;
        shop.server.on("GET", historyPath, FakeReply::ok(twoInvoices));
        InvoiceHistoryScreen* screen = openHistory(shop);
        // The first search starts as the screen opens, not after the typing pause.
        QVERIFY(screen->isLoading());
        QVERIFY(shop.server.waitForRequests(1, 2000));
        // With an empty field the q parameter is left out altogether, not sent empty.
        QCOMPARE(historyTargets(shop), QStringList{historyPath + "?limit=50&offset=0"});
        QTRY_VERIFY(!screen->isLoading());

        QCOMPARE(shop.text("title_bar_title"), "Invoice History");
        QCOMPARE(shop.text("invoice_history_count"), "2 bills");
        QCOMPARE(rows(shop), (QStringList{"invoice_history_item_inv-1", "invoice_history_item_inv-2"}));
        // The expected time is worked out in the machine's own zone so the test passes anywhere.
        // At UTC+5:30, 10:15 UTC becomes "01 Mar 2025, 3:45 PM". The English locale fixes the
        // month name and the AM/PM text.
        const QString local =
            QLocale(QLocale::English).toString(QDateTime(QDate(2025, 3, 1), QTime(10, 15), Qt::UTC).toLocalTime(),
                                               "dd MMM yyyy, h:mm AP");
        QCOMPARE(shop.textIn("invoice_history_item_inv-1", "invoice_history_item_number"), "SMF/2025-26/00001");
        QCOMPARE(shop.textIn("invoice_history_item_inv-1", "invoice_history_item_subtitle"),
                 "Murugesan Dairy Farm · " + local);
        // Indian grouping: the last three digits stand together and the rest go in pairs, so
        // 123456.5 becomes 1,23,456.50 and not 123,456.50.
        QCOMPARE(shop.textIn("invoice_history_item_inv-1", "invoice_history_item_total"), "₹1,23,456.50");
        // A walk-in sale without a time has an empty subtitle.
        QCOMPARE(shop.textIn("invoice_history_item_inv-2", "invoice_history_item_subtitle"), QString());
        // Both widgets exist and are merely hidden, so the lookup must succeed before visibility
        // is asked.
        QVERIFY(!shop.find("invoice_history_error")->isVisible());
        QVERIFY(!shop.find("invoice_history_results_empty")->isVisible());
        shop.window.saveScreenshot("invoice_history");

        // A tap opens the invoice; the list is not asked again when it closes.
        shop.server.on("GET", "/api/v1/pos/invoices/inv-2", FakeReply::ok(fullInvoice()));
        QWidget* row = shop.find("invoice_history_item_inv-2");
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // Read straight after the click without waiting, so the detail screen has to be pushed
        // within the click itself.
        auto* detail = qobject_cast<InvoiceDetailScreen*>(shop.window.current());
        QVERIFY(detail);
        // The reply registered for this address carries the id inv-1, so inv-2 here shows that the
        // id came from the tapped row.
        QCOMPARE(detail->invoiceId(), "inv-2");
        QTRY_VERIFY(!detail->isLoading());
        shop.window.navigator().back();
        QTRY_COMPARE(shop.window.current(), screen);
        // The one request is the search made on opening; a second would mean that coming back had
        // started another.
        QCOMPARE(countAfterDelays(shop.server, "GET", historyPath), 1);
    }

    void typingSearchesOnceAfterThePause()
    {
        Shop shop;
        shop.server.on("GET", historyPath, FakeReply::ok(twoInvoices));
        InvoiceHistoryScreen* screen = openHistory(shop);
        QTRY_VERIFY(!screen->isLoading());
        // Forgets the opening search, so the counts below cover typing alone.
        shop.server.clearRequests();

        // The event loop turns between the keys, as it does while a cashier types, without a wait
        // on the clock: the delay the first key started is running, not yet due, when the second
        // comes. Timers never fire early, so the clocks started before the keys bound the delay.
        auto* field = shop.find<QLineEdit>("invoice_history_search_field");
        QElapsedTimer sinceFirstKeys;
        sinceFirstKeys.start();
        // The leading space is deliberate: it reaches the server as the plus sign in q=+ab, which
        // shows that the text is sent as typed, without trimming.
        QTest::keyClicks(field, " a");
        QCoreApplication::processEvents();
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        QTest::keyClicks(field, "b");
        // After a stall this long the first delay may rightly have run out before the second key,
        // so two searches would be correct. The test is skipped then, since it could prove
        // nothing.
        if (sinceFirstKeys.elapsed() >= InvoiceHistoryScreen::searchDelayMs)
            QSKIP("the machine stalled between the keys for the whole delay: a search between them was due");
        QVERIFY(shop.server.waitForRequests(1, 2000));
        // The second key must restart the delay. One left running from the first keys would end
        // earlier than this bound by the time that passed between them.
        QVERIFY(sinceLastKey.elapsed() >= InvoiceHistoryScreen::searchDelayMs);
        QCOMPARE(countAfterDelays(shop.server), 1);
        QCOMPARE(historyTargets(shop), QStringList{historyPath + "?q=+ab&limit=50&offset=0"});

        // Clear empties the field and lists everything after the same pause.
        QTRY_VERIFY(!screen->isLoading());
        shop.server.clearRequests();
        auto* clear = shop.find<QAction>("invoice_history_search_clear");
        QVERIFY(clear->isVisible());
        clear->trigger();
        // The text and the clear action change at once; the new search alone waits for the pause.
        QCOMPARE(field->text(), QString());
        QVERIFY(!clear->isVisible());
        QVERIFY(shop.server.waitForRequests(1, 2000));
        QCOMPARE(historyTargets(shop), QStringList{historyPath + "?limit=50&offset=0"});
    }

    void emptyErrorAndStaleReplies()
    {
        Shop shop;
        FakeReply first = FakeReply::ok(history({}));
        // Keeps the reply back until releaseHeld(), so the screen can be examined in the middle of
        // its first search.
        first.hold = true;
        shop.server.once("GET", historyPath, first);
        InvoiceHistoryScreen* screen = openHistory(shop);
        QVERIFY(shop.server.waitForRequests(1));
        // While the first search runs: the (empty) list and the progress bar, not the empty state.
        QVERIFY(shop.find("invoice_history_results_list")->isVisible());
        QVERIFY(!shop.find("invoice_history_results_empty")->isVisible());
        QVERIFY(shop.find("invoice_history_progress")->isVisible());
        QCOMPARE(shop.find("invoice_history_progress")->height(), 2);
        shop.server.releaseHeld();
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(shop.find("invoice_history_results_empty")->isVisible());
        QCOMPARE(shop.find("invoice_history_results_empty")->findChild<QLabel*>("empty_state_text")->text(),
                 "No invoices found");
        QCOMPARE(shop.text("invoice_history_count"), "0 bills");
        QVERIFY(!shop.find("invoice_history_progress")->isVisible());

        // A failure shows its message and no row of the earlier search; the next search clears it.
        shop.server.once("GET", historyPath, FakeReply::ok(twoInvoices));
        auto* field = shop.find<QLineEdit>("invoice_history_search_field");
        QTest::keyClicks(field, "S");
        // Two rows must be on show before the failure, otherwise the later check for no rows would
        // pass without anything having been removed.
        QTRY_COMPARE(rows(shop).size(), 2);
        shop.server.once("GET", historyPath, FakeReply::error(503, "SERVICE_UNAVAILABLE", "Archive is offline"));
        QTest::keyClicks(field, "M");
        QTRY_COMPARE(screen->errorText(), std::optional<QString>("Archive is offline"));
        QVERIFY(shop.find("invoice_history_error")->isVisible());
        QCOMPARE(shop.text("invoice_history_error_text"), "Archive is offline");
        QCOMPARE(rows(shop).size(), 0);

        // An older search answering after a newer one is dropped.
        FakeReply older = FakeReply::ok(history({summary("old", "OLD", nullptr, nullptr, "1")}));
        older.hold = true;
        older.lastOnConnection = true;
        // The two replies are used in order: the held one goes to the search started by "F" and
        // the next to the one started by "/". The older search is thus still unanswered when the
        // newer one finishes.
        shop.server.once("GET", historyPath, older);
        shop.server.once("GET", historyPath, FakeReply::ok(history({summary("new", "NEW", nullptr, nullptr, "2")})));
        // waitForRequests compares with the total seen so far, so the searches above are counted
        // first and the waits are for one and two more.
        const int before = int(shop.server.requests().size());
        QTest::keyClicks(field, "F");
        QVERIFY(shop.server.waitForRequests(before + 1));
        // The old error goes when the new search starts, not when it is answered: the reply to
        // this search is still held.
        QVERIFY(!screen->errorText());
        QTest::keyClicks(field, "/");
        QVERIFY(shop.server.waitForRequests(before + 2));
        QTRY_COMPARE(rows(shop), QStringList{"invoice_history_item_new"});
        // The stale reply, once the client has read it, brings its row back neither now nor over a
        // later search that is shown.
        shop.server.releaseHeld();
        // Without this wait the next check could pass simply because the stale reply had not
        // arrived yet.
        QTRY_COMPARE(shop.server.repliesReadByTheClient(), 1);
        QCOMPARE(rows(shop), QStringList{"invoice_history_item_new"});
        // The dropped reply must not disturb the loading state of the search that replaced it
        // either.
        QVERIFY(!screen->isLoading());
        // A later search that fails shows no row.
        shop.server.once("GET", historyPath, FakeReply::error(503, "SERVICE_UNAVAILABLE", "Archive went offline"));
        QTest::keyClicks(field, "2");
        QTRY_COMPARE(screen->errorText(), std::optional<QString>("Archive went offline"));
        QVERIFY(rows(shop).isEmpty());
        QVERIFY(!screen->isLoading());
    }

    void detailShowsEveryBlock()
    {
        Shop shop;
        InvoiceDetailScreen* screen = openDetail(shop, fullInvoice());
        QVERIFY(screen->detail());
        QCOMPARE(shop.text("title_bar_title"), "SMF/2025-26/00001");
        QCOMPARE(shop.find<QToolButton>("invoice_detail_preview_button")->toolTip(), "Preview invoice PDF");
        QCOMPARE(shop.find<QToolButton>("invoice_detail_download_button")->toolTip(), "Download invoice PDF");
        QCOMPARE(shop.find<QToolButton>("invoice_detail_share_button")->toolTip(), "Share invoice PDF");

        // The trade name wins over the legal name when it is not empty, and the empty second
        // address line adds no extra comma.
        QCOMPARE(shop.labelsIn("invoice_detail_shop_header"),
                 (QStringList{"Sri Murugan Feeds", "14, Perundurai Road, Erode, 33, 638012", "Ph: +91 424 2251234",
                              "GSTIN: 33ABCPM1234C1Z5", "FSSAI: 12421008000123"}));
        QVERIFY(shop.find("invoice_detail_logo")->property("logoShown").toBool());

        const QString local =
            QLocale(QLocale::English).toString(QDateTime(QDate(2025, 3, 1), QTime(10, 15), Qt::UTC).toLocalTime(),
                                               "dd MMM yyyy, h:mm AP");
        QCOMPARE(shop.text("invoice_detail_number"), "SMF/2025-26/00001");
        QCOMPARE(shop.text("invoice_detail_status_pill"), "PARTIAL");
        QCOMPARE(shop.text("invoice_detail_finalized_at"), local);
        QCOMPARE(shop.text("invoice_detail_customer"), "Customer: Murugesan Dairy Farm");
        QCOMPARE(shop.text("invoice_detail_payment_status"), "Payment status: PARTIAL");
        // Counts invoice lines, not units: the quantities 2.5 and 3 still give 2 items.
        QCOMPARE(shop.textIn("invoice_detail_items_heading", "invoice_detail_heading_trailing"), "2 item(s)");

        QCOMPARE(shop.textIn("invoice_detail_line_CF-50", "invoice_detail_line_name"), "Cattle Feed 50 kg");
        QCOMPARE(shop.textIn("invoice_detail_line_CF-50", "invoice_detail_line_total"), "₹3,950.00");
        // Quantities lose their trailing zeros, 2.500 to 2.5 and 3.000 to 3, while prices are
        // filled up to two decimals, 1580 to 1,580.00.
        QCOMPARE(shop.textIn("invoice_detail_line_CF-50", "invoice_detail_line_quantity"),
                 "2.5 BAG × ₹1,580.00  ·  HSN 23099010");
        QStringList chips;
        for (const QLabel* chip : shop.find("invoice_detail_line_CF-50")->findChildren<QLabel*>("invoice_detail_tax_chip"))
            chips.append(chip->text());
        // Rates are shown with two decimals, so 2.5 becomes 2.50%, and the chips keep the order of
        // the reply.
        QCOMPARE(chips, (QStringList{"CGST 2.50%: ₹4.29", "SGST 2.50%: ₹4.28"}));
        // No HSN, no taxes: no HSN part and no chip row.
        QCOMPARE(shop.textIn("invoice_detail_line_MM-1", "invoice_detail_line_quantity"), "3 PACK × ₹165.00");
        QVERIFY(!shop.find("invoice_detail_line_MM-1")->findChild<QWidget*>("invoice_detail_line_taxes"));

        // Follows both lookups without a null check, so call it only for a method that is among
        // the invoice's tenders. The icon is compared by the name kept in a property, not by its
        // pixels.
        const auto icon = [&](const char* method) {
            return shop.find(QStringLiteral("invoice_detail_tender_") + method)
                ->findChild<QLabel*>("invoice_detail_tender_icon")
                ->property("iconName")
                .toString();
        };
        QCOMPARE(icon("CASH"), "payments");
        QCOMPARE(icon("UPI"), "qr_code");
        QCOMPARE(icon("BANK"), "account_balance_wallet");
        QCOMPARE(shop.textIn("invoice_detail_tender_UPI", "invoice_detail_tender_amount"), "₹1,000.00");
        QCOMPARE(shop.textIn("invoice_detail_taxable_total", "invoice_detail_total_value"), "₹3,931.43");
        QCOMPARE(shop.textIn("invoice_detail_tax_total", "invoice_detail_total_value"), "₹8.57");
        QCOMPARE(shop.text("invoice_detail_grand_total"), "₹3,940.00");
        QCOMPARE(shop.find<QPushButton>("invoice_detail_preview_pdf_bottom_button")->text(), "Preview Invoice PDF");
        QCOMPARE(shop.find<QPushButton>("invoice_detail_download_pdf_bottom_button")->text(), "Download PDF");
        QCOMPARE(shop.find<QPushButton>("invoice_detail_share_pdf_bottom_button")->text(), "Share PDF");
        shop.window.saveScreenshot("invoice_detail");
    }

    void detailOfASparseInvoice()
    {
        Shop shop;
        openDetail(shop, sparseInvoice());
        QCOMPARE(shop.text("invoice_detail_customer"), "Customer: Walk-in Customer");
        // The label must not exist at all; a hidden one would still be found and fail this check.
        QVERIFY(!shop.find("invoice_detail_finalized_at"));
        QCOMPARE(shop.labelsIn("invoice_detail_shop_header"),
                 (QStringList{"Sri Murugan Feeds & Agencies", "14, Perundurai Road, Erode, 33"}));
        // The logo widget is there even when its data cannot be decoded; the property alone tells
        // whether a picture was set.
        QVERIFY(!shop.find("invoice_detail_logo")->property("logoShown").toBool());
        // Without tenders the payment card holds the totals only.
        QCOMPARE(shop.labelsIn("invoice_detail_payment"),
                 (QStringList{"Taxable Total", "₹3,931.43", "Tax", "₹8.57", "Grand Total", "₹3,940.00"}));
    }

    // A refusal is final; a reply that cannot be read ends the spinner too, and may read on a retry.
    void failedLoadShowsTheMessageAndNoActions_data()
    {
        // Qt Test pairs this with the test of the same name by the _data ending and runs that test
        // once per row.
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("refused") << false;
        QTest::newRow("reply cannot be read") << true;
    }
    void failedLoadShowsTheMessageAndNoActions()
    {
        QFETCH(bool, unreadable);
        Shop shop;
        const QString path = "/api/v1/pos/invoices/inv-1";
        // The unreadable case is a successful reply with nothing but an id. It is registered for
        // one request so that the retry can get a different answer, whereas the refusal stays in
        // place.
        if (unreadable)
            shop.server.once("GET", path, FakeReply::ok({{"id", "inv-1"}}));
        else
            shop.server.on("GET", path, FakeReply::error(404, "NOT_FOUND", "Invoice not found"));
        auto* screen = new InvoiceDetailScreen(**shop.services, "inv-1");
        shop.window.navigator().push(screen);
        QVERIFY(shop.find("invoice_detail_content") == nullptr);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(shop.text("title_bar_title"), "Invoice Details");
        // Asks whether the widget would show if the screen did, so the result does not depend on
        // the window being on display.
        QVERIFY(shop.find("invoice_detail_error")->isVisibleTo(screen));
        if (!unreadable)
            QCOMPARE(shop.textIn("invoice_detail_error", "invoice_detail_error_text"), "Invoice not found");
        QVERIFY(!shop.find("invoice_detail_preview_button"));
        QVERIFY(!shop.find("invoice_detail_download_button"));
        QVERIFY(!shop.find("invoice_detail_share_button"));
        auto* retry = shop.find<QPushButton>("invoice_detail_error_retry");
        // The retry button exists in both cases and is shown just for the unreadable reply, where
        // asking again may help.
        QCOMPARE(retry->isVisibleTo(screen), unreadable);
        if (!unreadable)
            return;
        QVERIFY(!shop.textIn("invoice_detail_error", "invoice_detail_error_text").isEmpty());
        shop.server.on("GET", path, FakeReply::ok(fullInvoice()));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(shop.find("invoice_detail_content"));
        QVERIFY(!screen->errorText());
        // Exactly two requests, the failed load and the one from the button, so a single press
        // retries once.
        QCOMPARE(shop.server.countOf("GET", path), 2);
    }

    void downloadAndShareRunApartOncePerPress()
    {
        Shop shop;
        HeldActions held;
        InvoiceDetailScreen* screen = openDetail(shop, fullInvoice(), &held);
        auto* download = shop.find<QPushButton>("invoice_detail_download_pdf_bottom_button");
        auto* share = shop.find<QPushButton>("invoice_detail_share_pdf_bottom_button");

        QTest::mouseClick(download, Qt::LeftButton);
        // Checked with no wait in between: the press itself must set the saving state, or a quick
        // second press could start another save.
        QVERIFY(screen->isSaving());
        QCOMPARE(download->text(), "Saving…");
        QVERIFY(!download->isEnabled());
        QVERIFY(!shop.find<QToolButton>("invoice_detail_download_button")->isEnabled());
        // Calls the method directly because the buttons are disabled by now. This tests the
        // screen's own guard, while the click below tests the disabled title-bar button.
        runTask(screen->download());  // a second press while saving does nothing
        shop.find<QToolButton>("invoice_detail_download_button")->click();
        QCOMPARE(held.saves, 1);

        // Share runs beside the save.
        QTest::mouseClick(share, Qt::LeftButton);
        QVERIFY(screen->isSharing());
        QCOMPARE(share->text(), "Preparing…");
        QTRY_COMPARE(shop.share.calls, 1);
        QCOMPARE(shop.share.mimeType, "application/pdf");
        // The slashes in SMF/2025-26/00001 would be read as folders in a path, so the file name
        // has hyphens in their place.
        QCOMPARE(shop.share.fileName, "Invoice_SMF-2025-26-00001.pdf");
        QVERIFY(shop.share.content.startsWith("%PDF-"));
        // The recorded share stays open until this call, which is what keeps the screen in its
        // sharing state above.
        shop.share.close();
        QTRY_VERIFY(!screen->isSharing());
        QCOMPARE(share->text(), "Share PDF");
        // The end of the share must leave the save alone; the two keep separate states.
        QVERIFY(screen->isSaving());

        held.release->complete(false);
        QTRY_VERIFY(!screen->isSaving());
        // The message shows the path with the platform's own separators, so the expected path is
        // converted in the same way.
        const QString path = QDir::toNativeSeparators(held.folder.filePath("Invoice_SMF-2025-26-00001.pdf"));
        QCOMPARE(shop.bar(), "Saved to " + path);
        QVERIFY(QFile::exists(path));
        QCOMPARE(download->text(), "Download PDF");
        QVERIFY(download->isEnabled());
        QCOMPARE(held.saves, 1);
    }

    void failedDownloadAndShareReportAndEnd()
    {
        Shop shop;
        HeldActions held;
        InvoiceDetailScreen* screen = openDetail(shop, fullInvoice(), &held);
        shop.find<QToolButton>("invoice_detail_download_button")->click();
        // True makes the held save throw, and the text of that exception ends up after the colon
        // in the message.
        held.release->complete(true);
        QTRY_VERIFY(!screen->isSaving());
        QCOMPARE(shop.bar(), "Could not download invoice: Disk full");
        QVERIFY(shop.find<QToolButton>("invoice_detail_download_button")->isEnabled());

        shop.find<QToolButton>("invoice_detail_share_button")->click();
        QTRY_COMPARE(shop.share.calls, 1);
        shop.share.fail("Share sheet unavailable");
        QTRY_VERIFY(!screen->isSharing());
        QCOMPARE(shop.bar(), "Could not share invoice: Share sheet unavailable");
        // A failed action must not take away the invoice that is already loaded.
        QVERIFY(screen->detail());
    }

    void closingWhileSavingStillWritesTheFile()
    {
        Shop shop;
        HeldActions held;
        // QPointer turns null when the screen is deleted, which lets the test see the deletion; a
        // raw pointer would be left dangling.
        QPointer<InvoiceDetailScreen> screen = openDetail(shop, fullInvoice(), &held);
        shop.find<QPushButton>("invoice_detail_download_pdf_bottom_button")->click();
        QVERIFY(screen->isSaving());
        shop.window.navigator().back();
        // Waits for the real deletion before releasing the save, so that the save finishes with no
        // screen left to report to.
        QTRY_VERIFY(!screen);
        held.release->complete(false);
        const QString path = held.folder.filePath("Invoice_SMF-2025-26-00001.pdf");
        // Waits on the counter instead of the file because a file can exist before it is
        // completely written. The counter goes up after the download has returned.
        QTRY_COMPARE(*held.savesWritten, 1);
        QVERIFY(QFile::exists(path));
        // The message belonged to the closed screen, so none may appear over the route below.
        QCOMPARE(shop.bar(), QString());
    }

    void previewShowsTheDocumentAndSharesAndPrintsIt()
    {
        Shop shop;
        openDetail(shop, fullInvoice());
        shop.find<QPushButton>("invoice_detail_preview_pdf_bottom_button")->click();
        auto* preview = qobject_cast<InvoicePdfPreviewScreen*>(shop.window.current());
        QVERIFY(preview);
        QCOMPARE(shop.text("title_bar_title"), "Preview — SMF/2025-26/00001");
        QVERIFY(shop.find("invoice_pdf_preview"));
        QTRY_COMPARE(preview->document()->status(), QPdfDocument::Status::Ready);
        QVERIFY(preview->document()->pageCount() >= 1);
        // A4 in points: 210 mm / 25.4 × 72 = 595.28 wide and 297 mm / 25.4 × 72 = 841.89 high. The
        // one-point margin allows for rounding in the file.
        const QSizeF page = preview->document()->pagePointSize(0);
        QVERIFY(qAbs(page.width() - 595.28) < 1 && qAbs(page.height() - 841.89) < 1);

        shop.find<QToolButton>("invoice_pdf_preview_print_button")->click();
        QTRY_COMPARE(shop.printing.calls, 1);
        QCOMPARE(shop.printing.jobName, "Invoice_SMF-2025-26-00001.pdf");
        // Printing must hand over the very bytes on show in the preview, not a document built
        // anew.
        QCOMPARE(shop.printing.pdf, preview->pdf());

        shop.find<QToolButton>("invoice_pdf_preview_share_button")->click();
        QTRY_COMPARE(shop.share.calls, 1);
        QCOMPARE(shop.share.mimeType, "application/pdf");
        QCOMPARE(shop.share.fileName, "Invoice_SMF-2025-26-00001.pdf");
        // The button stays disabled while the share is open, so a second press cannot start
        // another one.
        QVERIFY(!shop.find<QToolButton>("invoice_pdf_preview_share_button")->isEnabled());
        shop.share.close();
        QTRY_VERIFY(shop.find<QToolButton>("invoice_pdf_preview_share_button")->isEnabled());

        // The title-bar action opens the same preview.
        shop.window.navigator().back();
        // The preview may take a moment to leave, and the title-bar button is found only when the
        // detail screen is on top again.
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(shop.window.current()));
        shop.find<QToolButton>("invoice_detail_preview_button")->click();
        QVERIFY(qobject_cast<InvoicePdfPreviewScreen*>(shop.window.current()));
    }
};

// Supplies main() with the application object that widgets and qApp need. The .moc include after
// it is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(InvoiceScreensTest)
#include "test_invoice_screens.moc"
