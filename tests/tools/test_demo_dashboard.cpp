/*
 * Fetches the dashboard overview through the API client and checks it two ways: against itself,
 * where parts must add up to their totals, and against the customer balances the reports API gives
 * for the same shop. A second sign-in checks that a cashier is refused. Each call is a coroutine
 * that runTask drives to its end, so the checks read in plain order.
 */
#include "core/api/api_error.h"
#include "demo_shop_client.h"
#include "features/dashboard/dashboard_overview_api.h"
#include "shared/reports/reports_api.h"

#include <QtTest>

#include <algorithm>

using namespace trovel;
using namespace trovel::test;

class DemoDashboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The real client reads the demo's overview, and its figures agree with the shop's reports.
    void theOverviewReadsAndAgreesWithTheReports()
    {
        DemoShopClient owner;
        QVERIFY(owner.signIn("owner", "Owner@123"));
        const DashboardOverview overview = runTask(DashboardOverviewApi(*owner.api).fetch());

        QCOMPARE(overview.salesTrend.size(), std::size_t(14));
        QCOMPARE(overview.salesTrend.back().date, QDate::currentDate());
        QVERIFY(overview.yesterday.invoiceCount > 0);
        QVERIFY(overview.netSalesGrowthPct().has_value());
        QVERIFY(overview.last30Days.byTender.size() >= 3);
        QVERIFY(!overview.topProducts.empty());
        // The comparison is "greater than", so this asks for falling revenue and lets ties pass:
        // 500, 300, 300 is sorted, 300, 500 is not.
        QVERIFY(std::is_sorted(overview.topProducts.begin(), overview.topProducts.end(),
                               [](const TopProductLine& a, const TopProductLine& b) { return a.revenue > b.revenue; }));
        QVERIFY(!overview.recentInvoices.empty());
        // At least one recent invoice has to come without a customer name, so that reading the
        // absent value is exercised.
        QVERIFY(std::any_of(overview.recentInvoices.begin(), overview.recentInvoices.end(),
                            [](const RecentInvoiceLine& line) { return !line.customerName; }));

        const DashboardStockHealth& health = overview.stockHealth;
        // The three stock bands have to add up to the product total, so a single product left out
        // or counted twice shows here.
        QCOMPARE(health.inStock + health.lowStock + health.outOfStock, health.totalProducts);
        QVERIFY(health.totalStockValue > Decimal(0));

        ReportsApi reports(*owner.api);
        Decimal owed;
        for (const CustomerBalance& customer : runTask(reports.customerBalances()))
            owed += customer.balance;
        QCOMPARE(overview.totalReceivables, owed);
        // Equal sums could hide a missing customer whose balance is zero; the row counts would
        // differ.
        QCOMPARE(overview.receivables.size(), runTask(reports.customerBalances()).size());
        Decimal payable;
        for (const PayableLine& line : overview.payables)
            payable += line.payable;
        QCOMPARE(overview.totalPayables, payable);
        QVERIFY(!overview.payables.empty());
    }

    void theOverviewNeedsReportView()
    {
        DemoShopClient cashier;
        QVERIFY(cashier.signIn("cashier", "Cashier@123"));
        try {
            // runTask rethrows the task's failure, which takes a refusal to the catch below; QFAIL
            // is reached only when the fetch succeeds.
            runTask(DashboardOverviewApi(*cashier.api).fetch());
            QFAIL("expected a refusal");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "FORBIDDEN");
        }
    }
};

QTEST_GUILESS_MAIN(DemoDashboardTest)
#include "test_demo_dashboard.moc"
