#include "built_path.h"
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "fake_api_server.h"
#include "run_task.h"
#include "shared/sales/sync_service.h"
#include "store_file_pages.h"

#include <QCoro/QCoroSignal>

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString quotePath = QStringLiteral("/api/v1/pos/quote");
const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");
const QString refreshPath = QStringLiteral("/api/v1/auth/refresh");
const Json saleLines = Json::array({{{"product_id", "p1"}, {"quantity", "2.5"}}});

// A queued sale as the checkout writes it.
QString payload(const QString& id, const Json& locationId = "loc-1", const Json& customerId = nullptr,
                const char* tenderMethod = "CASH")
{
    Json sale = Json::object();
    sale["client_transaction_id"] = toStd(id);
    sale["location_id"] = locationId;
    sale["tender_method"] = tenderMethod;
    sale["customer_id"] = customerId;
    sale["lines"] = saleLines;
    return fromStd(sale.dump());
}

// The same with keys added after the lines, as the checkout adds a split's tenders and a credit
// override.
QString payloadWith(const QString& id, const Json& added, const Json& customerId = nullptr,
                    const char* tenderMethod = "CASH")
{
    Json sale = Json::parse(toStd(payload(id, "loc-1", customerId, tenderMethod)));
    for (const auto& item : added.items())
        sale[item.key()] = item.value();
    return fromStd(sale.dump());
}

QString saleId(int number) { return QStringLiteral("sale-%1").arg(number); }

FakeReply quoteReply(const Json& grandTotal)
{
    return FakeReply::ok({{"taxable_total", "1000"}, {"grand_total", grandTotal}});
}
FakeReply invoiceReply(const Json& number)
{
    return FakeReply::ok({{"invoice_id", "inv-1"}, {"invoice_number", number}});
}

}  // namespace

namespace QTest {
template <>
char* toString(const SyncResult& result)
{
    return qstrdup(QStringLiteral("synced %1, failed %2, pending %3")
                       .arg(result.synced)
                       .arg(result.failed)
                       .arg(result.pending)
                       .toUtf8()
                       .constData());
}
}  // namespace QTest

namespace {

// A signed-in shop whose server quotes every sale at 1180.50 and accepts every invoice, unless a
// test scripts otherwise; its outbox in memory, or any store a test hands it.
struct Shop {
    FakeApiServer server;
    InMemoryKeyValueStore secrets;
    SecureStorage storage{secrets};
    SessionHolder sessions;
    InMemoryLocalDatabase memory{sessions};
    LocalDatabase* outbox = &memory;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<SyncService> sync;

    explicit Shop(bool reachable = true, bool loggedIn = true)
    {
        server.listen();
        server.on("POST", quotePath, quoteReply("1180.50"));
        server.on("POST", invoicesPath, invoiceReply("INV-1"));
        if (loggedIn)
            signIn(QStringLiteral("tenant-a"), QStringLiteral("access-1"));
        api = std::make_unique<ApiClient>(reachable ? server.baseUrl() : FakeApiServer::refusingBaseUrl(), sessions,
                                          storage);
        useStore(memory);
    }

    void signIn(const QString& tenantId, const QString& accessToken)
    {
        sessions.begin(SessionTokens{tenantId, accessToken, QStringLiteral("refresh-") + tenantId});
    }

    void useStore(LocalDatabase& store)
    {
        outbox = &store;
        sync = std::make_unique<SyncService>(*api, store);
    }

    void queue(int count)
    {
        for (int i = 1; i <= count; ++i)
            runTask(outbox->enqueueInvoice(saleId(i), payload(saleId(i))));
    }

    // Rows in queue order (the order the ids were first added).
    std::vector<Json> rowsInQueueOrder()
    {
        std::vector<Json> rows = runTask(outbox->allOutboxEntries());
        std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            return a["client_transaction_id"].get<std::string>() < b["client_transaction_id"].get<std::string>();
        });
        return rows;
    }
    QStringList statuses()
    {
        QStringList result;
        for (const Json& row : rowsInQueueOrder())
            result.append(fromStd(row["status"].get<std::string>()));
        return result;
    }
    QStringList errors()
    {
        QStringList result;
        for (const Json& row : rowsInQueueOrder())
            result.append(row.value("last_error", Json()).is_string() ? fromStd(row["last_error"].get<std::string>())
                                                                      : QString());
        return result;
    }
    // "quote", or "invoice " and the posted client transaction id, in the order they arrived.
    QStringList sent() const
    {
        QStringList result;
        for (const RecordedRequest& request : server.requests()) {
            if (request.path == quotePath)
                result.append(QStringLiteral("quote"));
            else if (request.path == refreshPath)
                result.append(QStringLiteral("refresh"));
            else
                result.append(QStringLiteral("invoice ")
                              + fromStd(request.json()["client_transaction_id"].get<std::string>()));
        }
        return result;
    }
    int invoicePostsOf(const QString& id) const { return int(sent().count(QStringLiteral("invoice ") + id)); }
};

