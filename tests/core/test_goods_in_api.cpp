/*
 * Pins down the JSON that the goods-receipt and contra clients send, and how they read the
 * replies, against a local fake server with a logged-in client. A typical test scripts a reply,
 * runs one API call to completion, then looks at the recorded request. Bodies are compared as
 * whole strings in places, so key order, omitted keys and the spelling of numbers all count.
 * Replies that lack a required field must end in ReadError even when the HTTP status is a success.
 */
#include "core/api/api_client.h"
#include "core/json/read_error.h"
#include "features/contra/contra_api.h"
#include "features/procurement/procurement_api.h"
#include "logged_in_api.h"
#include "run_task.h"

#include <QtTest>

namespace trovel::test {

namespace {

const QString grnsPath = QStringLiteral("/api/v1/procurement/grns");

// The text must be a valid decimal, since the parse result is dereferenced without a check.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// Without unit and tax the product keeps both ids unset. The bodies then send "uom_id" as an empty
// string but leave out "tax_profile_id" altogether.
Product feed(bool withUnitAndTax)
{
    Product product;
    product.id = "p-1";
    product.name = "Cattle Feed";
    if (withUnitAndTax) {
        product.defaultPurchaseUomId = "uom-bag";
        product.taxProfileId = "tax-5";
    }
    return product;
}

// The base line that the cases vary. Its quantity and cost end in a zero, so the expected bodies
// also show that trailing zeros are dropped: 12.50 is sent as "12.5" and 100.10 as "100.1".
GRNLineDraft receivedLine()
{
    return GRNLineDraft{feed(true), "B-7", std::nullopt, std::nullopt, dec("12.50"), dec("100.10"), "ACCEPTED"};
}

// The smallest reply that postGRN() accepts in these tests; the number in it is required.
Json postedReply()
{
    return {{"grn_id", "grn-1"}, {"grn_number", "GRN/2026-27/00001"}};
}

}  // namespace

class GoodsInApiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each line shape against the exact object it must send, key order included.
    void grnLineBodies_data()
    {
        QTest::addColumn<GRNLineDraft>("line");
        QTest::addColumn<QString>("expected");

        GRNLineDraft plain = receivedLine();
        // Dates that are not set leave no key behind, neither null nor empty. The location is not
        // part of the draft line: it comes from the note and is added as the last key.
        QTest::newRow("no dates, not weighed")
            << plain
            << R"({"product_id":"p-1","batch_code":"B-7","received_qty":"12.5","uom_id":"uom-bag","unit_cost":"100.1","tax_profile_id":"tax-5","quality_status":"ACCEPTED","location_id":"loc-1"})";

        GRNLineDraft dated = receivedLine();
        dated.product = feed(false);
        // A year below 1000 checks that dates are padded to four digits, giving "0999-03-05".
        dated.manufactureDate = QDate(999, 3, 5);
        dated.expiryDate = QDate(2027, 12, 14);
        QTest::newRow("dates, a cached product")
            << dated
            << R"({"product_id":"p-1","batch_code":"B-7","manufacture_date":"0999-03-05","expiry_date":"2027-12-14","received_qty":"12.5","uom_id":"","unit_cost":"100.1","quality_status":"ACCEPTED","location_id":"loc-1"})";

        GRNLineDraft measured = receivedLine();
        // The tare method is left at its default, which is sent as MEASURED. A measured tare of
        // zero is a real value and goes out as "0"; it is not treated as missing.
        measured.captureWeight = true;
        measured.grossWeightKg = dec("50.250");
        measured.measuredTareKg = dec("0");
        measured.bagCount = 4;  // of the other method: not sent
        QTest::newRow("measured tare")
            << measured
            << R"({"product_id":"p-1","batch_code":"B-7","received_qty":"12.5","uom_id":"uom-bag","unit_cost":"100.1","tax_profile_id":"tax-5","quality_status":"ACCEPTED","gross_weight_kg":"50.25","tare_method":"MEASURED","measured_tare_kg":"0","location_id":"loc-1"})";

        GRNLineDraft bagged = receivedLine();
        bagged.captureWeight = true;
        bagged.grossWeightKg = dec("500");
        // With this method the bag count and the tare per bag are sent in place of the measured
        // tare. The count is a JSON number, while the weights are strings.
        bagged.tareMethod = standardTarePerBag;
        bagged.bagCount = 10;
        bagged.standardTarePerBagKg = dec("0.20");
        bagged.measuredTareKg = dec("3");  // of the other method: not sent
        QTest::newRow("standard tare per bag")
            << bagged
            << R"({"product_id":"p-1","batch_code":"B-7","received_qty":"12.5","uom_id":"uom-bag","unit_cost":"100.1","tax_profile_id":"tax-5","quality_status":"ACCEPTED","gross_weight_kg":"500","tare_method":"STANDARD_PER_BAG","bag_count":10,"standard_tare_per_bag_kg":"0.2","location_id":"loc-1"})";

        // Keeps the weights, method and bag count of the previous case and clears only the flag.
        // The body must equal that of the unweighed line, so the flag alone decides and stale
        // input stays out.
        GRNLineDraft off = bagged;
        off.captureWeight = false;
        QTest::newRow("weighing off sends no weighing keys")
            << off
            << R"({"product_id":"p-1","batch_code":"B-7","received_qty":"12.5","uom_id":"uom-bag","unit_cost":"100.1","tax_profile_id":"tax-5","quality_status":"ACCEPTED","location_id":"loc-1"})";
    }

