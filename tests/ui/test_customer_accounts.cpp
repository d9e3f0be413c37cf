/*
 * Drives the customer directory, the customer ledger and their dialogs as real widgets against a
 * fake API server, then checks the requests sent, the messages shown and the state left on screen.
 * A test that needs a server builds a Shop, which signs in, registers default replies and opens a
 * window; the test then swaps replies to stage an outcome. Dialog answers must be queued before
 * the task that opens the dialog is run, because that task waits for the dialog to close. The
 * small rule functions for initials, credit use, tab filters and receipt balances are tested
 * directly, without a server.
 */
#include "core/errors/error_hooks.h"
#include "core/json/json_read.h"
#include "core/session/auth_session.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialog_answerer.h"
#include "core/ui/form_dialog.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/failure_box.h"
#include "fake_api_server.h"
#include "features/customers/customer_avatar.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/customer_ledger_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/customers/ledger_rules.h"
#include "features/customers/receipt_pdf_preview_screen.h"
#include "features/customers/record_receipt_dialog.h"
#include "features/pos/invoice_detail_screen.h"
#include "quiet_wait.h"
#include "recording_platforms.h"
#include "run_task.h"
#include "test_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUuid>

#include <functional>
#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString loginPath = QStringLiteral("/api/v1/auth/login");
const QString customersPath = QStringLiteral("/api/v1/customers");
const QString detailPath = QStringLiteral("/api/v1/customers/c1");
const QString ledgerPath = QStringLiteral("/api/v1/customers/c1/ledger");
const QString receiptsPath = QStringLiteral("/api/v1/payments/receipts");
const QString profilePath = QStringLiteral("/api/v1/settings/store-profile");
// The receipt number shown in the preview title ends in the first six characters of this id in
// upper case, 3F2A9C.
const char* const paymentId = "3f2a9c1e-77aa-4bcd-9e01-123456789abc";

// The parse result is dereferenced unchecked, so the text must be a valid decimal.
Decimal dec(const char* text) { return *Decimal::parse(std::string_view(text)); }

// The defaults agree with ledger(), whose entries add up to 700. The available credit is fixed at
// 10000 - 700 = 9300 and does not follow the arguments. Both phone fields hold the same number,
// and the ledger test counts on that when it expects a single chip.
Json detail(const char* outstanding = "700.00", const char* limit = "10000.00")
{
    return {{"id", "c1"},
            {"customer_code", "CUST-0001"},
            {"name", "Murugesan Dairy Farm"},
            {"local_name", nullptr},
            {"phone", "+919842012345"},
            {"whatsapp_phone", "+919842012345"},
            {"email", nullptr},
            {"gstin", nullptr},
            {"customer_type", "FARMER"},
            {"status", "ACTIVE"},
            {"credit_limit", limit},
            {"outstanding_balance", outstanding},
            {"available_credit", "9300.00"},
            {"risk_status", "LOW"}};
}

// A null documentId becomes a JSON null, as for an opening balance. The date is the same for each
// entry, so their order comes from their place in the list alone.
Json entry(const char* id, const char* type, const char* documentId, const char* debit, const char* credit)
{
    return {{"id", id},          {"entry_date", "2025-03-01T10:15:00Z"},
            {"document_type", type}, {"document_id", documentId ? Json(documentId) : Json(nullptr)},
            {"debit", debit},    {"credit", credit},
            {"description", nullptr}};
}

// Newest first: an invoice of 500, the receipt of 300, an opening balance of 500.
Json ledger()
{
    // From oldest to newest the balance runs 500, 200, 700, and 700 is the default outstanding
    // balance in detail(). The receipt tests depend on the two agreeing.
    return {{"entries",
             {entry("e3", "INVOICE", "inv-9", "500.00", "0.00"), entry("e2", "RECEIPT", "pay-2", "0.00", "300.00"),
              entry("e1", "OPENING", nullptr, "500.00", "0.00")}}};
}

// The store details a receipt document is built with. Tests replace this reply with an error or an
// empty body to make a receipt end without a preview.
Json profile()
{
    return {{"legal_name", "Sri Murugan Feeds & Agencies"}, {"address_line1", "14, Perundurai Road"},
            {"city", "Erode"}, {"state_code", "33"}, {"invoice_prefix", "SMF"}};
}

// The customer code is built from the id, so "c1" gives "CUST-c1", and the phone is null.
Json summary(const char* id, const char* name, const char* balance)
{
    return {{"id", id}, {"customer_code", std::string("CUST-") + id}, {"name", name}, {"phone", nullptr},
            {"customer_type", "FARMER"}, {"balance", balance}};
}

// A signed-in shop over a fake server that serves customer c1, its ledger, receipts and the
// store profile unless a test says otherwise, with a first route under the screens.
struct Shop {
    // Members are destroyed in reverse order: the window with its screens goes first, then the
    // services those screens refer to, then the recorders the services were given pointers to, and
    // the server last. Keep this order when adding members.
    FakeApiServer server;
    RecordingShare share;
    RecordingPrinting printing;
    // Optional because the services need the server's base URL, which is read in the constructor
    // body after the server has started listening.
    std::optional<TestServices> services;
    TestWindow window;

    // The default permission shows the add, edit, credit limit and activation controls. Tests that
    // pass an empty list check that those controls are hidden.
    explicit Shop(const QStringList& permissions = {QStringLiteral("credit.configure")})
    {
        server.listen();
        PlatformPlugins platform;
        platform.share = &share;
        platform.printing = &printing;
        services.emplace(server.baseUrl(), platform);
        // Started as an array so that an empty permission list is sent as [] and not as null.
        Json codes = Json::array();
        for (const QString& code : permissions)
            codes.push_back(code.toStdString());
        // The login reply has to be in place before login() runs below. Its display name is the
        // one a newly recorded receipt shows as the receiver.
        server.on("POST", loginPath,
                  FakeReply::ok({{"tenant_id", "tenant-1"}, {"access_token", "acc"}, {"refresh_token", "ref"},
                                 {"permissions", codes}, {"display_name", "Priya Ramesh"}}));
        // QVERIFY would merely return from this constructor and let the test go on without a
        // session, so a failed login ends the run.
        if (!runTask((*services)->authSession().login(QStringLiteral("priya"), QStringLiteral("secret"))))
            qFatal("the test login failed");
        // These are standing replies. A test overrides one by calling on() again for the same
        // method and path, or puts a single reply in front of it with once().
        server.on("GET", detailPath, FakeReply::ok(detail()));
        server.on("GET", ledgerPath, FakeReply::ok(ledger()));
        server.on("POST", receiptsPath, FakeReply::ok({{"payment_id", paymentId}}));
        server.on("GET", profilePath, FakeReply::ok(profile()));
        server.on("GET", customersPath, FakeReply::ok({{"customers", Json::array()}}));
        // Gives back() a route to land on when a test leaves a screen.
        window.navigator().push(new QWidget);
    }

