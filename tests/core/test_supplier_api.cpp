/*
 * Checks the supplier and location-admin REST wrappers: how queries, ids and bodies are written,
 * and how replies are read into records. Small builders give valid sample replies, which tests
 * edit or register with a fake server; the test of defaults and bad values skips the server and
 * calls fromJson directly. The wrappers differ in where the idempotency key travels and who
 * supplies it: supplier payments carry it in the body, while creating a supplier or a location
 * sends it as a header.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "features/products/location_admin_api.h"
#include "logged_in_api.h"
#include "run_task.h"
#include "shared/suppliers/supplier_api.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace trovel;
using namespace trovel::test;

// Needed for the edit column further down, whose values are functions and not one of Qt's own
// types.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace {

using Edit = std::function<void(Json&)>;

const QString suppliersPath = QStringLiteral("/api/v1/suppliers");
const QString paymentsPath = QStringLiteral("/api/v1/payments/supplier-payments");
const QString locationsPath = QStringLiteral("/api/v1/locations");

// Unwraps unchecked, as the texts given to it are fixed decimals in the tests.
Decimal dec(const char* text) { return Decimal::parse(std::string_view(text)).value(); }

QString sentBody(const RecordedRequest& request) { return QString::fromUtf8(request.body); }

// A text value of the request's body.
QString sentText(const RecordedRequest& request, const char* key) { return fromStd(request.json().at(key).get<std::string>()); }

// The supplier as it appears in search results. Its balance is called payable here but
// outstanding_payable in the detail reply, and the two keys follow different rules when absent.
Json summary() { return {{"id", "s-1"}, {"supplier_code", "SUP-1"}, {"name", "Erode Mills"}, {"phone", nullptr}, {"gstin", nullptr}, {"payable", "1200.50"}}; }

// The id is a parameter so that the reply can match the supplier a test asks for, such as "a/b" or
// "s-9".
Json supplierDetail(const char* id = "s-1")
{
    return {{"id", id},          {"supplier_code", "SUP-1"}, {"name", "Erode Mills"},   {"trade_name", nullptr},
            {"phone", "98420"},  {"gstin", nullptr},         {"email", nullptr},        {"payment_terms_days", 30},
            {"outstanding_payable", "77500.00"},              {"status", "ACTIVE"}};
}

Json entry()
{
    return {{"id", "e-1"}, {"entry_date", "2025-03-05T09:37:00Z"}, {"document_type", "GRN"},
            {"debit", "0.00"}, {"credit", "85000.00"}, {"description", nullptr}};
}

// Matches a random UUID in lower case without braces: the third group starts with the version
// digit 4, and the fourth with 8, 9, a or b, which marks the variant. An upper-case or braced key
// would not match.
const QRegularExpression uuidV4(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

}  // namespace

// The slots share no state. Each one that sends requests makes its own LoggedInApi, so positions
// and counts in the list of recorded requests start afresh.
class SupplierApiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchEncodesTheQueryAsTyped_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("target");
        // An empty search leaves the parameter out altogether, so the target has no question mark.
        QTest::newRow("empty") << "" << suppliersPath;
        QTest::newRow("ampersand") << "A&B" << suppliersPath + "?q=A%26B";
        QTest::newRow("one space") << " " << suppliersPath + "?q=+";
        // Spaces at both ends are kept. " a+b " becomes "+a%2Bb+", where a bare plus stands for a
        // space and %2B for the plus that was typed.
        QTest::newRow("plus and spaces, untrimmed") << " a+b " << suppliersPath + "?q=+a%2Bb+";
        QTest::newRow("tamil") << QStringLiteral("ஈ") << suppliersPath + "?q=%E0%AE%88";
    }
    void searchEncodesTheQueryAsTyped()
    {
        QFETCH(QString, query);
        QFETCH(QString, target);
        LoggedInApi fixture;
        fixture.server.on("GET", suppliersPath, FakeReply::ok({{"suppliers", Json::array({summary()})}}));
        const std::vector<SupplierSummary> found = runTask(SupplierApi(*fixture.api).search(query));
        QCOMPARE(fixture.server.requests().first().target(), target);
        QCOMPARE(found.size(), std::size_t(1));
        // Compared by value, so the reply's "1200.50" equals 1200.5.
        QVERIFY(found[0].payable == dec("1200.5"));
        QVERIFY(!found[0].phone);
    }

    // The record column picks the sample and its reader; edit then changes one field. Rows that
    // must not read leave expect empty, because the comparison is not reached for them.
    void recordsReadTheirDefaultsAndRefuseBadValues_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("expect");  // what the record then holds, as "field=value"
        // In a search result a missing or null balance counts as zero. The detail is stricter: the
        // row without outstanding_payable must fail.
        QTest::newRow("payable absent") << "summary" << Edit([](Json& j) { j.erase("payable"); }) << true << "payable=0";
        QTest::newRow("payable null") << "summary" << Edit([](Json& j) { j["payable"] = nullptr; }) << true << "payable=0";
        QTest::newRow("payable a number") << "summary" << Edit([](Json& j) { j["payable"] = 12; }) << false << "";
        QTest::newRow("gstin a number") << "summary" << Edit([](Json& j) { j["gstin"] = 33; }) << false << "";
        // No status means active, but a status that is present must be exactly "ACTIVE" to count:
        // "INACTIVE" and even "active" both read as not active, without an error.
        QTest::newRow("status null") << "detail" << Edit([](Json& j) { j["status"] = nullptr; }) << true << "active=1";
        QTest::newRow("status absent") << "detail" << Edit([](Json& j) { j.erase("status"); }) << true << "active=1";
        QTest::newRow("INACTIVE") << "detail" << Edit([](Json& j) { j["status"] = "INACTIVE"; }) << true << "active=0";
        QTest::newRow("active in lower case") << "detail" << Edit([](Json& j) { j["status"] = "active"; }) << true << "active=0";
        QTest::newRow("status not text") << "detail" << Edit([](Json& j) { j["status"] = true; }) << false << "";
        QTest::newRow("terms null") << "detail" << Edit([](Json& j) { j["payment_terms_days"] = nullptr; }) << true << "terms=0";
        // A fraction is refused and not cut down to 1. The next row's 99999999999 lies beyond the
        // 32-bit range and is refused too, instead of wrapping round to some other number of days.
        QTest::newRow("terms 1.5") << "detail" << Edit([](Json& j) { j["payment_terms_days"] = 1.5; }) << false << "";
        QTest::newRow("terms too large") << "detail" << Edit([](Json& j) { j["payment_terms_days"] = 99999999999LL; }) << false << "";
        QTest::newRow("payable missing") << "detail" << Edit([](Json& j) { j.erase("outstanding_payable"); }) << false << "";
        QTest::newRow("description null") << "entry" << Edit([](Json& j) { j["description"] = nullptr; }) << true << "description=none";
        QTest::newRow("date unreadable") << "entry" << Edit([](Json& j) { j["entry_date"] = "5 March"; }) << false << "";
        // A grouping comma makes the amount unreadable; it is not skipped.
        QTest::newRow("credit unreadable") << "entry" << Edit([](Json& j) { j["credit"] = "1,000"; }) << false << "";
        QTest::newRow("duplicate absent") << "payment" << Edit([](Json& j) { j.erase("duplicate"); }) << true << "duplicate=0";
        QTest::newRow("duplicate null") << "payment" << Edit([](Json& j) { j["duplicate"] = nullptr; }) << true << "duplicate=0";
        QTest::newRow("payment id missing") << "payment" << Edit([](Json& j) { j.erase("payment_id"); }) << false << "";
    }
    void recordsReadTheirDefaultsAndRefuseBadValues()
    {
        QFETCH(QString, record);
        QFETCH(Edit, edit);
        QFETCH(bool, reads);
        QFETCH(QString, expect);
        // A name that matches none of the three falls through to the payment sample. That sample
        // starts with duplicate set to true, so the rows expecting 0 can pass only through the
        // default.
        Json object = record == "summary" ? summary()
                      : record == "detail" ? supplierDetail()
                      : record == "entry"  ? entry()
                                           : Json{{"payment_id", "p-1"}, {"duplicate", true}};
        edit(object);
        // Reading is put off until the lambda is called, so that a ReadError is raised inside the
        // macro that expects it. The object is captured by reference and has been edited by then.
        const auto read = [&]() -> QString {
            if (record == "summary")
                return "payable=" + SupplierSummary::fromJson(object).payable.toPlainString();
            if (record == "detail") {
                const SupplierDetail d = SupplierDetail::fromJson(object);
                // A detail row checks one of two fields, and the start of its expect text chooses
                // which; a row for a third field needs a branch here. Booleans are printed as 1 or
                // 0.
                return expect.startsWith("terms") ? "terms=" + QString::number(d.paymentTermsDays)
                                                  : "active=" + QString::number(d.active);
            }
            if (record == "entry")
                return "description=" + SupplierLedgerEntry::fromJson(object).description.value_or("none");
            return "duplicate=" + QString::number(RecordPaymentResult::fromJson(object).duplicate);
        };
        if (reads)
            QCOMPARE(read(), expect);
        else
            QVERIFY_THROWS_EXCEPTION(ReadError, read());
    }

    void detailAndLedgerPathsEncodeTheId()
    {
        LoggedInApi fixture;
        fixture.server.on("GET", suppliersPath + "/a%2Fb", FakeReply::ok(supplierDetail("a/b")));
        fixture.server.on("GET", suppliersPath + "/a%2Fb/ledger", FakeReply::ok({{"entries", Json::array({entry()})}}));
        SupplierApi suppliers(*fixture.api);
        QCOMPARE(runTask(suppliers.getDetail("a/b")).id, "a/b");
        const std::vector<SupplierLedgerEntry> ledger = runTask(suppliers.getLedger("a/b"));
        // The ledger call adds a limit of 100 by itself, though the caller gave none.
        QCOMPARE(fixture.server.requests().last().target(), suppliersPath + "/a%2Fb/ledger?limit=100");
        QCOMPARE(ledger.size(), std::size_t(1));
        // Converted to UTC first, so the check does not depend on the time zone in which the date
        // is held.
        QCOMPARE(ledger[0].entryDate.toUTC(), QDateTime(QDate(2025, 3, 5), QTime(9, 37), Qt::UTC));
    }

    void supplierBodyKeepsItsOrderAndLeavesOutEmptyFields()
    {
        LoggedInApi fixture;
        // The reply to a create holds just the id and code, too little for a full detail, so the
        // wrapper has to fetch the supplier by that id. Without the GET reply registered next,
        // create could not return its result.
        fixture.server.on("POST", suppliersPath, FakeReply::json(201, {{"id", "s-9"}, {"supplier_code", "SUP-9"}}));
        fixture.server.on("GET", suppliersPath + "/s-9", FakeReply::ok(supplierDetail("s-9")));
        fixture.server.on("PUT", suppliersPath + "/s-9", FakeReply::ok({{"id", "s-9"}}));
        fixture.server.on("POST", suppliersPath + "/s-9/status", FakeReply::ok({{"id", "s-9"}}));
        SupplierApi suppliers(*fixture.api);

        // The values are given by position: name, trade name, GSTIN, phone, email and terms. The
        // null trade name and the absent phone both leave their keys out.
        SupplierFields fields{"Kongu Agro", QString(), QStringLiteral("33AAF"), std::nullopt, QStringLiteral("a@b.in"), 15};
        QCOMPARE(runTask(suppliers.create(fields)).id, "s-9");
        const RecordedRequest created = fixture.server.requestsTo("POST", suppliersPath).first();
        QCOMPARE(sentBody(created), R"({"name":"Kongu Agro","gstin":"33AAF","email":"a@b.in","payment_terms_days":15})");
        // The caller passes no key to create, so the wrapper draws one itself.
        QVERIFY(uuidV4.match(QString::fromLatin1(created.header("Idempotency-Key"))).hasMatch());

        // Terms of 0 days are a real value and are still sent, unlike the empty text fields.
        fields = {"Kongu Agro Products", QStringLiteral("Kongu"), std::nullopt, QStringLiteral("9443"), std::nullopt, 0};
        runTask(suppliers.update("s-9", fields));
        QCOMPARE(sentBody(fixture.server.requestsTo("PUT", suppliersPath + "/s-9").first()),
                 R"({"name":"Kongu Agro Products","trade_name":"Kongu","phone":"9443","payment_terms_days":0})");

        runTask(suppliers.setActive("s-9", false));
        const RecordedRequest status = fixture.server.requestsTo("POST", suppliersPath + "/s-9/status").first();
        QCOMPARE(sentBody(status), R"({"active":false})");
        QVERIFY(status.hasHeader("Idempotency-Key"));
        // The three reads come from create, update and setActive, one after each write.
        QCOMPARE(fixture.server.countOf("GET", suppliersPath + "/s-9"), 3);  // each change read back
    }

    void paymentBodyIsPlainAndEachCallDrawsAKey()
    {
        LoggedInApi fixture;
        // The same reply answers all four payments, so the differences checked below lie in what
        // was sent.
        fixture.server.on("POST", paymentsPath, FakeReply::json(201, {{"payment_id", "p-1"}, {"duplicate", false}}));
        SupplierApi suppliers(*fixture.api);
        QVERIFY(!runTask(suppliers.recordPayment("s-1", dec("1500.50"), "BANK", "UTR 7")).duplicate);
        // This payment and the next are alike in every argument. Each must still draw a key of its
        // own, or the server could take the second for a repeat of the first.
        runTask(suppliers.recordPayment("s-1", dec("100"), "CASH", ""));
        runTask(suppliers.recordPayment("s-1", dec("100"), "CASH", ""));
        // A key given by the caller is used as it stands, which lets a retry repeat the same
        // payment. The nine decimal places show that the amount is not rounded to paise.
        runTask(suppliers.recordPayment("s-1", dec("0.123456789"), "OTHER", "", "kept-key"));

        const QList<RecordedRequest> sent = fixture.server.requestsTo("POST", paymentsPath);
        QCOMPARE(sent.size(), 4);
        // The drawn key cannot be known in advance, so it is taken from the body, put into the
        // expected text, and its shape is checked separately.
        const QString key = sentText(sent[0], "idempotency_key");
        QCOMPARE(sentBody(sent[0]),
                 QStringLiteral(R"({"supplier_id":"s-1","amount":"1500.5","method":"BANK","reference":"UTR 7","idempotency_key":"%1"})")
                     .arg(key));
        QVERIFY(uuidV4.match(key).hasMatch());
        QCOMPARE(sentText(sent[1], "amount"), "100");
        // An empty reference leaves its key out and is not sent as empty text.
        QVERIFY(!sent[1].json().contains("reference"));
        QVERIFY(sentText(sent[1], "idempotency_key") != sentText(sent[2], "idempotency_key"));
        QCOMPARE(sentText(sent[3], "amount"), "0.123456789");
        QCOMPARE(sentText(sent[3], "idempotency_key"), "kept-key");
        // The key lives in the body; no header beside it.
        QVERIFY(!sent[0].hasHeader("Idempotency-Key"));
    }

    void locationRequestsNeverCarryTheCodeOnEdit()
    {
        LoggedInApi fixture;
        const Json made{{"id", "loc-1"}, {"code", "main"}, {"name", "Main"}, {"type", "SHOP"}, {"active", true}};
        fixture.server.on("POST", locationsPath, FakeReply::json(201, made));
        // In a path the space of "loc 1" is escaped as %20, whereas the search queries above write
        // a space as "+".
        fixture.server.on("PUT", locationsPath + "/loc%201", FakeReply::ok(made));
        fixture.server.on("POST", locationsPath + "/loc%201/status", FakeReply::ok(made));
        // The second location lacks "active", which is enough to make the whole list fail at the
        // end of this test.
        fixture.server.on("GET", locationsPath + "/all",
                          FakeReply::ok({{"locations", Json::array({made, {{"id", "x"}, {"code", "X"}, {"name", "X"}, {"type", "COLD"}}})}}));
        LocationAdminApi locations(*fixture.api);

        // Unlike a supplier's create, this one takes its key from the caller, so a form can send
        // the same key again when it retries.
        QCOMPARE(runTask(locations.create("main", "Main", "SHOP", "form-key")).code, "main");
        const RecordedRequest created = fixture.server.requestsTo("POST", locationsPath).first();
        QCOMPARE(sentBody(created), R"({"code":"main","name":"Main","type":"SHOP"})");
        QCOMPARE(created.header("Idempotency-Key"), "form-key");
        runTask(locations.update("loc 1", "Main Shop", "COLD_STORE"));
        // The body holds the name and type alone; the code is set at creation and is not part of
        // an edit.
        QCOMPARE(sentBody(fixture.server.requestsTo("PUT", locationsPath + "/loc%201").first()),
                 R"({"name":"Main Shop","type":"COLD_STORE"})");
        runTask(locations.setActive("loc 1", false));
        QCOMPARE(sentBody(fixture.server.requestsTo("POST", locationsPath + "/loc%201/status").first()), R"({"active":false})");
        // Every key of a listed location is required.
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(locations.listAll()));
    }
};

QTEST_GUILESS_MAIN(SupplierApiTest)
#include "test_supplier_api.moc"