    void grnLineBodies()
    {
        QFETCH(GRNLineDraft, line);
        QFETCH(QString, expected);
        LoggedInApi t;
        t.server.on("POST", grnsPath, FakeReply::json(201, postedReply()));
        // The two empty strings are the supplier document number and the vehicle number. Empty
        // ones are left out, which is why the expected body goes from "supplier_id" straight to
        // "lines".
        GRNPost note{"sup-1", "loc-1", {line}, "", ""};
        const PostGRNResult result = runTask(ProcurementApi(*t.api).postGRN(note, "key-1"));
        QCOMPARE(result.grnNumber, "GRN/2026-27/00001");

        const RecordedRequest sent = t.server.requestsTo("POST", grnsPath).first();
        // The idempotency key travels as a header and is not part of the body.
        QCOMPARE(sent.header("Idempotency-Key"), "key-1");
        const Json body = sent.json();
        // A normal post carries no override keys and no empty numbers.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"supplier_id":"sup-1","lines":[%1]})").arg(expected));
    }

    void grnHeaderKeysInOrderAndTheOverride()
    {
        LoggedInApi t;
        t.server.on("POST", grnsPath, FakeReply::json(201, postedReply()));
        // Every optional header field is filled here, in contrast to the bodies above, so each key
        // has to appear. There are two lines so that the location can be checked on more than one.
        GRNPost note{"sup-1", "loc-9", {receivedLine(), receivedLine()}, "INV-44", "TN 09 AB 1234", true, "Wet bags"};
        runTask(ProcurementApi(*t.api).postGRN(note, "key-2"));
        const Json body = t.server.requests().first().json();
        QStringList keys;
        for (const auto& item : body.items())
            keys << QString::fromStdString(item.key());
        // The keys must come in the order they were written, so this relies on Json keeping
        // insertion order and not sorting. The override keys follow the lines.
        QCOMPARE(keys, (QStringList{"supplier_id", "supplier_document_no", "vehicle_no", "lines", "override_tare",
                                    "override_tare_reason"}));
        QCOMPARE(body.at("override_tare"), Json(true));
        QCOMPARE(body.at("override_tare_reason"), Json("Wet bags"));
        QCOMPARE(body.at("lines").size(), 2u);
        // The note has one location, and it is repeated on each line.
        for (const Json& line : body.at("lines"))
            QCOMPARE(line.at("location_id"), Json("loc-9"));
    }