// An outbox that records the writes of "sent" as they begin; while `holding`, each waits until the
// test opens the gate, as a slow disk would.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

class SlowOutbox : public InMemoryLocalDatabase {
public:
    Gate gate;
    bool holding = true;
    std::vector<std::size_t> writes;  // the number of sales in each write begun
    int finished = 0;                  // the writes ended

    using InMemoryLocalDatabase::InMemoryLocalDatabase;
    using InMemoryLocalDatabase::markInvoicesSynced;
    QCoro::Task<> markInvoicesSynced(StoreTenant tenant, std::vector<SyncedSale> sales) override
    {
        writes.push_back(sales.size());
        if (holding)
            co_await qCoro(&gate, &Gate::opened);
        co_await InMemoryLocalDatabase::markInvoicesSynced(std::move(tenant), std::move(sales));
        ++finished;
    }
};

struct OutcomeCase {
    const char* name;
    bool reachable = true;
    bool loggedIn = true;
    int timeoutMs = 0;  // 0: the client's own
    int queued = 3;
    std::vector<std::pair<QString, FakeReply>> replies = {};  // answered before the standing replies, in order
    SyncResult expected = {};
    QStringList statuses = {};
    QStringList errors = {};
    QStringList sent = {};
};

const QStringList allThreeSent = {"quote", "invoice sale-1", "quote", "invoice sale-2", "quote", "invoice sale-3"};

