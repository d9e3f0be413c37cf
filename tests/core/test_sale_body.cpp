/*
 * Follows one sale record through each form it takes: built by the checkout factories, saved as
 * JSON, read back, priced, and turned into the body that is posted. Expected JSON is compared as
 * whole text, so key order and decimal formatting are part of the contract here. Saved sales are
 * read in two ways: fromJson takes parsed JSON, while readSavedSale takes raw text and gives an
 * empty result for what it cannot read. The tests need no server, because requestJson shows what
 * would be posted.
 */
#include "core/json/json.h"
#include "core/json/read_error.h"
#include "shared/sales/sale_body.h"

#include <QtTest>

using namespace trovel;

namespace {

// The parse result is unwrapped without a check, so this is meant for literals that are valid
// decimals.
Decimal dec(const char* text) { return Decimal::parse(std::string_view(text)).value(); }

// The quantity 2.50 is expected as "2.5" in the JSON below: quantities lose trailing zeros, while
// tender amounts are written with two places, so 680.5 goes out as "680.50".
const std::vector<SaleLine> twoLines = {{"p1", dec("2.50")}, {"p2", dec("1")}};
const QByteArray twoLinesJson = R"([{"product_id":"p1","quantity":"2.5"},{"product_id":"p2","quantity":"1"}])";

QByteArray text(const Json& value) { return toJsonBytes(value); }

// A sale with every optional part filled in. The factory takes no transaction id or override, so
// these are set afterwards; each call returns a new object that a test may alter.
SaleBody split()
{
    // The closing true is the split flag, which the saved form writes as "split":true.
    SaleBody sale = SaleBody::charged("loc-1", twoLines, QStringLiteral("cust-9"),
                                      {{TenderInput::cash, dec("500")}, {TenderInput::upi, dec("680.5")}}, true);
    sale.overrideCreditLimit = true;
    sale.overrideReason = QStringLiteral("Known buyer");
    sale.clientTransactionId = QStringLiteral("sale-1");
    return sale;
}

}  // namespace