    void grnReplyWithoutNumberIsAReadingFailure()
    {
        LoggedInApi t;
        t.server.on("POST", grnsPath, FakeReply::json(201, {{"grn_id", "grn-1"}}));
        // The status is 201 and grn_id is present, but a receipt without its number cannot be
        // reported as posted. The empty list of lines is no obstacle to sending.
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(ProcurementApi(*t.api).postGRN(GRNPost{"s", "l", {}}, "k")));
    }

    void historyQueries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        // With nothing typed the "q" key is left out entirely, and the page limits are still sent.
        QTest::newRow("empty") << "" << "limit=50&offset=0";
        // Two typed spaces count as a search text: they are not trimmed away and become "q=++".
        QTest::newRow("spaces, untrimmed") << "  " << "q=++&limit=50&offset=0";
        // The slash and the ampersand are escaped and spaces become plus signs. A bare & would end
        // the value after "A" and start a new parameter.
        QTest::newRow("number") << "GRN/26 A&B" << "q=GRN%2F26+A%26B&limit=50&offset=0";
    }

    void historyQueries()
    {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        LoggedInApi t;
        t.server.on("GET", grnsPath, FakeReply::ok({{"grns", Json::array()}}));
        runTask(GRNHistoryApi(*t.api).list(typed));
        // The recorded query is still encoded, so this compares the exact bytes sent and not their
        // meaning.
        QCOMPARE(t.server.requests().first().query, query);
    }

    void historyAndDetailReading()
    {
        LoggedInApi t;
        // The first row has a null document number, the second has none at all, and both must be
        // readable. The second also has a null posting time, which becomes an empty optional.
        t.server.on("GET", grnsPath,
                    FakeReply::ok({{"grns",
                                    {{{"id", "g1"}, {"grn_number", "GRN-1"}, {"supplier_name", "Ravi Traders"},
                                      {"supplier_document_no", nullptr}, {"posted_at", "2026-12-14T10:15:00Z"}},
                                     {{"id", "g2"}, {"grn_number", "GRN-2"}, {"supplier_name", "Ravi Traders"},
                                      {"posted_at", nullptr}}}}}));
        const std::vector<GRNSummary> listed = runTask(GRNHistoryApi(*t.api).list(""));
        QCOMPARE(listed.size(), 2u);
        // Converted to UTC first, so the check does not depend on how the time is held.
        QCOMPARE(listed[0].postedAt->toUTC(), QDateTime(QDate(2026, 12, 14), QTime(10, 15), Qt::UTC));
        QVERIFY(!listed[1].postedAt);

        // The id contains a slash and must be sent as one path segment. Left unescaped, "g/1"
        // would address another route and get the server's 404.
        t.server.on("GET", grnsPath + "/g%2F1",
                    FakeReply::ok({{"id", "g/1"},
                                   {"grn_number", "GRN-1"},
                                   {"supplier_name", "Ravi Traders"},
                                   {"supplier_document_no", "INV-4"},
                                   {"vehicle_no", nullptr},
                                   {"net_weight_kg", "12.5"},
                                   {"posted_at", nullptr},
                                   {"lines",
                                    {{{"product_name", "Cattle Feed"}, {"sku", "CF"}, {"batch_code", "B1"},
                                      {"received_qty", "2.5"}, {"uom_code", "BAG"}, {"unit_cost", "100.10"},
                                      {"quality_status", "ACCEPTED"}}}}}));
        const GRNDetail detail = runTask(GRNHistoryApi(*t.api).getDetail("g/1"));
        QCOMPARE(detail.supplierDocumentNo, std::optional<QString>("INV-4"));
        QVERIFY(!detail.vehicleNo);
        QCOMPARE(detail.netWeightKg->toFixed(2), "12.50");
        // The line value is computed from quantity and unit cost, 2.5 * 100.10 = 250.25; the reply
        // has no such field.
        QCOMPARE(detail.lines.at(0).value(), dec("250.25"));

        // The product line lacks only "sku" among the fields that the good line above has. One
        // incomplete line fails the whole detail.
        t.server.on("GET", grnsPath + "/bad",
                    FakeReply::ok({{"id", "bad"}, {"grn_number", "G"}, {"supplier_name", "S"},
                                   {"lines", {{{"product_name", "X"}, {"batch_code", "B"}, {"received_qty", "2"},
                                               {"uom_code", "BAG"}, {"unit_cost", "1"}, {"quality_status", "A"}}}}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(GRNHistoryApi(*t.api).getDetail("bad")));  // no sku
    }

    void contraBodyAndReply()
    {
        LoggedInApi t;
        const QString path = QStringLiteral("/api/v1/contra");
        t.server.on("POST", path,
                    FakeReply::json(201, {{"contra_id", "c1"}, {"contra_number", "CON-1"}, {"total_value", "37.04"}}));
        // The prices and quantities show two number formats. The quantity 2.50 is trimmed to
        // "2.5", while the price always has two decimals: 12.345 rounds up to "12.35", and the
        // zero price of the next line becomes "0.00".
        ContraLineDraft undated{feed(false), "", std::nullopt, std::nullopt, dec("2.50"), dec("12.345"), "ACCEPTED"};
        ContraLineDraft dated{feed(true), "B12", QDate(2027, 3, 5), std::nullopt, dec("10"), dec("0"), "DAMAGED"};
        // The last field is the source reference; left empty, it does not appear in the body
        // checked below.
        const PostContraResult result =
            runTask(ContraApi(*t.api).postContra(ContraPost{"cust-1", {undated, dated}, "loc-1", ""}, "key-c"));
        QCOMPARE(result.contraNumber, "CON-1");
        QCOMPARE(result.totalValue, dec("37.04"));

        const RecordedRequest sent = t.server.requests().first();
        QCOMPARE(sent.header("Idempotency-Key"), "key-c");
        QCOMPARE(QString::fromStdString(sent.json().dump()),
                 QStringLiteral(
                     R"({"customer_id":"cust-1","lines":[)"
                     R"({"product_id":"p-1","batch_code":"","quantity":"2.5","uom_id":"","valuation_unit_price":"12.35","quality_status":"ACCEPTED","location_id":"loc-1"},)"
                     R"({"product_id":"p-1","batch_code":"B12","manufacture_date":"2027-03-05","quantity":"10","uom_id":"uom-bag","valuation_unit_price":"0.00","quality_status":"DAMAGED","location_id":"loc-1"}]})"));

        // Setting the route again replaces the standing reply, so the next post gets one without a
        // contra number.
        t.server.on("POST", path, FakeReply::json(201, {{"contra_id", "c1"}, {"total_value", "1"}}));
        QVERIFY_THROWS_EXCEPTION(ReadError,
                                 runTask(ContraApi(*t.api).postContra(ContraPost{"c", {undated}, "l", "ref"}, "k")));
        // The server recorded the request before the reply was read, so its body can be checked
        // although the call threw. Two posts have been made by now, hence last(). A non-empty
        // reference does get its key.
        QCOMPARE(t.server.requests().last().json().at("source_reference"), Json("ref"));
    }
};

}  // namespace trovel::test

QTEST_GUILESS_MAIN(trovel::test::GoodsInApiTest)
#include "test_goods_in_api.moc"
