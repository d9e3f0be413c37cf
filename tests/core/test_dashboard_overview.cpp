/*
 * Checks how the dashboard report is requested, read into DashboardOverview and rejected when
 * malformed. Cases that use fetch() first register a canned reply on the fixture's fake server,
 * then run the API's task and look at the record or the exception. The others hand an edited
 * overviewSample() straight to DashboardOverview::fromJson. The unedited sample has to read
 * without error, since each malformed row changes one place in it and puts the ReadError down to
 * that change.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "dashboard_overview_sample.h"
#include "fake_api_server.h"
#include "features/dashboard/dashboard_overview_api.h"
#include "logged_in_api_test.h"
#include "run_task.h"

#include <QtTest>

#include <functional>
#include <memory>

// Lets the function type be a QTest data column. The macro has to stand at global scope, outside
// the trovel namespaces.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace trovel::test {

namespace {

const QString overviewPath = QStringLiteral("/api/v1/reports/dashboard");

// value() throws on text that does not parse, so a mistyped amount fails the test instead of being
// compared.
Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

DashboardOverview withNetSales(const char* today, const char* yesterday)
{
    Json reply = overviewSample();
    reply["today"]["net_sales"] = today;
    reply["yesterday"]["net_sales"] = yesterday;
    return DashboardOverview::fromJson(reply);
}

}  // namespace

class DashboardOverviewTest : public LoggedInApiTest {
    Q_OBJECT

    DashboardOverview fetch() { return runTask(DashboardOverviewApi(*m_fixture->api).fetch()); }

private Q_SLOTS:
    void readsTheWholeOverview()
    {
        m_fixture->server.on("GET", overviewPath, FakeReply::ok(overviewSample()));

        const DashboardOverview read = fetch();

        // One call must cause exactly one request, without a query string and with the session's
        // bearer token.
        QCOMPARE(m_fixture->server.requests().size(), 1);
        QCOMPARE(m_fixture->server.requests().first().query, QString());
        QCOMPARE(m_fixture->server.requests().first().header("Authorization"), QByteArray("Bearer shop-access"));
        QCOMPARE(read.today.invoiceCount, 3);
        QVERIFY(read.today.netSales == dec("1500"));
        QCOMPARE(read.last30Days.byTender.size(), std::size_t(3));
        QCOMPARE(read.last30Days.byTender[2].method, "UPI");
        QVERIFY(read.last30Days.byTender[2].total == dec("100"));

        QCOMPARE(read.salesTrend.size(), std::size_t(2));
        // A bare day and a date-time both read as their calendar date.
        QCOMPARE(read.salesTrend[0].date, QDate(2026, 12, 13));
        QCOMPARE(read.salesTrend[1].date, QDate(2026, 12, 14));
        QCOMPARE(read.salesTrend[1].invoiceCount, 2);

        QCOMPARE(read.topProducts.front().name, "Cattle feed 50 kg");
        QVERIFY(read.topProducts.front().revenue == dec("9000"));
        QCOMPARE(read.stockHealth.totalProducts, 6);
        QCOMPARE(read.stockHealth.outOfStock, 1);
        QVERIFY(read.stockHealth.totalStockValue == dec("125000"));
        QCOMPARE(read.receivables.front().name, "Murugan Dairy");
        QVERIFY(read.totalPayables == dec("2400"));
        QVERIFY(read.payables.front().payable == dec("2400"));

        const RecentInvoiceLine& paid = read.recentInvoices[0];
        QCOMPARE(paid.customerName, std::optional<QString>(QStringLiteral("Murugan Dairy")));
        QCOMPARE(paid.finalizedAt, std::optional<QDateTime>(QDateTime(QDate(2026, 12, 14), QTime(10, 15), Qt::UTC)));
        const RecentInvoiceLine& walkIn = read.recentInvoices[1];
        // A missing customer or finalizing time must come out as an empty optional, not as an
        // empty text or an invalid date-time.
        QVERIFY(!walkIn.customerName);
        QVERIFY(!walkIn.finalizedAt);
        QCOMPARE(walkIn.paymentStatus, "PENDING");
    }

    void optionalInvoiceKeys()
    {
        // The first sample invoice has both values, so the empty optionals below come from these
        // edits: null and an absent key read alike.
        Json reply = overviewSample();
        reply["recent_invoices"][0]["finalized_at"] = nullptr;
        reply["recent_invoices"][0].erase("customer_name");
        const DashboardOverview read = DashboardOverview::fromJson(reply);
        QVERIFY(!read.recentInvoices[0].finalizedAt);
        QVERIFY(!read.recentInvoices[0].customerName);
    }

    void malformedReplyIsAReadError_data()
    {
        using Change = std::function<void(Json&)>;
        QTest::addColumn<Change>("change");
        // 3.0 equals 3 but is stored as a floating-point number, and counts accept integers only.
        QTest::newRow("count 3.0") << Change([](Json& r) { r["today"]["invoice_count"] = 3.0; });
        QTest::newRow("trend count 3.0") << Change([](Json& r) { r["sales_trend"][0]["invoice_count"] = 3.0; });
        QTest::newRow("stock count 3.0") << Change([](Json& r) { r["stock_health"]["in_stock"] = 3.0; });
        QTest::newRow("no yesterday") << Change([](Json& r) { r.erase("yesterday"); });
        QTest::newRow("no total payables") << Change([](Json& r) { r.erase("total_payables"); });
        QTest::newRow("unparsable net sales") << Change([](Json& r) { r["today"]["net_sales"] = "12,00"; });
        // Amounts must be JSON text, so even a whole number such as 5000 is refused.
        QTest::newRow("amount as a number") << Change([](Json& r) { r["total_receivables"] = 5000; });
        QTest::newRow("unparsable trend date") << Change([](Json& r) { r["sales_trend"][0]["date"] = "13/12/2026"; });
        // The shape is right here, but February has no 30th day, so the calendar is checked as
        // well as the pattern.
        QTest::newRow("impossible trend day") << Change([](Json& r) { r["sales_trend"][0]["date"] = "2026-02-30"; });
        QTest::newRow("unparsable finalized_at")
            << Change([](Json& r) { r["recent_invoices"][0]["finalized_at"] = "yesterday"; });
        // Kept out of the records, but still checked.
        QTest::newRow("dropped gross sales missing") << Change([](Json& r) { r["last_30_days"].erase("gross_sales"); });
        QTest::newRow("dropped qty sold unparsable") << Change([](Json& r) { r["top_products"][0]["qty_sold"] = "x"; });
        QTest::newRow("dropped sku missing") << Change([](Json& r) { r["top_products"][0].erase("sku"); });
        QTest::newRow("dropped credit limit a number")
            << Change([](Json& r) { r["receivables"][0]["credit_limit"] = 0; });
        QTest::newRow("dropped supplier id missing") << Change([](Json& r) { r["payables"][0].erase("supplier_id"); });
        QTest::newRow("list element not an object") << Change([](Json& r) { r["receivables"].push_back("c-9"); });
        QTest::newRow("tender total missing") << Change([](Json& r) { r["today"]["by_tender"][0].erase("total"); });
    }

    void malformedReplyIsAReadError()
    {
        QFETCH(std::function<void(Json&)>, change);
        Json reply = overviewSample();
        change(reply);
        m_fixture->server.on("GET", overviewPath, FakeReply::ok(reply));
        QVERIFY_THROWS_EXCEPTION(ReadError, fetch());
    }

    void requestFailureIsTheApiError()
    {
        m_fixture->server.on("GET", overviewPath,
                             FakeReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("No reports for you")));
        // A try block is used rather than the throws macro so that the error's code can be
        // checked. QFAIL ends the test if fetch() does not throw.
        try {
            fetch();
            QFAIL("expected an ApiError");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "FORBIDDEN");
        }
    }

    // Growth is the change divided by the absolute value of yesterday's sales, in percent. 1500
    // after 1200 gives 300 / 1200 = 25. 100 after -100 gives 200 / 100 = 200, where dividing by
    // -100 would turn the rise into a fall.
    void growth_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("yesterday");
        QTest::addColumn<bool>("hasGrowth");
        QTest::addColumn<double>("growth");
        QTest::newRow("rise") << "1500.00" << "1200.00" << true << 25.0;
        QTest::newRow("fall") << "600.00" << "1200.00" << true << -50.0;
        // With zero yesterday there is nothing to divide by, so no figure is given, whatever today
        // holds. The 0.0 in the growth column is then unused.
        QTest::newRow("both zero") << "0.00" << "0.00" << false << 0.0;
        QTest::newRow("zero yesterday") << "250.00" << "0.00" << false << 0.0;
        // After a day of net refunds a better day still reads as a rise.
        QTest::newRow("after a negative day") << "100.00" << "-100.00" << true << 200.0;
        QTest::newRow("deeper into refunds") << "-300.00" << "-100.00" << true << -200.0;
    }

    void growth()
    {
        QFETCH(QString, today);
        QFETCH(QString, yesterday);
        QFETCH(bool, hasGrowth);
        QFETCH(double, growth);
        // The toUtf8() temporaries live until the end of this full expression, so the pointers
        // stay valid while the overview is built.
        const std::optional<double> read =
            withNetSales(today.toUtf8().constData(), yesterday.toUtf8().constData()).netSalesGrowthPct();
        // QCOMPARE returns on a mismatch, so the optional is dereferenced below only when it holds
        // a value.
        QCOMPARE(read.has_value(), hasGrowth);
        if (hasGrowth)
            QCOMPARE(*read, growth);
    }
};

}  // namespace trovel::test

QTEST_GUILESS_MAIN(trovel::test::DashboardOverviewTest)
#include "test_dashboard_overview.moc"