// The one record of a sale as it goes out: what the outbox saves and the sync reads back is what
// the checkout posts.
class SaleBodyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chargedSaleIsSavedAndPostedWithEveryField()
    {
        const SaleBody sale = split();
        // The saved form carries tender_method and split beside the tenders, and its tender_method
        // matches the first tender.
        QCOMPARE(text(sale.toJson()),
                 R"({"client_transaction_id":"sale-1","location_id":"loc-1","tender_method":"CASH",)"
                 R"("customer_id":"cust-9","lines":)" + twoLinesJson
                     + R"(,"tenders":[{"method":"CASH","amount":"500.00"},{"method":"UPI","amount":"680.50"}],)"
                       R"("split":true,"override_credit_limit":true,"override_reason":"Known buyer"})");
        // The posted form drops tender_method and split, and customer_id moves behind the tenders.
        // A key added to one form therefore has to be considered for the other as well.
        QCOMPARE(text(sale.requestJson()),
                 R"({"client_transaction_id":"sale-1","location_id":"loc-1","lines":)" + twoLinesJson
                     + R"(,"tenders":[{"method":"CASH","amount":"500.00"},{"method":"UPI","amount":"680.50"}],)"
                       R"("customer_id":"cust-9","override_credit_limit":true,"override_reason":"Known buyer"})");
        QCOMPARE(SaleBody::fromJson(sale.toJson()), sale);
    }

    // The price rule: only a sale without tender amounts is priced at sync, its one tender set to
    // the total; a sale charged with amounts, split or not, is posted as charged.
    void onlyASaleRungUpOfflineIsPricedAtSync()
    {
        SaleBody offline = SaleBody::rungUpOffline("loc-1", twoLines);
        offline.clientTransactionId = QStringLiteral("sale-2");
        QVERIFY(offline.awaitsPrice());
        // With no tenders there is no "split" key either, and the missing customer is written as
        // null.
        QCOMPARE(text(offline.toJson()), R"({"client_transaction_id":"sale-2","location_id":"loc-1",)"
                                         R"("tender_method":"CASH","customer_id":null,"lines":)" + twoLinesJson + "}");
        const SaleBody priced = offline.pricedAt(dec("1180.5"));
        QVERIFY(!priced.awaitsPrice());
        // Pricing turns the saved method and the total into one tender: CASH and 1180.5 become
        // "CASH" and "1180.50". The null customer, written in the saved form, is left out of the
        // request.
        QCOMPARE(text(priced.requestJson()), R"({"client_transaction_id":"sale-2","location_id":"loc-1","lines":)"
                                                 + twoLinesJson + R"(,"tenders":[{"method":"CASH","amount":"1180.50"}]})");

        SaleBody single = SaleBody::charged("loc-1", twoLines, std::nullopt, {{TenderInput::credit, dec("1180")}}, false);
        QVERIFY(!single.awaitsPrice());
        QCOMPARE(single.pricedAt(dec("999")), single);
        // The amount is checked by itself too, so the result does not rest on how SaleBody
        // compares its tenders: 1180 must survive an offered price of 999.
        QCOMPARE(single.pricedAt(dec("999")).tenders.front().amount, dec("1180"));
        QCOMPARE(split().pricedAt(dec("999")), split());
        QCOMPARE(text(single.toJson().at("tenders")), R"([{"method":"CREDIT","amount":"1180.00"}])");
        // A sale with tenders writes the flag even when it is false, unlike the offline sale
        // above, which has no such key.
        QCOMPARE(single.toJson().at("split"), Json(false));
        QCOMPARE(SaleBody::fromJson(single.toJson()), single);
    }

    // Sales queued by earlier builds: one tender by its method, priced at sync; a split's tenders
    // without a "split" key; the override keys after the lines.
    void salesSavedByEarlierBuildsRead()
    {
        const SaleBody credit = SaleBody::fromJson(Json::parse(
            R"({"client_transaction_id":"old-1","location_id":"loc-1","tender_method":"CREDIT","customer_id":"c-1",)"
            R"("lines":[{"product_id":"p1","quantity":"2.5"}],"override_credit_limit":true,"override_reason":"Pays"})"));
        QVERIFY(credit.awaitsPrice());
        QCOMPARE(credit.tenderMethod, "CREDIT");
        QCOMPARE(credit.customerId, std::optional<QString>("c-1"));
        // The tender's method comes from the saved tender_method, so a CREDIT sale priced at 99 is
        // posted as CREDIT "99.00" and does not fall back to cash.
        QCOMPARE(text(credit.pricedAt(dec("99")).requestJson()),
                 R"({"client_transaction_id":"old-1","location_id":"loc-1","lines":[{"product_id":"p1","quantity":"2.5"}],)"
                 R"("tenders":[{"method":"CREDIT","amount":"99.00"}],"customer_id":"c-1","override_credit_limit":true,)"
                 R"("override_reason":"Pays"})");

        const SaleBody oldSplit = SaleBody::fromJson(Json::parse(
            R"({"client_transaction_id":"old-2","location_id":null,"tender_method":"CASH","customer_id":null,)"
            R"("lines":[],"tenders":[{"method":"CASH","amount":"500.00"},{"method":"UPI","amount":"680.5"}]})"));
        // With the key absent, the two tenders are enough for the sale to read as a split, and
        // their presence means it is not priced again.
        QVERIFY(oldSplit.split && !oldSplit.awaitsPrice());
        QVERIFY(!oldSplit.locationId && !oldSplit.customerId);
        QCOMPARE(oldSplit.tenders.size(), std::size_t(2));
        // A null location is still posted as null, while a null customer is left out.
        QCOMPARE(text(oldSplit.requestJson()),
                 R"({"client_transaction_id":"old-2","location_id":null,"lines":[],)"
                 R"("tenders":[{"method":"CASH","amount":"500.00"},{"method":"UPI","amount":"680.50"}]})");
    }

    // A sale saved before its body held the id: the sync takes the id from the outbox row.
    void aSaleSavedWithoutItsIdReads()
    {
        // A missing id is accepted and reads as empty, whereas an id of the wrong type makes the
        // whole sale unreadable, as the rows further down show.
        const std::optional<SaleBody> read =
            readSavedSale(QStringLiteral(R"({"lines":[{"product_id":"p1","quantity":"1"}],"location_id":null,)"
                                         R"("tender_method":"CASH","customer_id":null})"));
        QVERIFY(read);
        QVERIFY(read->clientTransactionId.isEmpty());
        QVERIFY(read->awaitsPrice());
        QCOMPARE(read->lines.size(), std::size_t(1));
    }

    // A customer of one space and a null reason both count as absent. The two forms differ in how
    // they show it: the saved one writes customer_id as null but drops override_reason, and the
    // request drops both.
    void blankCustomerAndReasonAreNone()
    {
        SaleBody sale = split();
        sale.customerId = QStringLiteral(" ");
        sale.overrideReason = QString();
        QVERIFY(sale.toJson().at("customer_id").is_null());
        QVERIFY(!sale.toJson().contains("override_reason"));
        QVERIFY(!sale.requestJson().contains("customer_id") && !sale.requestJson().contains("override_reason"));
        // The round trip is not exact here: the sale in memory still holds " " as its customer,
        // while the one read back holds none.
        const SaleBody read = SaleBody::fromJson(sale.toJson());
        QVERIFY(!read.customerId && !read.overrideReason);
    }

    void unreadableSavedSales_data()
    {
        QTest::addColumn<QString>("saved");
        // Puts the given keys behind a valid id and tender method, so that what a row gets wrong
        // lies in its own keys.
        const auto row = [](const char* name, const char* keys) {
            QTest::newRow(name) << QStringLiteral(R"({"client_transaction_id":"s","tender_method":"CASH",%1})")
                                       .arg(QString::fromUtf8(keys));
        };
        QTest::newRow("not JSON") << QStringLiteral("{\"lines\": [");
        QTest::newRow("not an object") << QStringLiteral("[1,2]");
        QTest::newRow("an id as a number") << QStringLiteral(R"({"client_transaction_id":5,"tender_method":"CASH","lines":[]})");
        QTest::newRow("without a tender method") << QStringLiteral(R"({"client_transaction_id":"s","lines":[]})");
        // The text then holds tender_method twice, first "CASH" and then empty, so this row
        // reaches the empty-method case only if the later value is the one kept.
        row("an empty tender method", R"("lines":[],"tender_method":"")");
        row("without lines", R"("location_id":"loc-1")");
        row("a line that is not an object", R"("lines":["p1"])");
        row("a line without its product", R"("lines":[{"quantity":"1"}])");
        // The number 1 is refused although its value would be a valid quantity: decimals are
        // accepted as text.
        row("a quantity as a number", R"("lines":[{"product_id":"p1","quantity":1}])");
        row("a quantity not decimal", R"("lines":[{"product_id":"p1","quantity":"one"}])");
        row("a location as a number", R"("lines":[],"location_id":5)");
        row("a customer as a number", R"("lines":[],"customer_id":7)");
        // Leaving tenders out marks a sale to be priced at sync. An empty list or null is refused
        // instead, so a damaged list cannot pass for an unpriced sale.
        row("tenders empty", R"("lines":[],"tenders":[])");
        row("tenders null", R"("lines":[],"tenders":null)");
        row("a tender with an empty method", R"("lines":[],"tenders":[{"method":"","amount":"5.00"}])");
        row("a tender amount not decimal", R"("lines":[],"tenders":[{"method":"CASH","amount":"five"}])");
        row("split not true or false", R"("lines":[],"tenders":[{"method":"CASH","amount":"5"}],"split":"yes")");
        row("override flag not true or false", R"("lines":[],"override_credit_limit":1)");
    }
    void unreadableSavedSales()
    {
        // Failure has to come back as an empty result; an exception escaping readSavedSale would
        // fail the row as well.
        QFETCH(QString, saved);
        QVERIFY(!readSavedSale(saved));
    }
};

QTEST_GUILESS_MAIN(SaleBodyTest)
#include "test_sale_body.moc"
