#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "features/reports/reports_api.h"
#include "fake_api_server.h"
#include "logged_in_api.h"
#include "run_task.h"

#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace trovel::test {

namespace {

const QString summaryPath = QStringLiteral("/api/v1/reports/stock-summary");

Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

Json line(const char* productId, const char* status)
{
    return {{"product_id", productId}, {"sku", "SKU-1"},      {"name", "Cattle feed 50 kg"},
            {"uom_code", "BAG"},       {"on_hand_qty", "12.5"}, {"reorder_level", "10"},
            {"reorder_target", "40"},  {"status", status},      {"stock_alert_enabled", false}};
}

Json summary(Json products)
{
    return {{"products", std::move(products)}, {"low_stock_count", 1}, {"out_of_stock_count", 0}};
}

}  // namespace

class ReportsApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedInApi> m_fixture;
    FakeApiServer* m_server = nullptr;
    ApiClient* m_api = nullptr;

    StockSummary fetch() { return runTask(ReportsApi(*m_api).stockSummary()); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<LoggedInApi>();
        QVERIFY(m_fixture->listening);
        m_server = &m_fixture->server;
        m_api = m_fixture->api.get();
    }

    void cleanup()
    {
        m_fixture.reset();
    }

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

        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().header("Authorization"), QByteArray("Bearer shop-access"));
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
        QVERIFY(!second.reorderLevel);
        QVERIFY(second.stockAlertEnabled);

        QVERIFY(!read.products[2].reorderLevel);
        QVERIFY(read.products[2].stockAlertEnabled);
    }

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
        const StockSummaryLine read = StockSummaryLine::fromJson(line("p-1", status.toUtf8().constData()));
        QCOMPARE(read.isLowStock(), low);
        QCOMPARE(read.isOutOfStock(), out);
    }

    void malformedReplyIsAReadError_data()
    {
        using Change = std::function<void(Json&)>;
        QTest::addColumn<Change>("change");
        QTest::newRow("no products") << Change([](Json& r) { r.erase("products"); });
        QTest::newRow("products not a list") << Change([](Json& r) { r["products"] = Json::object(); });
        QTest::newRow("product not an object") << Change([](Json& r) { r["products"].push_back("p-9"); });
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

    void malformedReplyIsAReadError()
    {
        QFETCH(std::function<void(Json&)>, change);
        Json reply = summary(Json::array({line("p-1", "OK")}));
        change(reply);
        m_server->on("GET", summaryPath, FakeReply::ok(reply));

        QVERIFY_THROWS_EXCEPTION(ReadError, fetch());
    }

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
};

}  // namespace trovel::test

QTEST_GUILESS_MAIN(trovel::test::ReportsApiTest)
#include "test_reports_api.moc"