std::vector<OutcomeCase> outcomeCases()
{
    return {
        {.name = "three sent in queue order",
         .expected = {3, 0, 0},
         .statuses = {"SYNCED", "SYNCED", "SYNCED"},
         .errors = {"", "", ""},
         .sent = allThreeSent},
        {.name = "second invoice rejected, third still sent",
         .replies = {{invoicesPath, invoiceReply("INV-1")},
                     {invoicesPath, FakeReply::error(422, "VALIDATION_ERROR", "Product p1 is inactive")}},
         .expected = {2, 1, 0},
         .statuses = {"SYNCED", "FAILED", "SYNCED"},
         .errors = {"", "VALIDATION_ERROR: Product p1 is inactive", ""},
         .sent = allThreeSent},
        {.name = "second quote fails without envelope",
         .replies = {{quotePath, quoteReply("10")}, {quotePath, FakeReply::raw(500, "oops", "text/plain")}},
         .expected = {2, 1, 0},
         .statuses = {"SYNCED", "FAILED", "SYNCED"},
         .errors = {"", "UNKNOWN_ERROR: An error occurred", ""},
         .sent = {"quote", "invoice sale-1", "quote", "quote", "invoice sale-3"}},
        {.name = "server unreachable",
         .reachable = false,
         .expected = {0, 0, 3},
         .statuses = {"PENDING", "PENDING", "PENDING"},
         .errors = {"", "", ""},
         .sent = {}},
        {.name = "retryable failure ends the run",
         .replies = {{invoicesPath, invoiceReply("INV-1")},
                     {invoicesPath, FakeReply::error(409, "CONFLICT", "Busy", /*retryable=*/true)}},
         .expected = {1, 0, 2},
         .statuses = {"SYNCED", "PENDING", "PENDING"},
         .errors = {"", "", ""},
         .sent = {"quote", "invoice sale-1", "quote", "invoice sale-2"}},
        // The server may have booked what it answered; the repeat carries the same id.
        {.name = "invoice reply closed mid-body",
         .replies = {{invoicesPath, FakeReply::cutOff(FakeReply::replyBytes(200, R"({"invoice_nu)", 100), true)}},
         .expected = {0, 0, 3},
         .statuses = {"PENDING", "PENDING", "PENDING"},
         .errors = {"", "", ""},
         .sent = {"quote", "invoice sale-1"}},
        {.name = "invoice reply stalled mid-body",
         .timeoutMs = 300,
         .replies = {{invoicesPath, FakeReply::cutOff(FakeReply::replyBytes(200, R"({"invoice_nu)", 100), false)}},
         .expected = {0, 0, 3},
         .statuses = {"PENDING", "PENDING", "PENDING"},
         .errors = {"", "", ""},
         .sent = {"quote", "invoice sale-1"}},
        {.name = "rejection closed mid-body",
         .replies = {{quotePath, FakeReply::cutOff(FakeReply::replyBytes(422, R"({"error":{"co)", 100), true)}},
         .expected = {0, 0, 3},
         .statuses = {"PENDING", "PENDING", "PENDING"},
         .errors = {"", "", ""},
         .sent = {"quote"}},
        // Nothing is wrong with the sales: they wait for the next sign-in.
        {.name = "not logged in",
         .loggedIn = false,
         .expected = {0, 0, 3},
         .statuses = {"PENDING", "PENDING", "PENDING"},
         .errors = {"", "", ""},
         .sent = {}},
        {.name = "token refused ends the run",
         .replies = {{invoicesPath, invoiceReply("INV-1")},
                     {invoicesPath, FakeReply::error(401, "TOKEN_EXPIRED", "Expired")},
                     {refreshPath, FakeReply::error(401, "REFRESH_REVOKED", "Signed out elsewhere")}},
         .expected = {1, 0, 2},
         .statuses = {"SYNCED", "PENDING", "PENDING"},
         .errors = {"", "", ""},
         .sent = {"quote", "invoice sale-1", "quote", "invoice sale-2", "refresh"}},
        {.name = "empty outbox", .queued = 0, .expected = {0, 0, 0}, .statuses = {}, .errors = {}, .sent = {}},
    };
}

// Quote replies the run cannot read: the server is at fault, not the queued sale.
std::vector<std::pair<const char*, FakeReply>> unreadableQuotes()
{
    return {
        {"quote reply without grand_total", FakeReply::ok({{"total", "5"}})},
        {"grand_total is a number", quoteReply(1180)},
    };
}

std::vector<std::pair<const char*, QString>> unreadablePayloads()
{
    return {
        {"payload is not JSON", QStringLiteral("{\"lines\": [")},
        {"payload is not an object", QStringLiteral("[1,2]")},
        {"payload without lines", QStringLiteral(R"({"location_id":"loc-1","tender_method":"CASH"})")},
        {"lines is not a list", QStringLiteral(R"({"lines":{"product_id":"p1"},"tender_method":"CASH"})")},
        {"tender_method is not text", QStringLiteral(R"({"lines":[],"tender_method":1})")},
        {"tender_method is absent", QStringLiteral(R"({"lines":[],"location_id":null})")},
        {"tenders is not a list", QStringLiteral(R"({"lines":[],"tender_method":"CASH","tenders":{"method":"CASH"}})")},
        {"tenders is empty", QStringLiteral(R"({"lines":[],"tender_method":"CASH","tenders":[]})")},
        {"a tender is not an object", QStringLiteral(R"({"lines":[],"tender_method":"CASH","tenders":["CASH"]})")},
        {"a tender without method",
         QStringLiteral(R"({"lines":[],"tender_method":"CASH","tenders":[{"amount":"5.00"}]})")},
        {"a tender amount as a number",
         QStringLiteral(R"({"lines":[],"tender_method":"CASH","tenders":[{"method":"CASH","amount":5}]})")},
        {"a tender amount not decimal",
         QStringLiteral(R"({"lines":[],"tender_method":"CASH","tenders":[{"method":"CASH","amount":"five"}]})")},
        {"override flag not true or false",
         QStringLiteral(R"({"lines":[],"tender_method":"CREDIT","override_credit_limit":"yes"})")},
        {"override reason not text", QStringLiteral(R"({"lines":[],"tender_method":"CREDIT","override_reason":5})")},
    };
}

// Runs a sync that must fail with a reading failure (not an ApiError).
void expectReadError(Shop& shop)
{
    try {
        runTask(shop.sync->syncPendingInvoices());
    } catch (const ApiError& error) {
        QFAIL(qPrintable(QStringLiteral("failed with an ApiError: ") + error.toString()));
    } catch (const ReadError&) {
        return;
    }
    QFAIL("the run did not fail");
}

}  // namespace

class SyncServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcomes_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<OutcomeCase> cases = outcomeCases();
        for (int i = 0; i < int(cases.size()); ++i)
            QTest::newRow(cases[i].name) << i;
    }
    void outcomes()
    {
        QFETCH(int, index);
        const OutcomeCase c = outcomeCases()[index];
        Shop shop(c.reachable, c.loggedIn);
        if (c.timeoutMs > 0)
            shop.api->setRequestTimeout(std::chrono::milliseconds(c.timeoutMs));
        for (const auto& [path, reply] : c.replies)
            shop.server.once("POST", path, reply);
        shop.queue(c.queued);

        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), c.expected);
        QCOMPARE(shop.statuses(), c.statuses);
        QCOMPARE(shop.errors(), c.errors);
        QCOMPARE(shop.sent(), c.sent);
    }

    void requestBodiesFollowTheQueuedSale()
    {
        Shop shop;
        runTask(shop.outbox->enqueueInvoice(saleId(1), payload(saleId(1))));
        runTask(shop.outbox->enqueueInvoice(saleId(2), payload(saleId(2), nullptr, "cust-9", "UPI")));
        shop.server.once("POST", quotePath, quoteReply("1180.50"));
        shop.server.once("POST", quotePath, quoteReply("99"));
        shop.server.once("POST", invoicesPath, invoiceReply("INV-7"));
        shop.server.once("POST", invoicesPath, invoiceReply(nullptr));

        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{2, 0, 0}));

        const QList<RecordedRequest> quotes = shop.server.requestsTo("POST", quotePath);
        QCOMPARE(quotes.at(0).body, QByteArray(R"({"lines":[{"product_id":"p1","quantity":"2.5"}]})"));
        QCOMPARE(quotes.at(0).header("Authorization"), QByteArray("Bearer access-1"));
        const QList<RecordedRequest> invoices = shop.server.requestsTo("POST", invoicesPath);
        // The amount is the server's total at two decimals, as every tender goes out; a null
        // customer is left out.
        QCOMPARE(invoices.at(0).body,
                 QByteArray(R"({"client_transaction_id":"sale-1","location_id":"loc-1",)"
                            R"("lines":[{"product_id":"p1","quantity":"2.5"}],)"
                            R"("tenders":[{"method":"CASH","amount":"1180.50"}]})"));
        QCOMPARE(invoices.at(1).body,
                 QByteArray(R"({"client_transaction_id":"sale-2","location_id":null,)"
                            R"("lines":[{"product_id":"p1","quantity":"2.5"}],)"
                            R"("tenders":[{"method":"UPI","amount":"99.00"}],)"
                            R"("customer_id":"cust-9"})"));

        const std::vector<Json> rows = shop.rowsInQueueOrder();
        QCOMPARE(rows.at(0)["server_invoice_number"], Json("INV-7"));
        QCOMPARE(rows.at(1)["status"], Json("SYNCED"));
        QCOMPARE(rows.at(1)["server_invoice_number"], Json());
    }

    // A split goes out with its tenders as charged and no quote, a credit override with its
    // reason; a sale queued by an older build, without these keys, goes as it always did. A split
    // the server refuses (its rows no longer add up) waits for review with the server's reason.
    void splitsAndOverridesAreSentAsCharged()
    {
        Shop shop;
        const Json split = Json::array({{{"method", "CASH"}, {"amount", "500.00"}}, {{"method", "UPI"}, {"amount", "680.5"}}});
        runTask(shop.outbox->enqueueInvoice(
            saleId(1), payloadWith(saleId(1),
                                   {{"tenders", split}, {"override_credit_limit", true}, {"override_reason", "Known buyer"}},
                                   "cust-9")));
        runTask(shop.outbox->enqueueInvoice(
            saleId(2), payloadWith(saleId(2), {{"override_credit_limit", true}, {"override_reason", "Pays Friday"}},
                                   "cust-9", "CREDIT")));
        runTask(shop.outbox->enqueueInvoice(saleId(3), payload(saleId(3))));
        runTask(shop.outbox->enqueueInvoice(
            saleId(4), payloadWith(saleId(4), {{"tenders", Json::array({{{"method", "CASH"}, {"amount", "100.00"}}})}})));
        for (int i = 0; i < 3; ++i)
            shop.server.once("POST", invoicesPath, invoiceReply("INV-1"));
        shop.server.once("POST", invoicesPath,
                         FakeReply::error(422, "VALIDATION_ERROR", "Tenders must add up to the invoice total"));

        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{3, 1, 0}));
        QCOMPARE(shop.sent(), QStringList({"invoice sale-1", "quote", "invoice sale-2", "quote", "invoice sale-3",
                                           "invoice sale-4"}));
        const QList<RecordedRequest> invoices = shop.server.requestsTo("POST", invoicesPath);
        const QByteArray lines = R"("lines":[{"product_id":"p1","quantity":"2.5"}],)";
        QCOMPARE(invoices.at(0).body,
                 R"({"client_transaction_id":"sale-1","location_id":"loc-1",)" + lines
                     + R"("tenders":[{"method":"CASH","amount":"500.00"},{"method":"UPI","amount":"680.50"}],)"
                       R"("customer_id":"cust-9","override_credit_limit":true,"override_reason":"Known buyer"})");
        QCOMPARE(invoices.at(1).body,
                 R"({"client_transaction_id":"sale-2","location_id":"loc-1",)" + lines
                     + R"("tenders":[{"method":"CREDIT","amount":"1180.50"}],)"
                       R"("customer_id":"cust-9","override_credit_limit":true,"override_reason":"Pays Friday"})");
        QCOMPARE(invoices.at(2).body,
                 R"({"client_transaction_id":"sale-3","location_id":"loc-1",)" + lines
                     + R"("tenders":[{"method":"CASH","amount":"1180.50"}]})");
        QCOMPARE(shop.statuses(), QStringList({"SYNCED", "SYNCED", "SYNCED", "FAILED"}));
        QCOMPARE(shop.errors().last(), "VALIDATION_ERROR: Tenders must add up to the invoice total");
    }

    // A run belongs to the shop signed in when it started. The sale whose reply comes after a
    // sign-out, and another shop's sign-in, is marked in its own shop's outbox, not in the other
    // shop's row of the same id; the rest of the run waits for its shop to sign in again, rather
    // than go out under the other shop's sign-in.
    void aSignOutDuringARunLeavesItsSalesWithTheirShop()
    {
        QTemporaryDir dir;
        Shop shop;
        auto store = SqliteLocalDatabase::open(dir.filePath(QStringLiteral("trovel.sqlite")), shop.sessions);
        shop.useStore(*store);
        shop.queue(2);
        runTask(store->enqueueInvoice(StoreTenant{QStringLiteral("tenant-b")}, saleId(1), payload(saleId(1))));
        FakeReply held = invoiceReply("INV-A1");
        held.hold = true;
        shop.server.once("POST", invoicesPath, held);

        auto run = shop.sync->syncPendingInvoices();
        QVERIFY(shop.server.waitForRequests(2));
        QCOMPARE(shop.server.heldCount(), 1);
        shop.sessions.end();
        shop.signIn(QStringLiteral("tenant-b"), QStringLiteral("access-b"));
        shop.server.releaseHeld();

        QCOMPARE(runTask(std::move(run)), (SyncResult{1, 0, 1}));
        // The next sale's quote had gone out with the reply; its invoice never did.
        QCOMPARE(shop.sent(), QStringList({"quote", "invoice sale-1", "quote"}));
        QCOMPARE(shop.statuses(), QStringList({"PENDING"}));
        shop.signIn(QStringLiteral("tenant-a"), QStringLiteral("access-a"));
        QCOMPARE(shop.statuses(), QStringList({"SYNCED", "PENDING"}));
        QCOMPARE(shop.rowsInQueueOrder().at(0)["server_invoice_number"], Json("INV-A1"));
    }

    // A post held by the server while its shop signs out and another signs in, then answered 401:
    // nothing refreshes the other shop's session for it nor sends it under that shop's token. The
    // sales stay PENDING in their own shop's outbox and go after that shop's next sign-in.
    void aPostWhoseSessionEndedStaysPendingWithItsShop()
    {
        QTemporaryDir dir;
        Shop shop;
        auto store = SqliteLocalDatabase::open(dir.filePath(QStringLiteral("trovel.sqlite")), shop.sessions);
        shop.useStore(*store);
        shop.queue(2);
        FakeReply held = FakeReply::error(401, "TOKEN_EXPIRED", "Expired");
        held.hold = true;
        shop.server.once("POST", invoicesPath, held);
        shop.server.on("POST", refreshPath, FakeReply::ok({{"access_token", "b2"}, {"refresh_token", "rb2"}}));

        auto run = shop.sync->syncPendingInvoices();
        QVERIFY(shop.server.waitForRequests(2));
        QCOMPARE(shop.server.heldCount(), 1);
        shop.sessions.end();
        shop.signIn(QStringLiteral("tenant-b"), QStringLiteral("access-b"));
        shop.server.releaseHeld();

        QCOMPARE(runTask(std::move(run)), (SyncResult{0, 0, 2}));
        QCOMPARE(shop.sent(), QStringList({"quote", "invoice sale-1"}));
        QCOMPARE(shop.server.requests().at(1).header("Authorization"), QByteArray("Bearer access-1"));
        QVERIFY(shop.statuses().isEmpty());
        shop.signIn(QStringLiteral("tenant-a"), QStringLiteral("access-a"));
        QCOMPARE(shop.statuses(), QStringList({"PENDING", "PENDING"}));
        QCOMPARE(shop.errors(), QStringList({"", ""}));
        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{2, 0, 0}));
        QCOMPARE(shop.server.requestsTo("POST", invoicesPath).last().header("Authorization"),
                 QByteArray("Bearer access-a"));
    }

    // A store whose product cache took a damaged page: its queued sales are carried into the
    // fresh store at opening, and they go out.
    void salesCarriedFromADamagedStoreAreSent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trovel.sqlite"));
        Shop shop;
        {
            auto store = SqliteLocalDatabase::open(path, shop.sessions);
            shop.useStore(*store);
            shop.queue(3);
            runTask(store->upsertProducts({{{"id", "p1"}, {"sku", "FEED-1"}, {"name", "Feed"}, {"active", 1}}}));
            shop.useStore(shop.memory);
        }
        damagePage(path, rootPageOf(path, QStringLiteral("products")));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be used")));
        auto store = SqliteLocalDatabase::open(path, shop.sessions);
        QVERIFY(store->recovery());
        QCOMPARE(store->recovery()->carriedSales, 3);
        shop.useStore(*store);
        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{3, 0, 0}));
        QCOMPARE(shop.sent(), allThreeSent);
    }

    // A second start while a run is under way waits for that run instead of posting its sales
    // again, then sends what was queued meanwhile; it reports both runs.
    void aStartDuringARunJoinsItAndSendsWhatCameMeanwhile()
    {
        Shop shop;
        shop.queue(1);
        FakeReply held = quoteReply("10");
        held.hold = true;
        shop.server.once("POST", quotePath, held);

        auto first = shop.sync->syncPendingInvoices();
        QVERIFY(shop.server.waitForRequests(1));
        runTask(shop.outbox->enqueueInvoice(saleId(2), payload(saleId(2))));
        auto second = shop.sync->syncPendingInvoices();
        shop.server.releaseHeld();

        QCOMPARE(runTask(std::move(first)), (SyncResult{1, 0, 1}));
        QCOMPARE(runTask(std::move(second)), (SyncResult{2, 0, 0}));
        QCOMPARE(shop.sent(), QStringList({"quote", "invoice sale-1", "quote", "invoice sale-2"}));
    }

    void joinedCallersShareAFailure()
    {
        Shop shop;
        shop.queue(1);
        FakeReply held = FakeReply::ok({{"total", "10"}});
        held.hold = true;
        shop.server.once("POST", quotePath, held);

        auto first = shop.sync->syncPendingInvoices();
        QVERIFY(shop.server.waitForRequests(1));
        auto second = shop.sync->syncPendingInvoices();
        shop.server.releaseHeld();
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(std::move(first)));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(std::move(second)));
        QCOMPARE(shop.server.requests().size(), 1);
        // The failed run is over: the next start runs afresh.
        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{1, 0, 0}));
    }

    void unreadableQuoteEndsTheRunAndKeepsWhatWasDone_data()
    {
        QTest::addColumn<int>("index");
        const auto cases = unreadableQuotes();
        for (int i = 0; i < int(cases.size()); ++i)
            QTest::newRow(cases[i].first) << i;
    }
    void unreadableQuoteEndsTheRunAndKeepsWhatWasDone()
    {
        QFETCH(int, index);
        Shop shop;
        shop.queue(3);
        shop.server.once("POST", quotePath, quoteReply("5"));
        shop.server.once("POST", quotePath, unreadableQuotes()[index].second);

        expectReadError(shop);
        QCOMPARE(shop.statuses(), QStringList({"SYNCED", "PENDING", "PENDING"}));
        QCOMPARE(shop.invoicePostsOf(saleId(2)), 0);

        // The next run neither loses nor repeats a sale.
        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{2, 0, 0}));
        QCOMPARE(shop.statuses(), QStringList({"SYNCED", "SYNCED", "SYNCED"}));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(shop.invoicePostsOf(saleId(i)), 1);
    }

    // A saved sale that cannot be read waits for review, kept as it is; the sales behind it go out.
    // So for a sale saved as text no build wrote, and for a row whose text is damaged in the file,
    // which the outbox still lists as a sale that cannot be read.
    void unreadableSavedSaleIsSetAsideAndTheRunGoesOn_data()
    {
        QTest::addColumn<bool>("damagedInTheFile");
        QTest::addColumn<QString>("saved");
        for (const auto& [name, saved] : unreadablePayloads())
            QTest::newRow(qPrintable(QStringLiteral("saved: ") + QString::fromLatin1(name))) << false << saved;
        QTest::newRow("damaged row: not JSON") << true << QStringLiteral("{\"client_transaction_id\": \"sale-2\", \"pay");
        QTest::newRow("damaged row: not an object") << true << QStringLiteral("[1,2]");
        QTest::newRow("damaged row: without its keys") << true << QStringLiteral("{\"status\":\"PENDING\"}");
    }
    void unreadableSavedSaleIsSetAsideAndTheRunGoesOn()
    {
        QFETCH(bool, damagedInTheFile);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trovel.sqlite"));
        Shop shop;
        std::unique_ptr<SqliteLocalDatabase> store;
        if (damagedInTheFile) {
            store = SqliteLocalDatabase::open(path, shop.sessions);
            shop.useStore(*store);
            shop.queue(3);
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side_door"));
            side.setDatabaseName(path);
            QVERIFY(side.open());
            {
                QSqlQuery damage(side);
                damage.prepare(QStringLiteral("UPDATE outbox SET row_json = ? WHERE client_transaction_id = ?"));
                damage.addBindValue(saved);
                damage.addBindValue(saleId(2));
                QVERIFY(damage.exec());
            }
            side.close();
            side = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("side_door"));
            QCOMPARE(shop.statuses(), QStringList({"PENDING", "PENDING", "PENDING"}));
        } else {
            runTask(shop.outbox->enqueueInvoice(saleId(1), payload(saleId(1))));
            runTask(shop.outbox->enqueueInvoice(saleId(2), saved));
            runTask(shop.outbox->enqueueInvoice(saleId(3), payload(saleId(3))));
        }

        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{2, 1, 0}));
        QCOMPARE(shop.statuses(), QStringList({"SYNCED", "FAILED", "SYNCED"}));
        QCOMPARE(shop.errors(), QStringList({"", "Saved sale data cannot be read", ""}));
        QCOMPARE(shop.sent(), QStringList({"quote", "invoice sale-1", "quote", "invoice sale-3"}));
        // Kept as it was found, for review.
        QCOMPARE(shop.rowsInQueueOrder().at(1)["payload_json"], Json(toStd(saved)));

        // Put back, it is set aside again, and nothing else is sent twice.
        runTask(shop.outbox->retryInvoice(saleId(2)));
        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{0, 1, 0}));
        QCOMPARE(shop.sent().size(), 4);
    }

    // The server has the invoice although its reply cannot be read: the sale counts as sent, so
    // no later run posts it again.
    void unreadableInvoiceReplyStillMarksTheSaleSent()
    {
        Shop shop;
        shop.queue(2);
        shop.server.once("POST", invoicesPath, invoiceReply(42));

        expectReadError(shop);
        QCOMPARE(shop.statuses(), QStringList({"SYNCED", "PENDING"}));
        QCOMPARE(shop.rowsInQueueOrder().at(0)["server_invoice_number"], Json());

        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{1, 0, 0}));
        QCOMPARE(shop.sent(), QStringList({"quote", "invoice sale-1", "quote", "invoice sale-2"}));
    }

    // Sent sales are written down a batch at a time, each write beside the next sales' requests;
    // a batch waits for the write before it, and the run ends once every sale is written down.
    void sentSalesAreWrittenDownInBatchesBesideTheNextRequests()
    {
        constexpr int batch = int(SyncService::salesPerStoreWrite);
        Shop shop;
        SlowOutbox outbox{shop.sessions};
        shop.useStore(outbox);
        shop.queue(2 * batch + 3);

        // The writes ended when each request came.
        std::vector<int> writtenAtRequest;
        connect(&shop.server, &FakeApiServer::requestArrived, this,
                [&] { writtenAtRequest.push_back(outbox.finished); });
        auto run = shop.sync->syncPendingInvoices();
        // The first batch's write is held: the second batch is sent meanwhile, with the next
        // quote, and then waits for it (checked below, from the writes ended at each request).
        QVERIFY(shop.server.waitForRequests(4 * batch + 1));
        QCOMPARE(outbox.writes, std::vector<std::size_t>({std::size_t(batch)}));
        QCOMPARE(shop.statuses().count(QStringLiteral("SYNCED")), 0);

        Q_EMIT outbox.gate.opened();
        QTRY_COMPARE(outbox.writes.size(), 2u);
        QCOMPARE(shop.statuses().count(QStringLiteral("SYNCED")), batch);
        outbox.holding = false;
        Q_EMIT outbox.gate.opened();
        QCOMPARE(runTask(std::move(run)), (SyncResult{2 * batch + 3, 0, 0}));
        QCOMPARE(outbox.writes, std::vector<std::size_t>({std::size_t(batch), std::size_t(batch), 3u}));
        QCOMPARE(shop.statuses(), QStringList(2 * batch + 3, QStringLiteral("SYNCED")));
        // Up to the next quote every request went while the first write was held; the first
        // invoice of the third batch waited for that write to end.
        QCOMPARE(writtenAtRequest.size(), std::size_t(4 * batch + 6));
        for (int i = 0; i < 4 * batch + 1; ++i)
            QCOMPARE(writtenAtRequest[i], 0);
        QVERIFY(writtenAtRequest[4 * batch + 1] >= 1);
    }

    // The process dies while the server holds the reply to the second invoice: no sale is lost.
    // The first sale's mark was still held, so every sale stays queued and the next run sends
    // each again under its own id, which the server answers as a repeat.
    void killedRunLosesNoSale()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trovel.sqlite"));
        Shop shop;
        {
            auto store = SqliteLocalDatabase::open(path, shop.sessions);
            for (int i = 1; i <= 3; ++i)
                runTask(store->enqueueInvoice(saleId(i), payload(saleId(i))));
        }
        FakeReply held = invoiceReply("INV-2");
        held.hold = true;
        shop.server.once("POST", invoicesPath, invoiceReply("INV-1"));
        shop.server.once("POST", invoicesPath, held);

        QProcess runner;
        runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        runner.start(trovel::test::builtPath(TROVEL_SYNC_RUNNER), {path, QStringLiteral("tenant-a"), shop.server.baseUrl()});
        QVERIFY2(runner.waitForStarted(), qPrintable(runner.errorString()));
        QVERIFY(shop.server.waitForRequests(4, 60000));
        QCOMPARE(shop.server.heldCount(), 1);
        runner.kill();  // SIGKILL: no destructor, no close
        QVERIFY(runner.waitForFinished());
        QCOMPARE(runner.exitStatus(), QProcess::CrashExit);

        auto store = SqliteLocalDatabase::open(path, shop.sessions);
        QVERIFY(!store->recovery());
        shop.useStore(*store);
        QCOMPARE(shop.statuses(), QStringList({"PENDING", "PENDING", "PENDING"}));
        shop.server.clearRequests();
        QCOMPARE(runTask(shop.sync->syncPendingInvoices()), (SyncResult{3, 0, 0}));
        QCOMPARE(shop.sent(), allThreeSent);
    }

};

QTEST_GUILESS_MAIN(SyncServiceTest)
#include "test_sync_service.moc"
