/*
 * Posts a goods-received note and a contra through the typed API clients of a signed-in demo shop,
 * then reads the effects back through other APIs. Each test records the balance and the stock
 * first, posts, repeats the post with the same key, and compares against the recorded figures plus
 * or minus a worked amount. The comparisons are therefore relative to the seeded data, while the
 * counts of notes and the seeded note's details are fixed to it. The helpers above the class build
 * the drafts and read the stock.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "demo_shop_client.h"
#include "features/contra/contra_api.h"
#include "features/procurement/procurement_api.h"
#include "run_task.h"
#include "shared/customers/customer_api.h"
#include "shared/reports/reports_api.h"
#include "shared/suppliers/supplier_api.h"

#include <QtTest>

namespace trovel::test {

namespace {

// The text must be a valid decimal, since the parsed optional is dereferenced unchecked.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

Product product(const char* id, const char* uom)
{
    Product found;
    found.id = id;
    found.defaultPurchaseUomId = uom;
    return found;
}

// 20 bags of cattle feed at 845.50, weighed at 1000 kg gross with the given tare.
GRNPost cattleFeedNote(const char* tare)
{
    // Value comes from quantity and rate, 20 x 845.50 = 16910; the weights set below only feed the
    // net weight and the tare check.
    GRNLineDraft line{product("prod-cattle-50", "uom-bag"), "CF-2612", std::nullopt, QDate(2027, 6, 30),
                      dec("20"), dec("845.50"), "ACCEPTED"};
    line.captureWeight = true;
    line.grossWeightKg = dec("1000");
    line.measuredTareKg = dec(tare);
    return GRNPost{"sup-kongu-agro", "loc-godown", {line}, "KAP/901", "TN 36 C 77"};
}

// Reads the per-product figure of the stock summary, so goods taken in at loc-godown and at
// loc-shop both show in it. A product that is not listed yields a default Decimal.
Decimal onHand(ApiClient& api, const char* productId)
{
    for (const StockSummaryLine& line : runTask(ReportsApi(api).stockSummary()).products) {
        if (line.productId == QLatin1String(productId))
            return line.onHandQty;
    }
    return Decimal();
}

}  // namespace

class DemoGoodsInTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPostedNoteRaisesThePayableAndTheStock()
    {
        DemoShopClient shop;
        QVERIFY(shop.signIn("owner", "Owner@123"));
        SupplierApi suppliers(*shop.api);
        const Decimal payableBefore = runTask(suppliers.getDetail("sup-kongu-agro")).outstandingPayable;
        const Decimal stockBefore = onHand(*shop.api, "prod-cattle-50");

        // Over the tare threshold: refused until overridden with a reason.
        const std::optional<ApiError> conflict =
            apiErrorOf(ProcurementApi(*shop.api).postGRN(cattleFeedNote("60"), "key-tare"));
        QVERIFY(conflict);
        QCOMPARE(conflict->code(), "CONFLICT");
        QVERIFY(conflict->message().contains("tare weight exceeds"));

        // The override needs a key other than the refused attempt's "key-tare", and carries both
        // the flag and its reason.
        GRNPost overridden = cattleFeedNote("60");
        overridden.overrideTare = true;
        overridden.overrideTareReason = "Wet jute bags";
        const PostGRNResult posted = runTask(ProcurementApi(*shop.api).postGRN(overridden, "key-1"));
        QVERIFY(posted.grnNumber.startsWith("GRN/"));
        // The same key again is the same note, booked once.
        QCOMPARE(runTask(ProcurementApi(*shop.api).postGRN(overridden, "key-1")).grnNumber, posted.grnNumber);

        // One booking raises the payable by 20 x 845.50 = 16910; had the repeated key booked
        // again, the rise would be 33820.
        QVERIFY(runTask(suppliers.getDetail("sup-kongu-agro")).outstandingPayable == payableBefore + dec("16910"));
        const std::vector<SupplierLedgerEntry> ledger = runTask(suppliers.getLedger("sup-kongu-agro"));
        QCOMPARE(ledger.front().documentType, "GRN");
        QVERIFY(ledger.front().credit == dec("16910"));
        QVERIFY(onHand(*shop.api, "prod-cattle-50") == stockBefore + dec("20"));

        GRNHistoryApi history(*shop.api);
        // The lower-case query still finds the supplier "Kongu Agro Products", and the note just
        // posted comes first.
        const std::vector<GRNSummary> found = runTask(history.list("kongu"));
        QCOMPARE(found.size(), 2u);  // the seeded note of oil cakes too
        QCOMPARE(found.front().grnNumber, posted.grnNumber);
        QCOMPARE(runTask(history.list(posted.grnNumber)).size(), 1u);
        // An empty query lists all notes: the one just posted and five that were there before it.
        QCOMPARE(runTask(history.list("")).size(), 6u);

        const GRNDetail detail = runTask(history.getDetail(found.front().id));
        QCOMPARE(detail.supplierName, "Kongu Agro Products");
        QCOMPARE(detail.vehicleNo, std::optional<QString>("TN 36 C 77"));
        // Net weight is gross less measured tare: 1000 - 60 = 940.00 kg.
        QCOMPARE(detail.netWeightKg->toFixed(2), "940.00");
        QCOMPARE(detail.lines.at(0).uomCode, "BAG");
        QVERIFY(detail.lines.at(0).value() == dec("16910"));

        const GRNDetail seeded = runTask(history.getDetail("grn-seed-1"));
        QCOMPARE(seeded.grnNumber, "GRN-0001");
        QVERIFY(seeded.lines.at(0).value() == dec("85000"));
    }

    void aContraCreditsTheCustomerAndTakesTheGoodsIn()
    {
        DemoShopClient shop;
        QVERIFY(shop.signIn("owner", "Owner@123"));
        CustomerApi customers(*shop.api);
        const Decimal owedBefore = runTask(customers.getDetail("cust-murugesan")).outstandingBalance;
        const Decimal stockBefore = onHand(*shop.api, "prod-cattle-50");

        // A contra accepts part of a bag: 2.5 x 1250 = 3125, the amount taken off what the
        // customer owes.
        ContraLineDraft line{product("prod-cattle-50", "uom-bag"), "CF-RET", std::nullopt, std::nullopt, dec("2.5"),
                             dec("1250"), "ACCEPTED"};
        const ContraPost contra{"cust-murugesan", {line}, "loc-shop", "Unopened bags"};
        const PostContraResult posted = runTask(ContraApi(*shop.api).postContra(contra, "key-c"));
        QVERIFY(posted.totalValue == dec("3125"));
        QCOMPARE(runTask(ContraApi(*shop.api).postContra(contra, "key-c")).contraNumber, posted.contraNumber);

        QVERIFY(runTask(customers.getDetail("cust-murugesan")).outstandingBalance == owedBefore - dec("3125"));
        const std::vector<LedgerEntry> ledger = runTask(customers.getLedger("cust-murugesan"));
        // Searched by document type, so the check does not depend on where the entry stands in the
        // ledger.
        const auto credit = std::find_if(ledger.begin(), ledger.end(),
                                         [](const LedgerEntry& entry) { return entry.documentType == "CONTRA"; });
        QVERIFY(credit != ledger.end());
        QVERIFY(credit->credit == dec("3125"));
        // Exactly one entry shows that the repeat with "key-c" returned the first contra and
        // booked nothing.
        QCOMPARE(std::count_if(ledger.begin(), ledger.end(),
                               [](const LedgerEntry& entry) { return entry.documentType == "CONTRA"; }),
                 1);
        QVERIFY(onHand(*shop.api, "prod-cattle-50") == stockBefore + dec("2.5"));
    }
};

}  // namespace trovel::test

// The guiless main runs the slots under a QCoreApplication; the .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(trovel::test::DemoGoodsInTest)
#include "test_demo_goods_in.moc"
