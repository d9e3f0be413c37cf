/*
 * Runs ReportsApi against a fake HTTP server and checks both the requests it sends and the structs
 * it builds from the replies. A test registers a canned reply on m_server, drives the coroutine to
 * its end with runTask, then inspects the result or the recorded requests, so the reply has to be
 * in place before the call. The small builders at the top give a well-formed stock summary, which
 * the malformed cases then break in one spot. A body of the wrong shape surfaces as ReadError, an
 * error reply from the server as ApiError.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "fake_api_server.h"
#include "logged_in_api_test.h"
#include "run_task.h"
#include "shared/reports/reports_api.h"

#include <QtTest>

#include <functional>
#include <memory>

// Lets a QTest data column carry a function. The macro specializes a Qt template, so it has to
// stand outside the trovel namespace and spell the type in full.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace trovel::test {

namespace {

const QString summaryPath = QStringLiteral("/api/v1/reports/stock-summary");

// The parse result is unwrapped without a check, so the text must be a valid decimal.
Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// Quantities are strings because the reader refuses JSON numbers for them. The alert flag is false
// on purpose: an absent flag reads as true, so a false result shows that the field was read.
Json line(const char* productId, const char* status)
{
    return {{"product_id", productId}, {"sku", "SKU-1"},      {"name", "Cattle feed 50 kg"},
            {"uom_code", "BAG"},       {"on_hand_qty", "12.5"}, {"reorder_level", "10"},
            {"reorder_target", "40"},  {"status", status},      {"stock_alert_enabled", false}};
}

// The counts stay 1 and 0 whatever products are passed in, so they need not agree with the lines.
Json summary(Json products)
{
    return {{"products", std::move(products)}, {"low_stock_count", 1}, {"out_of_stock_count", 0}};
}

}  // namespace

// The base class supplies m_server and the logged-in m_api. Qt Test pairs a slot with the slot of
// the same name ending in _data and runs it once per row of that table.
class ReportsApiTest : public LoggedInApiTest {
    Q_OBJECT

    StockSummary fetch() { return runTask(ReportsApi(*m_api).stockSummary()); }

private Q_SLOTS:
    // Covers three shapes of a line: optional fields present, absent and null. Absent and null
    // must read alike.
    void readsTheWholeSummaryInReplyOrder()
    {
        Json bare = {{"product_id", "p-2"}, {"sku", "SKU-2"}, {"name", "Mineral mix"}, {"uom_code", "KG"},
                     {"on_hand_qty", "0"},  {"status", "OUT_OF_STOCK"}};
        Json nulls = line("p-3", "OK");
        nulls["reorder_level"] = nullptr;
        nulls["reorder_target"] = nullptr;
        nulls["stock_alert_enabled"] = nullptr;
        Json reply = summary(Json::array({line("p-1", "LOW_STOCK"), bare, nulls}));
        // The server's counts are kept as given, not recounted from the lines.
        reply["low_stock_count"] = 7;
        reply["out_of_stock_count"] = 3;
        m_server->on("GET", summaryPath, FakeReply::ok(reply));

        const StockSummary read = fetch();

        // A single request also shows that the summary needs no follow-up calls.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().header("Authorization"), QByteArray("Bearer shop-access"));
        // Counting the lines would give one low and one out, so 7 and 3 can come only from the
        // reply's own fields.
        QCOMPARE(read.lowStockCount, 7);
        QCOMPARE(read.outOfStockCount, 3);
        QCOMPARE(read.products.size(), std::size_t(3));

        const StockSummaryLine& first = read.products[0];
        QCOMPARE(first.productId, "p-1");
        QCOMPARE(first.sku, "SKU-1");
        QCOMPARE(first.name, "Cattle feed 50 kg");
        QCOMPARE(first.uomCode, "BAG");
        QVERIFY(first.onHandQty == dec("12.5"));
        QVERIFY(first.reorderLevel == dec("10"));
        QCOMPARE(first.status, "LOW_STOCK");
        QVERIFY(!first.stockAlertEnabled);

        const StockSummaryLine& second = read.products[1];
        QCOMPARE(second.productId, "p-2");
        QVERIFY(second.onHandQty.isZero());
        // A missing level is unset rather than zero, while a missing alert flag means alerts are
        // on.
        QVERIFY(!second.reorderLevel);
        QVERIFY(second.stockAlertEnabled);

        QVERIFY(!read.products[2].reorderLevel);
        QVERIFY(read.products[2].stockAlertEnabled);
    }

    // The status is matched exactly, including case. Text that matches neither value sets neither
    // flag and is not an error.
    void statusFlags_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("out");
        QTest::newRow("low") << "LOW_STOCK" << true << false;
        QTest::newRow("out") << "OUT_OF_STOCK" << false << true;
        QTest::newRow("lower-case low") << "low_stock" << false << false;
        QTest::newRow("lower-case out") << "out_of_stock" << false << false;
        QTest::newRow("ok") << "OK" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void statusFlags()
    {
        QFETCH(QString, status);
        QFETCH(bool, low);
        QFETCH(bool, out);
        // Parses one line without the server. The temporary byte array behind constData() lives
        // until the end of this statement, so the pointer is valid throughout the call.
        const StockSummaryLine read = StockSummaryLine::fromJson(line("p-1", status.toUtf8().constData()));
        QCOMPARE(read.isLowStock(), low);
        QCOMPARE(read.isOutOfStock(), out);
    }

    // A row holds one edit to a good reply. The optional fields may be absent or null, but a value
    // of the wrong type in them still fails the whole reply.
    void malformedReplyIsAReadError_data()
    {
        using Change = std::function<void(Json&)>;
        QTest::addColumn<Change>("change");
        QTest::newRow("no products") << Change([](Json& r) { r.erase("products"); });
        QTest::newRow("products not a list") << Change([](Json& r) { r["products"] = Json::object(); });
        // Lands after a good line, so one bad element is enough to reject the list.
        QTest::newRow("product not an object") << Change([](Json& r) { r["products"].push_back("p-9"); });
        // A whole-valued float is refused too: counts must be JSON integers.
        QTest::newRow("count 3.0") << Change([](Json& r) { r["low_stock_count"] = 3.0; });
        QTest::newRow("count as text") << Change([](Json& r) { r["out_of_stock_count"] = "3"; });
        QTest::newRow("no count") << Change([](Json& r) { r.erase("out_of_stock_count"); });
        QTest::newRow("quantity a number") << Change([](Json& r) { r["products"][0]["on_hand_qty"] = 12; });
        QTest::newRow("quantity not decimal") << Change([](Json& r) { r["products"][0]["on_hand_qty"] = "twelve"; });
        QTest::newRow("no sku") << Change([](Json& r) { r["products"][0].erase("sku"); });
        QTest::newRow("null name") << Change([](Json& r) { r["products"][0]["name"] = nullptr; });
        QTest::newRow("reorder level a number") << Change([](Json& r) { r["products"][0]["reorder_level"] = 10; });
        QTest::newRow("reorder target not decimal") << Change([](Json& r) { r["products"][0]["reorder_target"] = "lots"; });
        QTest::newRow("alert flag a string") << Change([](Json& r) { r["products"][0]["stock_alert_enabled"] = "true"; });
        QTest::newRow("empty object") << Change([](Json& r) { r = Json::object(); });
    }

    // The edit has to run before the reply is registered. The base reply holds one product because
    // the rows address index 0.
    void malformedReplyIsAReadError()
    {
        QFETCH(std::function<void(Json&)>, change);
        Json reply = summary(Json::array({line("p-1", "OK")}));
        change(reply);
        m_server->on("GET", summaryPath, FakeReply::ok(reply));

        QVERIFY_THROWS_EXCEPTION(ReadError, fetch());
    }

    // A 403 marked as retryable is an unlikely pair, so the flag is checked as something the reply
    // states, not as a guess from the status.
    void apiErrorPassesThroughUnchanged()
    {
        m_server->on("GET", summaryPath, FakeReply::error(403, "FORBIDDEN", "No report access", true));
        try {
            fetch();
            QFAIL("the call did not fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "FORBIDDEN");
            QCOMPARE(error.message(), "No report access");
            QCOMPARE(error.statusCode(), 403);
            QVERIFY(error.retryable());
        }
    }

    // Three endpoints share one server here, so last() is read right after a call to get that
    // call's request.
    void otherReportsReadTheirListsInOrder()
    {
        // The first product leaves out the expiry fields, which must read as false and no date;
        // the second carries both.
        m_server->on("GET", "/api/v1/reports/stock-on-hand",
                     FakeReply::ok({{"products",
                                     Json::array({{{"product_id", "p1"}, {"sku", "S1"}, {"name", "Feed"},
                                                   {"total_available", "40.000"}, {"batch_count", 3}},
                                                  {{"product_id", "p2"}, {"sku", "S2"}, {"name", "Mix"},
                                                   {"total_available", "2.5"}, {"batch_count", 1},
                                                   {"expiring_within_30_days", true}, {"nearest_expiry", "2025-04-30"}}})}}));
        const std::vector<StockOnHandLine> stock = runTask(ReportsApi(*m_api).stockOnHand());
        QCOMPARE(stock.size(), 2u);
        QVERIFY(!stock[0].expiringWithin30Days);
        QVERIFY(!stock[0].nearestExpiry);
        QCOMPARE(stock[1].nearestExpiry, QDate(2025, 4, 30));

        m_server->on("GET", "/api/v1/reports/eod-history",
                     FakeReply::ok({{"sessions", Json::array({{{"business_date", "2025-03-07"}, {"opening_cash", "500"},
                                                               {"cash_sales", "1200.50"}, {"cash_refunds", "0"},
                                                               {"expected_cash", "1700.50"}, {"actual_cash", nullptr},
                                                               {"status", "OPEN"}}})}}));
        const std::vector<EodHistoryEntry> days = runTask(ReportsApi(*m_api).eodHistory());
        // Called without arguments, the history request has no query string at all.
        QCOMPARE(m_server->requests().last().target(), "/api/v1/reports/eod-history");
        QCOMPARE(days.at(0).businessDate, QDate(2025, 3, 7));
        // actual_cash is null and variance is absent; both end up unset.
        QVERIFY(!days[0].actualCash && !days[0].variance);

        m_server->on("GET", "/api/v1/reports/sales-summary",
                     FakeReply::ok({{"invoice_count", 4}, {"gross_sales", "1234.5"}, {"discount_total", "0"},
                                    {"tax_total", "61.73"}, {"net_sales", "1296.23"}, {"by_tender", Json::array()}}));
        // Equal dates are still sent as both ends of the range, in ISO form.
        const SalesSummary sales = runTask(ReportsApi(*m_api).salesSummary(QDate(2025, 3, 7), QDate(2025, 3, 7)));
        QCOMPARE(m_server->requests().last().target(), "/api/v1/reports/sales-summary?date_from=2025-03-07&date_to=2025-03-07");
        // An empty tender list is valid, whereas a missing one is a read error in the table below.
        QVERIFY(sales.byTender.empty());
    }

    // Bodies are raw bytes so that a row can also send nothing: a 200 with an empty body is a read
    // error, not an empty report.
    void malformedReportsAreReadErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("sales without by_tender")
            << "/api/v1/reports/sales-summary"
            << QByteArray(R"({"invoice_count":1,"gross_sales":"1","discount_total":"0","tax_total":"0","net_sales":"1"})");
        // Differs from a good body in one amount, the bare 1 of gross_sales; the other amounts are
        // strings.
        QTest::newRow("sales amount as a number")
            << "/api/v1/reports/sales-summary"
            << QByteArray(R"({"invoice_count":1,"gross_sales":1,"discount_total":"0","tax_total":"0","net_sales":"1","by_tender":[]})");
        QTest::newRow("empty sales body") << "/api/v1/reports/sales-summary" << QByteArray();
        QTest::newRow("balance as a number")
            << "/api/v1/reports/customer-balances"
            << QByteArray(R"({"customers":[{"customer_id":"c1","name":"A","balance":5000,"credit_limit":"5000"}]})");
        QTest::newRow("empty balances body") << "/api/v1/reports/customer-balances" << QByteArray();
        QTest::newRow("empty history body") << "/api/v1/reports/eod-history" << QByteArray();
        QTest::newRow("batch count as text")
            << "/api/v1/reports/stock-on-hand"
            << QByteArray(R"({"products":[{"product_id":"p","sku":"s","name":"n","total_available":"1","batch_count":"1"}]})");
    }

    void malformedReportsAreReadErrors()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        m_server->on("GET", path, FakeReply::raw(200, body, "application/json"));
        ReportsApi reports(*m_api);
        // The methods return different types, so this coroutine drops the results and gives
        // runTask one type. It reads its captures through the closure, so both call and reports
        // must outlive the run. The last branch takes any path not matched above; a row for
        // another endpoint needs its own branch.
        const auto call = [&]() -> QCoro::Task<> {
            if (path.endsWith("sales-summary"))
                co_await reports.salesSummary(QDate(2025, 3, 1), QDate(2025, 3, 31));
            else if (path.endsWith("customer-balances"))
                co_await reports.customerBalances();
            else if (path.endsWith("eod-history"))
                co_await reports.eodHistory();
            else
                co_await reports.stockOnHand();
        };
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(call()));
    }
};

}  // namespace trovel::test

// Starts a core application without a GUI. The moc output is included below because the Q_OBJECT
// class lives in this source file.
QTEST_GUILESS_MAIN(trovel::test::ReportsApiTest)
#include "test_reports_api.moc"