    CustomerLedgerScreen* openLedger() { return open(new CustomerLedgerScreen(**services, QStringLiteral("c1"))); }
    CustomerListScreen* openDirectory() { return open(new CustomerListScreen(**services)); }

    template <class Screen>
    Screen* open(Screen* screen)
    {
        // The screen is pushed before the wait, and qWaitFor keeps the event loop running so that
        // replies can arrive. A screen still loading after five seconds ends the run, since a
        // failed check here could not stop the calling test.
        window.navigator().push(screen);
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000))
            qFatal("the screen did not load");
        return screen;
    }

    template <class T = QWidget>
    T* find(const QString& key) const
    {
        // Looks only inside the current screen, so a widget on a screen further down the stack is
        // not found. The result is null when there is no screen or no child of that name and type.
        QWidget* top = window.current();
        return top ? top->findChild<T*>(key) : nullptr;
    }
    QString text(const QString& key) const
    {
        const auto* label = find<QLabel>(key);
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString bar()
    {
        // An empty string means that no message is on show.
        const MessageBar* shown = window.messages().current();
        return shown ? shown->text : QString();
    }
    QList<RecordedRequest> receiptPosts() const { return server.requestsTo("POST", receiptsPath); }
};

void fill(QDialog& dialog, const QMap<QString, QString>& fields)
{
    // A name is tried as a line edit first, then as a combo box, where the value is matched
    // against the item data and not the visible text. A name the dialog does not have is skipped.
    // The map is walked in key order, not in the order the caller wrote.
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        if (auto* edit = dialog.findChild<QLineEdit*>(field.key()))
            edit->setText(field.value());
        else if (auto* box = dialog.findChild<QComboBox*>(field.key()))
            box->setCurrentIndex(box->findData(field.value()));
    }
}

// Answers the next dialog: fills the named fields and clicks the named button; `seen` gets the
// dialog's error line and field messages after the click, when the dialog is still open.
void answerForm(QMap<QString, QString> fields, QString button, QString* seen = nullptr)
{
    // The fields and button are captured by value because the handler runs later, when the dialog
    // opens. Only the pointer `seen` is kept, so its target must still exist then.
    DialogAnswerer::answerNext([fields, button, seen](QDialog& dialog) {
        fill(dialog, fields);
        dialog.findChild<QPushButton*>(button)->click();
        // An accepted dialog has closed by now and leaves `seen` untouched, so a test can compare
        // it with an empty string. Pass `seen` wherever the form may refuse the input: without it
        // a dialog that stays open is not closed here.
        if (seen && dialog.isVisible()) {
            QStringList shown;
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                // Visibility is judged relative to the dialog, and only labels whose name ends in
                // "_message" count. Messages for two fields are joined with a bar, as in
                // "Required|Invalid amount".
                if (label->isVisibleTo(&dialog) && label->objectName().endsWith(QStringLiteral("_message")))
                    shown << label->text();
            }
            if (auto* form = qobject_cast<FormDialog*>(&dialog); form && !form->errorText().isEmpty())
                shown << form->errorText();
            *seen = shown.join(u'|');
            // Closing the refused dialog lets the task that is waiting for it finish, with no
            // result.
            dialog.reject();
        }
    });
}

void answerReceipt(const QString& amount, QString* seen = nullptr, const QString& reference = {})
{
    answerForm({{QStringLiteral("receipt_amount_field"), amount},
                {QStringLiteral("receipt_reference_field"), reference}},
               QStringLiteral("receipt_submit_button"), seen);
}

// A receipt carries its key in the JSON body, while a new customer carries it in the
// Idempotency-Key header. at() throws when the body has no such member.
Json keyOf(const RecordedRequest& request) { return request.json().at("idempotency_key"); }

// A screen that keeps the draft of its write for the account, as the tests drive it.
struct DraftScreen {
    QString postPath;
    std::function<QWidget*(Shop&)> open;
    std::function<QCoro::Task<>(QWidget*)> write;  // asks for the draft and sends it
    QMap<QString, QString> fields;
    QString submit;
    QString watched;  // a filled field, read to tell a refilled dialog from an empty one
    // Reads the key from wherever this screen's request carries it, so that one test can serve
    // both screens.
    std::function<QByteArray(const RecordedRequest&)> key;
};

// The position of a row matters: the draft test picks 0 for the ledger receipt and 1 for the new
// customer. Within a row, `write` casts the widget to the type that `open` of the same row
// creates, so the two must be changed together.
const std::vector<DraftScreen>& draftScreens()
{
    static const std::vector<DraftScreen> screens{
        {receiptsPath, [](Shop& shop) -> QWidget* { return shop.openLedger(); },
         [](QWidget* screen) { return static_cast<CustomerLedgerScreen*>(screen)->recordReceipt(); },
         {{QStringLiteral("receipt_amount_field"), QStringLiteral("750.25")},
          {QStringLiteral("receipt_reference_field"), QStringLiteral("UTR 42")}},
         QStringLiteral("receipt_submit_button"), QStringLiteral("receipt_amount_field"),
         [](const RecordedRequest& post) { return QByteArray::fromStdString(keyOf(post).get<std::string>()); }},
        {customersPath, [](Shop& shop) -> QWidget* { return shop.openDirectory(); },
         [](QWidget* screen) { return static_cast<CustomerListScreen*>(screen)->addCustomer(); },
         {{QStringLiteral("customer_name_field"), QStringLiteral("Arun Goat Farm")}},
         QStringLiteral("customer_form_submit"), QStringLiteral("customer_name_field"),
         [](const RecordedRequest& post) { return post.header("Idempotency-Key"); }},
    };
    return screens;
}

}  // namespace

