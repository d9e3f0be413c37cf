/*
 * Runs stock counts, reports and a product setting through the API classes of a demo shop and
 * checks the answers. Each test makes its own DemoShopClient, signs in as owner, and only then
 * builds an API object on `owner.api` and waits for its tasks with runTask. The count test also
 * reads on-hand units straight from the server's data, so a posting is checked on both sides of
 * the API. The report tests lean on the demo shop's starting data, partly as fixed figures and
 * partly as before-and-after differences.
 */
#include "core/api/api_error.h"
#include "demo_amount.h"
#include "demo_shop_client.h"
#include "demo_stock.h"
#include "features/stockcount/stock_count_api.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/reports/reports_api.h"
#include "shared/sales/pos_api.h"

#include <QtTest>

#include <algorithm>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString shopLocation = QStringLiteral("loc-shop");
const QString cattleFeed = QStringLiteral("prod-cattle-50");

// Takes the parsed value without checking it, so it is meant for literals that are known to be
// valid decimals.
Decimal dec(const QString& text)
{
    return Decimal::parse(text).value();
}

}  // namespace

class DemoStockReportsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows one count from start to posting and repeats each of those writes under its own key,
    // then takes a second count to cancellation.
    void aCountIsStartedOnceRecordedAndPosted()
    {
        DemoShopClient owner;
        QVERIFY(owner.signIn("owner", "Owner@123"));
        StockCountApi counts(*owner.api);

        // A start repeated under its key opens one count.
        const QString id = runTask(counts.startCount("CYCLE", shopLocation, "start-key"));
        QCOMPARE(runTask(counts.startCount("CYCLE", shopLocation, "start-key")), id);
        QCOMPARE(runTask(counts.list()).size(), 1u);
        QCOMPARE(runTask(counts.list()).front().locationName, "Main Shop, Perundurai Road");

        const std::vector<BatchOption> batches = runTask(counts.listBatchesForProduct(id, cattleFeed));
        QVERIFY(!batches.empty());
        const BatchOption& batch = batches.front();
        // Counting two above what the batch has makes the expected variance 2 whatever quantity
        // the demo data starts with.
        const Decimal counted = batch.availableQty + Decimal(2);
        runTask(counts.recordCount(id, cattleFeed, batch.id, counted, "Found behind the racks", "line-key"));
        // The same line under the same key must leave one line in the count, not two.
        runTask(counts.recordCount(id, cattleFeed, batch.id, counted, "Found behind the racks", "line-key"));
        StockCountDetail detail = runTask(counts.getDetail(id));
        QCOMPARE(detail.lines.size(), 1u);
        QCOMPARE(detail.lines[0].expectedQty, batch.availableQty);
        QCOMPARE(detail.lines[0].varianceQty, Decimal(2));
        QCOMPARE(detail.lines[0].reason, QString("Found behind the racks"));

        // Read before posting, because the check below compares the change and not an absolute
        // quantity. These units are thousandths, so the two extra bags appear as 2000.
        const qint64 before = demo::onHandUnitsAt(owner.server.data().shops.at(0), cattleFeed, shopLocation);
        const PostCountResult posted = runTask(counts.postCount(id, "post-key"));
        QCOMPARE(runTask(counts.postCount(id, "post-key")).linesAdjusted, posted.linesAdjusted);  // the repeat books nothing
        QCOMPARE(posted.linesAdjusted, 1);
        // 3160.00 over two bags means 1580.00 for one.
        QCOMPARE(posted.netValueDelta, dec("3160.00"));  // two bags at the selling price
        QCOMPARE(demo::onHandUnitsAt(owner.server.data().shops.at(0), cattleFeed, shopLocation), before + 2000);
        detail = runTask(counts.getDetail(id));
        QCOMPARE(detail.status, "POSTED");

        // Once posted, a count can no longer be cancelled, and the server answers with a conflict.
        // Cancelling therefore needs a second count, started under a different key.
        const std::optional<ApiError> late = apiErrorOf(counts.cancelCount(id, "cancel-key"));
        QVERIFY(late && late->statusCode() == 409);
        const QString other = runTask(counts.startCount("FULL", "loc-godown", "start-key-2"));
        runTask(counts.cancelCount(other, "cancel-key-2"));
        QCOMPARE(runTask(counts.getDetail(other)).status, "CANCELLED");
        QCOMPARE(runTask(counts.list()).front().id, other);  // newest first
    }

    void reportsComeFromWhatTheShopHolds()
    {
        DemoShopClient owner;
        QVERIFY(owner.signIn("owner", "Owner@123"));
        ReportsApi reports(*owner.api);

        const std::vector<StockOnHandLine> stock = runTask(reports.stockOnHand());
        QVERIFY(std::any_of(stock.begin(), stock.end(), [](const StockOnHandLine& line) { return line.expiringWithin30Days; }));
        // A product without batches may be listed, but only with nothing available.
        for (const StockOnHandLine& line : stock)
            QVERIFY(line.batchCount >= 1 || line.totalAvailable.isZero());

        const std::vector<CustomerBalance> balances = runTask(reports.customerBalances());
        const auto murugesan = std::find_if(balances.begin(), balances.end(),
                                            [](const CustomerBalance& c) { return c.customerId == "cust-murugesan"; });
        QVERIFY(murugesan != balances.end());
        QCOMPARE(murugesan->balance, dec("12450"));

        // The earlier invoices of the shop count in a period that holds them.
        const QDate today = QDate::currentDate();
        // The period is counted back from the current date, so the result depends on all three
        // invoices lying within the last 400 days.
        const SalesSummary year = runTask(reports.salesSummary(today.addDays(-400), today));
        QCOMPARE(year.invoiceCount, 3);
        QStringList methods;
        for (const TenderTotal& tender : year.byTender)
            methods << tender.method;
        // Compares the order of the tenders as well as their names.
        QCOMPARE(methods, (QStringList{"CREDIT", "CASH", "UPI"}));
        QCOMPARE(runTask(reports.salesSummary(today, today)).invoiceCount, 0);

        const std::vector<EodHistoryEntry> days = runTask(reports.eodHistory());
        QVERIFY(!days.empty());
        // The comparison is strict, so the newest day comes first and equal dates would still
        // pass.
        QVERIFY(std::is_sorted(days.begin(), days.end(),
                               [](const EodHistoryEntry& a, const EodHistoryEntry& b) { return a.businessDate > b.businessDate; }));
    }

    void aProductWithAlertsOffLeavesTheStockCounts()
    {
        DemoShopClient owner;
        QVERIFY(owner.signIn("owner", "Owner@123"));
        ReportsApi reports(*owner.api);
        const StockSummary before = runTask(reports.stockSummary());
        const auto low = std::find_if(before.products.begin(), before.products.end(),
                                      [](const StockSummaryLine& line) { return line.isLowStock(); });
        // Stops the test before `low` is dereferenced if the demo data holds no low product. `low`
        // points into `before`, which must stay alive until the product id has been used.
        QVERIFY(low != before.products.end());
        runTask(ProductAdminApi(*owner.api).setStockAlertEnabled(low->productId, false));
        const StockSummary after = runTask(reports.stockSummary());
        // Exactly one product was changed, so the count falls by one while the list keeps its
        // length.
        QCOMPARE(after.lowStockCount, before.lowStockCount - 1);
        QCOMPARE(after.products.size(), before.products.size());  // still listed
    }
};

// No widgets are created here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(DemoStockReportsTest)
#include "test_demo_stock_reports.moc"