// A slot ending in _data supplies the rows for the test of the same name, which then runs once per
// row. Tests that need a server build a Shop of their own, so replies and recorded requests do not
// carry over from one to the next.
class CustomerAccountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests, so the widgets are created under the application's theme.
    void initTestCase() { AppTheme::lightTheme().apply(*qApp); }
    // Runs after each test and data row. A check that fails returns early and can leave an answer
    // queued, which would otherwise meet the next test's dialog.
    void cleanup() { clearDialogAnswers(); }

    void initialsAndGradients_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<int>("palette");
        // The palette index is the sum of the character codes modulo 5, taken over the name as
        // given. Three spaces make 96, so 1, although the initials fall back to "C".
        QTest::newRow("blank") << "   " << "C" << (3 * 32) % 5;
        // The codes add up to 434, which gives palette 4. A single word yields its first two
        // letters in upper case.
        QTest::newRow("one word") << "ravi" << "RA" << (114 + 97 + 118 + 105) % 5;
        QTest::newRow("one letter") << "R" << "R" << 82 % 5;
        // A palette of -1 means that the row checks the initials only.
        QTest::newRow("two words") << "Ravi Kumar" << "RK" << -1;
        QTest::newRow("three words") << "ravi kumar raja" << "RK" << -1;
        // 65 + 66 = 131, and 131 % 5 = 1.
        QTest::newRow("AB") << "AB" << "AB" << 1;
    }
    void initialsAndGradients()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(int, palette);
        QCOMPARE(customerInitials(name), initials);
        if (palette >= 0)
            QCOMPARE(customerAvatarPaletteIndex(name), palette);
    }

    void ledgerFigures_data()
    {
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("over");
        QTest::addColumn<double>("bar");
        // 12000 of 10000 would be 1.2, and the bar stops at 1.0. The next row shows that reaching
        // the limit exactly fills the bar but is not yet over it.
        QTest::newRow("over the limit") << "12000" << "10000" << true << 1.0;
        QTest::newRow("at the limit") << "10000" << "10000" << false << 1.0;
        QTest::newRow("a quarter") << "2500" << "10000" << false << 0.25;
        // With a limit of zero there is nothing to divide by: any debt is over the limit, and half
        // a rupee owed fills half the bar.
        QTest::newRow("no limit, half a rupee") << "0.50" << "0" << true << 0.5;
        QTest::newRow("no limit, nothing owed") << "0" << "0" << false << 0.0;
        // A negative balance means the shop owes the customer, and the bar stays at zero instead
        // of going below it.
        QTest::newRow("credit in favour") << "-300" << "1000" << false << 0.0;
    }
    void ledgerFigures()
    {
        QFETCH(QString, outstanding);
        QFETCH(QString, limit);
        QFETCH(bool, over);
        QFETCH(double, bar);
        CustomerDetail customer;
        // The temporary byte array lives until the end of the statement, so the text is still
        // valid while dec() reads it.
        customer.outstandingBalance = dec(outstanding.toLatin1().constData());
        customer.creditLimit = dec(limit.toLatin1().constData());
        QCOMPARE(isOverLimit(customer), over);
        // QCOMPARE on doubles allows a small relative difference, but an expected 0.0 has to be
        // met exactly.
        QCOMPARE(creditUtilisation(customer), bar);
    }

    void tabFilters()
    {
        const auto make = [](const char* id, const char* type, const char* debit, const char* credit) {
            return LedgerEntry::fromJson(entry(id, type, "d", debit, credit));
        };
        // The rows cross document types with debit and credit, so that each filter is shown to
        // look at the amounts as well as the type.
        const std::vector<LedgerEntry> entries{
            make("paid-invoice", "INVOICE", "0", "500"),   make("part-paid", "INVOICE", "800", "300"),
            make("receipt-debit", "RECEIPT", "200", "0"),  make("receipt", "RECEIPT", "0", "100"),
            make("contra", "CONTRA", "0", "400"),          make("invoice", "INVOICE", "900", "0")};
        const auto ids = [](const std::vector<LedgerEntry>& shown) {
            QStringList list;
            for (const LedgerEntry& e : shown)
                list << e.id;
            return list;
        };
        // An invoice entry is listed when it has a debit. "paid-invoice" has a debit of 0 and
        // drops out, and the incoming order is kept.
        QCOMPARE(ids(invoiceEntries(entries)), QStringList({"part-paid", "invoice"}));
        // A credit on an invoice counts as a payment, so "part-paid" is in both lists. The contra
        // entry is left out despite its credit of 400, and "receipt-debit" because it has no
        // credit.
        QCOMPARE(ids(paymentEntries(entries)), QStringList({"paid-invoice", "part-paid", "receipt"}));
    }

    void receiptBalancesUnwindTheNewerEntries()
    {
        const std::vector<LedgerEntry> entries = requireRecordList<LedgerEntry>(ledger(), "entries");
        // Starting from 700, the newer invoice is undone first: 700 - 500 = 200 is the balance
        // after the receipt. Undoing the receipt itself gives 200 + 300 = 500 before it.
        const ReceiptBalances earlier = balancesAround(dec("700"), entries, entries[1]);
        QCOMPARE(earlier.after, dec("200"));
        QCOMPARE(earlier.previous, dec("500"));
        // Nothing is newer than the first entry, so its balance after is the outstanding 700, and
        // undoing its debit of 500 gives 200.
        const ReceiptBalances newest = balancesAround(dec("700"), entries, entries[0]);
        QCOMPARE(newest.after, dec("700"));
        QCOMPARE(newest.previous, dec("200"));
        LedgerEntry unknown = entries[1];
        unknown.id = QStringLiteral("gone");
        // An entry that is not in the list keeps the outstanding balance as its balance after.
        // Undoing all three entries would have given 0.
        QCOMPARE(balancesAround(dec("700"), entries, unknown).after, dec("700"));
    }

    void directoryListsSearchesAndCounts()
    {
        // Signed in without permissions, which is why the add button is expected to be hidden
        // further down.
        Shop shop(QStringList{});
        // One customer in debt, one with an empty name and nothing owed, and one in credit. The
        // last two both show "Clear", and the empty name gets the initial "C".
        shop.server.on("GET", customersPath,
                       FakeReply::ok({{"customers", {summary("c1", "Ravi Kumar", "1250.50"), summary("c2", "", "0"),
                                                     summary("c3", "Selvi", "-20")}}}));
        auto* screen = new CustomerListScreen(**shop.services);
        shop.window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(shop.text("customer_count_chip"), "3 customers");
        QCOMPARE(shop.find("customer_row_c1")->findChild<QLabel*>("customer_balance_badge_text")->text(),
                 "₹1,250.50 Due");
        QCOMPARE(shop.find("customer_row_c2")->findChild<QLabel*>("customer_balance_badge_text")->text(), "Clear");
        QCOMPARE(shop.find("customer_row_c3")->findChild<QLabel*>("customer_balance_badge_text")->text(), "Clear");
        QCOMPARE(shop.find("customer_row_c2")->findChild<QLabel*>("customer_avatar_initials")->text(), "C");
        QVERIFY(!shop.find("add_customer_fab")->isVisible());

        // Two changes within 300 ms send one search, for the last text.
        shop.server.clearRequests();
        // The earlier requests were cleared, so the count below covers the search alone. The
        // shorter reply also changes the chip to its singular form, which proves that the new list
        // was shown.
        shop.server.on("GET", customersPath, FakeReply::ok({{"customers", {summary("c1", "Ravi Kumar", "0")}}}));
        auto* field = shop.find<QLineEdit>("customer_search_field");
        field->setText(QStringLiteral("ra"));
        field->setText(QStringLiteral("ra v"));
        QTRY_COMPARE(shop.server.countOf("GET", customersPath), 1);
        // Looks at the first request on purpose: had the text "ra" been searched too, it would
        // have come first. The space in "ra v" travels as a plus sign.
        QCOMPARE(shop.server.requestsTo("GET", customersPath).first().query, "q=ra+v");
        QTRY_COMPARE(shop.text("customer_count_chip"), "1 customer");

        // A failed search keeps the rows under the error.
        shop.server.on("GET", customersPath, FakeReply::error(503, "UNAVAILABLE", "Server busy"));
        shop.find<QToolButton>("customer_directory_refresh_button")->click();
        QTRY_VERIFY(shop.find("customer_error")->isVisible());
        QCOMPARE(shop.text("customer_error_text"), "Server busy");
        QVERIFY(shop.find("customer_row_c1"));

        // The reply to an older search that arrives last is dropped.
        shop.server.once("GET", customersPath,
                         [] {
                             FakeReply slow = FakeReply::ok({{"customers", Json::array()}});
                             // The held reply is used for the next search only; the standing reply
                             // registered below serves the one after it.
                             slow.hold = true;
                             slow.lastOnConnection = true;
                             return slow;
                         }());
        shop.server.on("GET", customersPath, FakeReply::ok({{"customers", {summary("c9", "Newest", "0")}}}));
        field->setText(QStringLiteral("old"));
        // The older search must have reached the server before the text changes again. Otherwise
        // the two changes would merge into one search and there would be no late reply to drop.
        QTRY_COMPARE(shop.server.heldCount(), 1);
        field->setText(QStringLiteral("new"));
        QTRY_VERIFY(shop.find("customer_row_c9"));
        shop.server.releaseHeld();
        // Waits until the client has read the late reply. Checked any sooner, the row would still
        // be there whether the reply is dropped or not. That reply is an empty list, so accepting
        // it would remove the row.
        QTRY_COMPARE(shop.server.repliesReadByTheClient(), 1);
        QVERIFY(shop.find("customer_row_c9"));
        QCOMPARE(shop.text("customer_count_chip"), "1 customer");
    }

    void directoryAddsACustomerAndCountsAFailedReadBackAsAdded()
    {
        Shop shop;
        auto* screen = new CustomerListScreen(**shop.services);
        shop.window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(shop.find("add_customer_fab")->isVisible());
        QTRY_COMPARE(shop.text("customer_count_chip"), "0 customers");
        QVERIFY(shop.find("customer_results_empty")->isVisible());
        // The create succeeds but reading the new customer back fails. The customer exists on the
        // server by then, so the user must be told it was added and not be led to add it twice.
        shop.server.on("POST", customersPath, FakeReply::json(201, {{"id", "c7"}}));
        shop.server.on("GET", QStringLiteral("/api/v1/customers/c7"), FakeReply::error(500, "INTERNAL", "Oops"));
        answerForm({{QStringLiteral("customer_name_field"), QStringLiteral("  Arun Goat Farm ")},
                    {QStringLiteral("customer_credit_limit_field"), QStringLiteral("2500.5")}},
                   QStringLiteral("customer_form_submit"));
        // Forgets the request of the first load, so that the one GET counted at the end is the
        // reload after adding.
        shop.server.clearRequests();
        runTask(screen->addCustomer());
        QCOMPARE(shop.bar(), "Arun Goat Farm added to customer directory");
        const Json sent = shop.server.requestsTo("POST", customersPath).value(0).json();
        QCOMPARE(sent.at("name"), Json("Arun Goat Farm"));
        // The typed 2500.5 is sent with two decimals, and the name without its outer spaces.
        QCOMPARE(sent.at("credit_limit"), Json("2500.50"));
        QCOMPARE(shop.server.countOf("GET", customersPath), 1);  // the list reloaded
    }

    // A new customer whose sending dropped is offered again; unchanged, it repeats its key.
    void droppedAddIsRetriedWithTheSameKey()
    {
        Shop shop;
        auto* screen = new CustomerListScreen(**shop.services);
        shop.window.navigator().push(screen);
        QTRY_VERIFY(!screen->isLoading());
        // The server records the request and then cuts the connection, so the client cannot tell
        // whether the customer was saved. Repeating the same key is what lets a server recognise
        // the second attempt.
        shop.server.on("POST", customersPath, FakeReply::closeConnection());
        answerForm({{QStringLiteral("customer_name_field"), QStringLiteral("Arun Goat Farm")},
                    {QStringLiteral("customer_type_field"), QStringLiteral("OTHER")},
                    {QStringLiteral("customer_credit_limit_field"), QStringLiteral("2500.5")}},
                   QStringLiteral("customer_form_submit"));
        runTask(screen->addCustomer());
        const QByteArray key = shop.server.requestsTo("POST", customersPath).value(0).header("Idempotency-Key");
        QVERIFY(!key.isEmpty());

        shop.server.on("POST", customersPath, FakeReply::json(201, {{"id", "c7"}}));
        QString shown;
        // Reads the fields before clicking and sets none of them, so what is sent is the kept
        // draft unchanged.
        DialogAnswerer::answerNext([&shown](QDialog& dialog) {
            shown = dialog.findChild<QLineEdit*>("customer_name_field")->text() + u'|'
                    + dialog.findChild<QComboBox*>("customer_type_field")->currentData().toString() + u'|'
                    + dialog.findChild<QLineEdit*>("customer_credit_limit_field")->text();
            dialog.findChild<QPushButton*>("customer_form_submit")->click();
        });
        runTask(screen->addCustomer());
        // The limit comes back as it was typed, 2500.5, and not in the two-decimal form used for
        // sending.
        QCOMPARE(shown, "Arun Goat Farm|OTHER|2500.5");
        QCOMPARE(shop.bar(), "Arun Goat Farm added to customer directory");
        // Covers the dropped request as well as the repeated one, since the recorded requests were
        // not cleared in between.
        for (const RecordedRequest& post : shop.server.requestsTo("POST", customersPath))
            QCOMPARE(post.header("Idempotency-Key"), key);

        // Added, the draft is let go: the next form starts empty and sends a key of its own.
        answerForm({{QStringLiteral("customer_name_field"), QStringLiteral("Arun Goat Farm")}},
                   QStringLiteral("customer_form_submit"));
        runTask(screen->addCustomer());
        QVERIFY(shop.server.requestsTo("POST", customersPath).last().header("Idempotency-Key") != key);
    }

    void customerFormChecksAndAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("messages");  // shown when the form stays open
        QTest::addColumn<QString>("answered");  // name|limit|email of the result
        // A row fills either the messages or the answer. An empty answer means that the form
        // refused the input and was then closed without a result.
        QTest::newRow("blank name") << "   " << "" << "" << "Required" << "";
        QTest::newRow("bad amount") << "Ravi" << "abc" << "" << "Invalid amount" << "";
        QTest::newRow("both") << "" << "12x" << "" << "Required|Invalid amount" << "";
        // Blank optional fields come back as absent values, not as empty strings, and the name
        // loses its outer spaces.
        QTest::newRow("trimmed, no limit, blank email") << "  Ravi  " << "" << "   " << "" << "Ravi|none|none";
        QTest::newRow("limit 5000") << "Ravi" << "5000" << "a@b.in" << "" << "Ravi|5000|a@b.in";
        // This form accepts a negative limit, whereas the separate credit limit dialog refuses
        // one, as accountActions() shows.
        QTest::newRow("negative limit passes") << "Ravi" << "-10" << "" << "" << "Ravi|-10|none";
    }
    void customerFormChecksAndAnswers()
    {
        QFETCH(QString, name);
        QFETCH(QString, limit);
        QFETCH(QString, email);
        QFETCH(QString, messages);
        QFETCH(QString, answered);
        QWidget parent;
        QString seen;
        answerForm({{QStringLiteral("customer_name_field"), name},
                    {QStringLiteral("customer_credit_limit_field"), limit},
                    {QStringLiteral("customer_email_field"), email}},
                   QStringLiteral("customer_form_submit"), &seen);
        // Passing no customer opens the form for a new one. The dialog needs just a parent widget,
        // so no server or session is set up.
        const std::optional<CustomerFormResult> result = runTask(askCustomerForm(&parent, std::nullopt));
        QCOMPARE(seen, messages);
        if (answered.isEmpty()) {
            QVERIFY(!result);
            return;
        }
        QVERIFY(result);
        const QString got = result->name + u'|'
                            + (result->creditLimit ? result->creditLimit->toPlainString() : QStringLiteral("none")) + u'|'
                            + result->email.value_or(QStringLiteral("none"));
        QCOMPARE(got, answered);
        // No row sets the type, so this is the form's default.
        QCOMPARE(result->customerType, "FARMER");
    }

    void editFormKeepsAStoredTypeOutsideTheFourCodes()
    {
        CustomerDetail existing = CustomerDetail::fromJson(detail());
        // A type outside the form's own choices. It has to appear as an item of its own, or saving
        // an unrelated edit would change the customer's type.
        existing.customerType = QStringLiteral("RETAILER");
        QWidget parent;
        QString typeShown;
        // Starts as true so that the check below cannot pass unless the handler has run and found
        // the field missing.
        bool creditFieldShown = true;
        DialogAnswerer::answerNext([&](QDialog& dialog) {
            auto* type = dialog.findChild<QComboBox*>("customer_type_field");
            typeShown = type->currentText() + u'=' + type->currentData().toString();
            creditFieldShown = dialog.findChild<QLineEdit*>("customer_credit_limit_field") != nullptr;
            QVERIFY(!dialog.findChild<QLineEdit*>("customer_code_field_readonly")->isEnabled());
            dialog.findChild<QPushButton*>("customer_form_submit")->click();
        });
        const std::optional<CustomerFormResult> kept = runTask(askCustomerForm(&parent, existing));
        QCOMPARE(typeShown, "RETAILER=RETAILER");
        QVERIFY(!creditFieldShown);
        // The edit form has no limit field, so the result must leave the limit absent, which
        // differs from a limit of zero.
        QVERIFY(kept && !kept->creditLimit);
        QCOMPARE(kept->customerType, "RETAILER");

        // The stored type can still be exchanged for a regular one, chosen here by its item data.
        answerForm({{QStringLiteral("customer_type_field"), QStringLiteral("WHOLESALE_DEALER")}},
                   QStringLiteral("customer_form_submit"));
        QCOMPARE(runTask(askCustomerForm(&parent, existing))->customerType, "WHOLESALE_DEALER");
    }

    void ledgerShowsTheAccountAndItsTabs()
    {
        Shop shop(QStringList{});
        // Set before the screen opens, because the first load reads it. 12000 owed against 10000
        // brings up the over-limit chip.
        shop.server.on("GET", detailPath, FakeReply::ok(detail("12000.00", "10000.00")));
        shop.openLedger();
        QCOMPARE(shop.text("title_bar_title"), "Murugesan Dairy Farm");
        QCOMPARE(shop.text("customer_outstanding_balance"), "₹12,000.00");
        QCOMPARE(shop.text("customer_status_badge"), "CUST-0001 · FARMER");
        QVERIFY(shop.find("customer_over_limit_chip"));
        // The phone and WhatsApp numbers are the same in this account, and just the phone chip is
        // shown.
        QVERIFY(shop.find("customer_phone_chip") && !shop.find("customer_whatsapp_chip"));
        auto* tabs = shop.find<QTabWidget>("customer_ledger_tabs");
        QCOMPARE(tabs->tabText(0), "Invoices (1)");
        QCOMPARE(tabs->tabText(1), "Payments (1)");
        // The opening balance is counted here but is neither an invoice nor a payment, so the
        // three counts are 1, 1 and 3.
        QCOMPARE(tabs->tabText(2), "Transactions (3)");
        // The same receipt has a button in two tabs, and the different names let a lookup tell
        // them apart.
        QVERIFY(shop.find("view_receipt_e2") && shop.find("view_receipt_txn_e2"));
        // Recording a receipt is offered without the credit permission, while the three account
        // actions below are hidden. isVisibleTo() asks about the button relative to its screen,
        // whatever the state of the window.
        QVERIFY(shop.find("record_receipt_fab")->isVisibleTo(shop.window.current()));
        for (const char* action : {"edit_customer_button", "edit_credit_limit_button", "toggle_customer_active_button"})
            QVERIFY2(!shop.find(action)->isVisibleTo(shop.window.current()), action);

        // An invoice tile opens the invoice.
        QWidget* invoiceTile = shop.find("customer_ledger_invoice_inv-9");
        QTest::mouseClick(invoiceTile, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<InvoiceDetailScreen*>(shop.window.current()));
    }

    void ledgerLoadFailures()
    {
        Shop shop;
        CustomerLedgerScreen* screen = shop.openLedger();
        // Replaced after a good first load, so this covers a failed refresh of an account that is
        // already on view.
        shop.server.on("GET", detailPath, FakeReply::error(500, "INTERNAL", "Ledger is down"));
        QVERIFY(!runTask(screen->load()));
        QCOMPARE(shop.find<FailureBox>("customer_ledger_error")->message(), "Ledger is down");
        QVERIFY(shop.find("record_receipt_fab")->isVisibleTo(screen));  // the account is still held
        // The entries of the earlier load stay in place, next to the error message.
        QCOMPARE(screen->entries().size(), std::size_t(3));
    }

    void ledgerKeepsItsTabAndScrollAcrossReloads()
    {
        Shop shop;
        Json many = Json::array();
        // Counts down because the ledger is newest first: e40 is at the top.
        for (int i = 40; i > 0; --i)
            many.push_back(entry(("e" + std::to_string(i)).c_str(), "INVOICE", nullptr, "10.00", "0.00"));
        shop.server.on("GET", ledgerPath, FakeReply::ok({{"entries", many}}));
        CustomerLedgerScreen* screen = shop.openLedger();
        auto* tabs = shop.find<QTabWidget>("customer_ledger_tabs");
        tabs->setCurrentIndex(2);
        auto* list = shop.find("customer_ledger_transactions_list")->findChild<QScrollArea*>();
        // The range grows when the list is laid out. Setting 400 before that would be cut down to
        // the maximum of the moment, and the later comparison would fail.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 400);
        list->verticalScrollBar()->setValue(400);
        // A QPointer turns null when its widget is deleted, so at the end it tells a kept tile
        // from one that was rebuilt.
        const QPointer<QWidget> firstTile = shop.find("customer_ledger_entry_e40");

        // F5 reads the same entries again; a receipt adds one at the top.
        QTest::keyClick(screen, Qt::Key_F5);
        QTRY_VERIFY(!screen->isLoading());
        Json withReceipt = Json::array({entry("e41", "RECEIPT", "pay-9", "0.00", "500.00")});
        withReceipt.insert(withReceipt.end(), many.begin(), many.end());
        shop.server.on("GET", ledgerPath, FakeReply::ok({{"entries", withReceipt}}));
        // Without a store profile no preview opens, so recordReceipt() finishes by itself and the
        // ledger stays the current screen.
        shop.server.on("GET", profilePath, FakeReply::error(500, "INTERNAL", "No profile"));
        answerReceipt(QStringLiteral("500"));
        runTask(screen->recordReceipt());
        QCOMPARE(shop.bar(), "Receipt of ₹500.00 recorded");
        // Widgets passed to deleteLater() live on until this event is delivered. Sending it now
        // makes sure that a replaced tile is gone before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The tab widget must be the same object and not a new one of the same name, since `tabs`
        // and `list` are used again below.
        QCOMPARE(shop.find<QTabWidget>("customer_ledger_tabs"), tabs);
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(tabs->tabText(2), "Transactions (41)");
        QCOMPARE(list->verticalScrollBar()->value(), 400);
        QVERIFY(firstTile);  // an unchanged entry keeps its tile
    }

    void accountActions()
    {
        Shop shop;
        CustomerLedgerScreen* screen = shop.openLedger();
        QVERIFY(shop.find("edit_customer_button")->isVisibleTo(screen));

        // The limit dialog refuses what is not a non-negative amount, and takes zero.
        for (const char* bad : {"abc", "-1"}) {
            QString seen;
            answerForm({{QStringLiteral("credit_limit_field"), QString::fromLatin1(bad)}},
                       QStringLiteral("credit_limit_submit_button"), &seen);
            // No PUT reply is registered yet, and none is needed: the refused dialog is closed by
            // answerForm() and the method ends without a result.
            runTask(screen->editCreditLimit());
            QCOMPARE(seen, "Enter a valid, non-negative amount");
        }
        shop.server.on("PUT", QStringLiteral("/api/v1/customers/c1/credit-limit"), FakeReply::ok({{"id", "c1"}}));
        answerForm({{QStringLiteral("credit_limit_field"), QStringLiteral("0")}},
                   QStringLiteral("credit_limit_submit_button"));
        runTask(screen->editCreditLimit());
        // A limit of zero is a real value and is sent as "0.00", not left out.
        QCOMPARE(shop.server.requestsTo("PUT", QStringLiteral("/api/v1/customers/c1/credit-limit")).value(0).json(),
                 Json({{"credit_limit", "0.00"}}));
        QCOMPARE(shop.bar(), "Credit limit updated to ₹0.00");

        // A saved edit counts even when reading the customer back fails.
        shop.server.on("PUT", detailPath, FakeReply::ok({{"id", "c1"}}));
        // Fails one read only, the one that follows the edit. The standing reply serves the reload
        // further down.
        shop.server.once("GET", detailPath, FakeReply::error(500, "INTERNAL", "Read failed"));
        answerForm({{QStringLiteral("customer_email_field"), QStringLiteral("  ")}}, QStringLiteral("customer_form_submit"));
        runTask(screen->editCustomer());
        QCOMPARE(shop.bar(), "Customer updated");
        // An email of spaces is left out of the request body instead of being sent as an empty
        // text.
        QVERIFY(!shop.server.requestsTo("PUT", detailPath).value(0).json().contains("email"));
        QCOMPARE(shop.find<FailureBox>("customer_ledger_error")->message(), "Read failed");
        // The account read before the edit is no longer on view; a reload brings it back.
        QVERIFY(!screen->customer());
        // The account has to be loaded again before its status can be changed, as the question
        // below names the customer.
        QVERIFY(runTask(screen->load()));

        // Deactivating asks first; the confirming button carries its key.
        shop.server.on("POST", QStringLiteral("/api/v1/customers/c1/status"), FakeReply::ok({{"id", "c1"}}));
        QString question;
        // The label texts are gathered before the click, because the click closes the dialog.
        DialogAnswerer::answerNext([&question](QDialog& dialog) {
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                question += label->text() + u'\n';
            dialog.findChild<QPushButton*>("customer_toggle_active_confirm")->click();
        });
        runTask(screen->toggleActive());
        QVERIFY2(question.contains("Deactivate Customer?"), qPrintable(question));
        QVERIFY(question.contains("Murugesan Dairy Farm will be hidden from customer pickers."));
        const RecordedRequest status = shop.server.requestsTo("POST", QStringLiteral("/api/v1/customers/c1/status")).value(0);
        // The loaded account is active, so toggling it sends false.
        QCOMPARE(status.json(), Json({{"active", false}}));
        // The header must parse as a random UUID. A text that is not a UUID gives a null one,
        // whose version is not Random, so a missing key fails here too.
        QCOMPARE(QUuid::fromString(QString::fromLatin1(status.header("Idempotency-Key"))).version(), QUuid::Random);
        QCOMPARE(shop.bar(), "Customer deactivated");
    }

    void receiptDialogRefusesBadAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("taken");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-5" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        // The smallest amount that is taken. The next row shows that further decimals are accepted
        // and kept as typed, without rounding.
        QTest::newRow("a paisa") << "0.01" << true;
        QTest::newRow("many decimals") << "12.123456" << true;
    }
    void receiptDialogRefusesBadAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(bool, taken);
        QWidget parent;
        QString seen;
        // The spaces around the reference check that it is trimmed. On refused rows it must not
        // affect the single message about the amount.
        answerReceipt(amount, &seen, QStringLiteral("  UTR 1  "));
        const std::optional<ReceiptFormResult> result = runTask(askReceipt(&parent, std::nullopt));
        QCOMPARE(result.has_value(), taken);
        if (taken) {
            QCOMPARE(result->amount.toPlainString(), amount);
            QCOMPARE(result->method, "CASH");
            QCOMPARE(result->reference, "UTR 1");
        } else {
            QCOMPARE(seen, "Enter a valid amount greater than zero");
        }
    }

    void recordedReceiptOpensItsPreviewWithTheNewBalance()
    {
        Shop shop(QStringList{});
        CustomerLedgerScreen* screen = shop.openLedger();
        // Changed after the first load: the screen holds 700 as the balance before the receipt,
        // and the reload that follows recording reads 200.
        shop.server.on("GET", detailPath, FakeReply::ok(detail("200.00")));
        answerReceipt(QStringLiteral("500"));
        // The task is kept and not run to its end here, because it finishes only when the preview
        // has been left. Waiting for it at this point would block the test.
        QCoro::Task<> flow = screen->recordReceipt();
        QTRY_VERIFY(qobject_cast<ReceiptPdfPreviewScreen*>(shop.window.current()));
        auto* preview = qobject_cast<ReceiptPdfPreviewScreen*>(shop.window.current());
        // A reference into the preview screen, so it is used only while that screen is open,
        // before back() below.
        const PaymentReceiptData& data = preview->data();
        QCOMPARE(data.previousBalance, dec("700"));
        QCOMPARE(data.newBalance, dec("200"));
        QCOMPARE(data.receivedBy, std::optional<QString>("Priya Ramesh"));
        QVERIFY(!data.reference || data.reference->isEmpty());
        QVERIFY(shop.text("title_bar_title").startsWith("Receipt — RCPT-"));
        QVERIFY(shop.text("title_bar_title").endsWith("-3F2A9C"));
        QTRY_COMPARE(preview->document()->status(), QPdfDocument::Status::Ready);
        QCOMPARE(preview->document()->pageCount(), 1);

        const Json body = shop.receiptPosts().value(0).json();
        // The amount is sent as it was typed, without padding to two decimals. An empty reference
        // is left out of the body.
        QCOMPARE(body.at("amount"), Json("500"));
        QVERIFY(!body.contains("reference"));
        // 36 characters is the length of a UUID with hyphens and without braces.
        QCOMPARE(QString::fromStdString(body.at("idempotency_key").get<std::string>()).size(), 36);

        shop.find<QToolButton>("receipt_pdf_preview_share_button")->click();
        QTRY_COMPARE(shop.share.calls, 1);
        QCOMPARE(shop.share.fileName, data.fileName());
        shop.share.close();
        shop.find<QToolButton>("receipt_pdf_preview_print_button")->click();
        QTRY_COMPARE(shop.printing.calls, 1);
        QCOMPARE(shop.printing.pdf, preview->pdf());

        shop.window.navigator().back();
        // Leaving the preview lets the recording task continue. It is run to its end here while
        // the shop it works on still exists.
        runTask(std::move(flow));
        QCOMPARE(shop.window.current(), screen);
    }

    void receiptEndingsWithoutADocument_data()
    {
        QTest::addColumn<QByteArray>("receiptReply");
        QTest::addColumn<int>("profileStatus");  // 0: an empty profile body
        QTest::addColumn<QString>("message");
        // The profile is available in this row, so it is the duplicate answer alone that keeps the
        // preview from opening.
        QTest::newRow("duplicate") << QByteArray(R"({"payment_id":"p-1","duplicate":true})") << 200
                                   << "This receipt was already recorded";
        QTest::newRow("profile refused") << QByteArray(R"({"payment_id":"p-1"})") << 500 << "Receipt of ₹500.00 recorded";
        QTest::newRow("profile unreadable") << QByteArray(R"({"payment_id":"p-1"})") << 0
                                            << "Receipt of ₹500.00 recorded";
    }
    void receiptEndingsWithoutADocument()
    {
        QFETCH(QByteArray, receiptReply);
        QFETCH(int, profileStatus);
        QFETCH(QString, message);
        Shop shop;
        CustomerLedgerScreen* screen = shop.openLedger();
        shop.server.on("POST", receiptsPath, FakeReply::raw(200, receiptReply, "application/json"));
        // A success status with an empty body reaches the reading of the profile, while an error
        // status fails before it. Both have to end in the same message, since the receipt itself
        // was recorded.
        if (profileStatus == 0)
            shop.server.on("GET", profilePath, FakeReply::raw(200, {}, "application/json"));
        else if (profileStatus != 200)
            shop.server.on("GET", profilePath, FakeReply::error(profileStatus, "INTERNAL", "No profile"));
        // Drops the request of the first load, so the count at the end shows the single reload
        // after recording.
        shop.server.clearRequests();
        answerReceipt(QStringLiteral("500"));
        runTask(screen->recordReceipt());
        QCOMPARE(shop.bar(), message);
        QCOMPARE(shop.window.current(), screen);
        QCOMPARE(shop.server.countOf("GET", ledgerPath), 1);  // the ledger reloaded
    }

    void failedReloadPrintsPreviousMinusAmount()
    {
        Shop shop;
        CustomerLedgerScreen* screen = shop.openLedger();
        // The receipt is accepted but the new balance cannot be read, so the printed one is worked
        // out from the balance held before: 700 - 500 = 200.
        shop.server.on("GET", detailPath, FakeReply::error(500, "INTERNAL", "Reload failed"));
        answerReceipt(QStringLiteral("500"));
        QCoro::Task<> flow = screen->recordReceipt();
        QTRY_VERIFY(qobject_cast<ReceiptPdfPreviewScreen*>(shop.window.current()));
        QCOMPARE(qobject_cast<ReceiptPdfPreviewScreen*>(shop.window.current())->data().newBalance, dec("200"));
        shop.window.navigator().back();
        runTask(std::move(flow));
    }

    void droppedRecordingIsRetriedWithTheSameKey()
    {
        Shop shop;
        CustomerLedgerScreen* screen = shop.openLedger();
        shop.server.on("POST", receiptsPath, FakeReply::closeConnection());
        answerReceipt(QStringLiteral("750.25"), nullptr, QStringLiteral("UTR 42"));
        runTask(screen->recordReceipt());
        // Only asks that some message is shown, since its wording depends on the connection error.
        QVERIFY(!shop.bar().isEmpty());
        const QList<RecordedRequest> dropped = shop.receiptPosts();
        QVERIFY(!dropped.isEmpty());

        // The next "Record Receipt" opens filled with the kept draft; unchanged, it repeats the key.
        shop.server.on("POST", receiptsPath, FakeReply::ok({{"payment_id", paymentId}, {"duplicate", true}}));
        QString amountShown;
        DialogAnswerer::answerNext([&amountShown](QDialog& dialog) {
            amountShown = dialog.findChild<QLineEdit*>("receipt_amount_field")->text() + u'|'
                          + dialog.findChild<QLineEdit*>("receipt_reference_field")->text();
            dialog.findChild<QPushButton*>("receipt_submit_button")->click();
        });
        runTask(screen->recordReceipt());
        QCOMPARE(amountShown, "750.25|UTR 42");
        QCOMPARE(shop.bar(), "This receipt was already recorded");
        const QList<RecordedRequest> posts = shop.receiptPosts();
        // Compares with the earlier count instead of a fixed number, so the test does not depend
        // on how often the client sends a dropped request.
        QVERIFY(posts.size() > dropped.size());
        for (const RecordedRequest& post : posts)
            QCOMPARE(keyOf(post), keyOf(dropped.first()));

        // Recorded, the draft is let go: the next receipt has a key of its own.
        shop.server.on("POST", receiptsPath, FakeReply::ok({{"payment_id", "p-2"}, {"duplicate", true}}));
        // The same amount and reference are entered on purpose: a new key can then only come from
        // the old draft having been let go, not from a changed form.
        answerReceipt(QStringLiteral("750.25"), nullptr, QStringLiteral("UTR 42"));
        runTask(screen->recordReceipt());
        QVERIFY(keyOf(shop.receiptPosts().last()) != keyOf(dropped.first()));
    }

    void aLostWriteIsRefilledUnderItsKeyAfterTheScreenIsLeft_data()
    {
        // An index into draftScreens(), so the row order there and here must match.
        QTest::addColumn<int>("screen");
        QTest::newRow("ledger receipt") << 0;
        QTest::newRow("directory create") << 1;
    }
    void aLostWriteIsRefilledUnderItsKeyAfterTheScreenIsLeft()
    {
        QFETCH(int, screen);
        const DraftScreen& at = draftScreens()[std::size_t(screen)];
        Shop shop;
        shop.server.on("POST", at.postPath, FakeReply::closeConnection());
        // Reads the server's list afresh at each call, so a result taken earlier, such as `lost`,
        // stays fixed while later requests are added.
        const auto keys = [&] {
            QList<QByteArray> sent;
            for (const RecordedRequest& post : shop.server.requestsTo("POST", at.postPath))
                sent << at.key(post);
            return sent;
        };
        QString shown;
        const auto answer = [&](const QMap<QString, QString>& fields, const QString& button) {
            // The fields and button are copied because the handler runs after this call has
            // returned. `shown` and `at` are references and outlive it in the test.
            DialogAnswerer::answerNext([&shown, &at, fields, button](QDialog& dialog) {
                // Read before filling, so that it shows what the dialog opened with and not what
                // the test types into it.
                shown = dialog.findChild<QLineEdit*>(at.watched)->text();
                fill(dialog, fields);
                dialog.findChild<QPushButton*>(button)->click();
                // A refused dialog, as an empty one is, is closed: the test fails on what it saw, not on a hang.
                if (dialog.isVisible())
                    dialog.reject();
            });
        };
        const auto reopen = [&] {
            // The old screen is left and a new one is created, so a refilled dialog proves that
            // the draft is not kept in the screen object.
            shop.window.navigator().back();
            return at.open(shop);
        };

        answerForm(at.fields, at.submit);
        runTask(at.write(at.open(shop)));
        const QList<QByteArray> lost = keys();
        QVERIFY(!lost.isEmpty());
        QVERIFY(!lost.first().isEmpty());

        // Left and opened again, the dialog is refilled; unchanged, it goes out under the same key.
        answer({}, at.submit);
        runTask(at.write(reopen()));
        QCOMPARE(shown, at.fields.value(at.watched));
        QVERIFY(keys().size() > lost.size());
        for (const QByteArray& key : keys())
            QCOMPARE(key, lost.first());

        // Cancelling the refilled dialog gives the draft up: the next one is empty, its key new.
        answer({}, QStringLiteral("form_cancel"));
        runTask(at.write(reopen()));
        QCOMPARE(shown, at.fields.value(at.watched));
        // Cleared so that the first key read below belongs to the new request and not to the lost
        // one.
        shop.server.clearRequests();
        answer(at.fields, at.submit);
        runTask(at.write(reopen()));
        QCOMPARE(shown, QString());
        QVERIFY(!keys().isEmpty());
        QVERIFY(keys().first() != lost.first());
    }

    void earlierReceiptIsRebuiltFromTheLedger()
    {
        Shop shop;
        CustomerLedgerScreen* screen = shop.openLedger();
        // The payment supplies the amount, method and time, but no balances. Those are worked out
        // from the ledger entries on screen.
        shop.server.on("GET", QStringLiteral("/api/v1/payments/pay-2"),
                       FakeReply::ok({{"payment_id", "pay-2"}, {"amount", "300.00"}, {"method", "UPI"},
                                      {"reference", nullptr}, {"received_at", "2025-03-04T20:00:00Z"}}));
        shop.find<QToolButton>("view_receipt_e2")->click();
        QTRY_VERIFY(qobject_cast<ReceiptPdfPreviewScreen*>(shop.window.current()));
        const PaymentReceiptData data = qobject_cast<ReceiptPdfPreviewScreen*>(shop.window.current())->data();
        // 700 outstanding less the newer invoice of 500 gives 200 after the receipt, and its 300
        // put back gives 500 before it.
        QCOMPARE(data.newBalance, dec("200"));
        QCOMPARE(data.previousBalance, dec("500"));
        // The payment reply does not say who took the money, so a general word is shown and not
        // the name of the user signed in now.
        QCOMPARE(data.receivedBy, std::optional<QString>("Staff"));
        QCOMPARE(data.method, "UPI");
        shop.window.navigator().back();
        QTRY_COMPARE(shop.window.current(), screen);

        // A new receipt without a profile still reports that it was recorded. Here showing the
        // document is the whole purpose, so the missing profile is reported as a failure.
        shop.server.on("GET", profilePath, FakeReply::error(503, "UNAVAILABLE", "Down"));
        runTask(screen->viewReceipt(screen->entries()[1]));
        QCOMPARE(shop.bar(), "Could not load store details to rebuild this receipt");

        // The profile is still failing as well, yet the message expected is the one the server
        // sent for the payment.
        shop.server.on("GET", QStringLiteral("/api/v1/payments/pay-2"),
                       FakeReply::error(404, "NOT_FOUND", "Payment not found"));
        runTask(screen->viewReceipt(screen->entries()[1]));
        QCOMPARE(shop.bar(), "Payment not found");

        // A receipt entry without a document id does nothing.
        shop.server.clearRequests();
        // Works on a copy, so the entry held by the screen keeps its document id.
        LedgerEntry bare = screen->entries()[1];
        bare.documentId.clear();
        runTask(screen->viewReceipt(bare));
        // A request could still be on its way when the task returns, so the count is not taken
        // with a plain countOf().
        QCOMPARE(countAfterDelays(shop.server), 0);
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CustomerAccountsTest)
#include "test_customer_accounts.moc"
