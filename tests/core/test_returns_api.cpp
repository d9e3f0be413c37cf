/*
 * Checks the return workflow from three sides: the exact requests ReturnsApi sends and how it
 * reads the replies, how ReturnQuantity judges typed text, and how a whole return plays out on a
 * demo server. The first group registers canned replies on m_server before the call and then looks
 * at the recorded requests. The quantity tests need no server at all. The demo tests sign in
 * through their own client and depend on call order, since a booked return lowers what later calls
 * may still send back.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "demo_shop_client.h"
#include "fake_api_server.h"
#include "features/returns/return_quantity.h"
#include "features/returns/returns_api.h"
#include "logged_in_api_test.h"
#include "run_task.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace trovel;
using namespace trovel::test;

// Edit below is an alias of this same type, so this one declaration also covers the columns and
// fetches written with Edit.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace {

using Edit = std::function<void(Json&)>;

const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");
const QString returnsPath = QStringLiteral("/api/v1/pos/returns");

Decimal dec(const char* text) { return Decimal::parse(std::string_view(text)).value(); }

// Price and line total are fixed at 2 x 1580.00 = 3160.00 whatever quantity is passed, so tests
// must not expect them to multiply out for other quantities.
Json invoiceLine(const char* id, const char* name, const char* sold, const char* returned, const char* eligible)
{
    return {{"id", id},
            {"product_id", "prod-1"},
            {"product_name", name},
            {"sku", "CF-50"},
            {"quantity", sold},
            {"unit_price", "1580.00"},
            {"line_total", "3160.00"},
            {"already_returned", returned},
            {"remaining_eligible", eligible}};
}

// The ids run b before a, so a reader that sorted the lines would be caught. The first line has 2
// sold, 0.5 back and 1.5 left; the second has nothing left.
Json invoiceReply()
{
    return {{"id", "inv-7"},
            {"invoice_number", "SMF/2025-26/00007"},
            {"status", "FINALIZED"},
            {"grand_total", "3487.00"},
            {"lines",
             {invoiceLine("line-b", "Cattle Feed", "2", "0.5", "1.500"),
              invoiceLine("line-a", "Layer Mash", "1", "1", "0")}}};
}

Json resultReply() { return {{"return_id", "ret-1"}, {"return_number", "SR/2025-26/00001"}, {"total_refund", "2370"}}; }

// Sets just the fields these tests need: the id for posting, the name and eligible quantity for
// judging typed text. The rest keep their defaults. The id is read as Latin-1.
InvoiceLineForReturn lineWith(const char* id, const char* eligible)
{
    InvoiceLineForReturn line;
    line.id = QString::fromLatin1(id);
    line.productName = QStringLiteral("Cattle Feed");
    line.remainingEligible = dec(eligible);
    return line;
}


}  // namespace

// returns() hands out a temporary, which lives until the end of the full expression. That is long
// enough because runTask finishes the coroutine inside the same expression; a task kept for later
// would outlive its ReturnsApi.
class ReturnsApiTest : public LoggedInApiTest {
    Q_OBJECT

    ReturnsApi returns() { return ReturnsApi(*m_fixture->api); }

private Q_SLOTS:
    // A blank becomes a plus sign, so a typed plus has to become %2B to stay distinct. Left bare,
    // an ampersand would start a new parameter and a hash would cut the query off. Non-ASCII text
    // is encoded from its UTF-8 bytes, so é gives two escapes.
    void lookupEncodesTheNumberAsAQueryComponent_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("query");
        QTest::newRow("slashes") << "SMF/2025-26/00007" << "number=SMF%2F2025-26%2F00007";
        QTest::newRow("blank and plus") << "INV 14+1" << "number=INV+14%2B1";
        QTest::newRow("ampersand and hash") << "A&b=c#d" << "number=A%26b%3Dc%23d";
        QTest::newRow("non-ASCII") << "é" << "number=%C3%A9";
    }

    void lookupEncodesTheNumberAsAQueryComponent()
    {
        QFETCH(QString, number);
        QFETCH(QString, query);
        // The same invoice answers whatever number is asked for; this test looks at the request
        // alone.
        m_server->on("GET", invoicesPath, FakeReply::ok(invoiceReply()));

        runTask(returns().lookupInvoice(number));

        const RecordedRequest& sent = m_server->requests().first();
        QCOMPARE(sent.method, "GET");
        QCOMPARE(sent.path, invoicesPath);
        QCOMPARE(sent.query, query);
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer shop-access"));
    }

    void lookupReadsTheInvoiceInReplyOrder()
    {
        m_server->on("GET", invoicesPath, FakeReply::ok(invoiceReply()));

        const InvoiceForReturn invoice = runTask(returns().lookupInvoice("SMF/2025-26/00007"));

        QCOMPARE(invoice.id, "inv-7");
        QCOMPARE(invoice.invoiceNumber, "SMF/2025-26/00007");
        // Decimals compare by value, so the reply's 3487.00 equals 3487, and 1.500 below equals
        // 1.5.
        QVERIFY(invoice.grandTotal == dec("3487"));
        QCOMPARE(invoice.lines.size(), std::size_t(2));
        QCOMPARE(invoice.lines[0].id, "line-b");
        QCOMPARE(invoice.lines[0].productName, "Cattle Feed");
        QCOMPARE(invoice.lines[0].sku, "CF-50");
        QVERIFY(invoice.lines[0].quantity == dec("2"));
        QVERIFY(invoice.lines[0].alreadyReturned == dec("0.5"));
        QVERIFY(invoice.lines[0].remainingEligible == dec("1.5"));
        QCOMPARE(invoice.lines[1].id, "line-a");
        // A line that has been fully returned stays in the list with zero eligible; it is not
        // dropped.
        QVERIFY(invoice.lines[1].remainingEligible.isZero());
    }

    // A row breaks one field. One of them damages the second line, so the check cannot stop at the
    // first.
    void malformedInvoicesFailTheReading_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("status missing") << Edit([](Json& r) { r.erase("status"); });
        QTest::newRow("status a number") << Edit([](Json& r) { r["status"] = 1; });
        QTest::newRow("grand total a number") << Edit([](Json& r) { r["grand_total"] = 3487; });
        // Null is not taken as an empty list.
        QTest::newRow("lines null") << Edit([](Json& r) { r["lines"] = nullptr; });
        QTest::newRow("line without product_id") << Edit([](Json& r) { r["lines"][0].erase("product_id"); });
        QTest::newRow("line without unit_price") << Edit([](Json& r) { r["lines"][1].erase("unit_price"); });
        QTest::newRow("line total not a number") << Edit([](Json& r) { r["lines"][0]["line_total"] = "n/a"; });
        // A grouped number is refused rather than read as 1500 or 1.5.
        QTest::newRow("eligible grouped") << Edit([](Json& r) { r["lines"][0]["remaining_eligible"] = "1,500"; });
        QTest::newRow("already returned missing") << Edit([](Json& r) { r["lines"][0].erase("already_returned"); });
        QTest::newRow("line not an object") << Edit([](Json& r) { r["lines"][0] = "line-b"; });
    }

    void malformedInvoicesFailTheReading()
    {
        QFETCH(Edit, edit);
        Json reply = invoiceReply();
        edit(reply);
        m_server->on("GET", invoicesPath, FakeReply::ok(reply));

        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(returns().lookupInvoice("X")));
    }

    // The body is compared as text, so key order, spacing and number format count as well as the
    // values. Trailing zeros go: 2.50 is sent as 2.5 and 1.000 as 1.
    void postBodyKeepsItsOrderAndPlainQuantities()
    {
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));
        // Only 2 are eligible here, yet the draft below asks for 2.50 and is still sent.
        // postReturn does not compare the two, so a caller that wants the limit enforced before
        // sending has to check it first.
        const InvoiceLineForReturn first = lineWith("line-b", "2");
        // The slash in this id must reach the body unescaped.
        const InvoiceLineForReturn second = lineWith("line/a", "5");
        const InvoiceLineForReturn third = lineWith("line-c", "5");
        std::vector<ReturnLineDraft> drafts{
            {first, dec("2.50"), "DAMAGED", "loc-godown"},
            // Switched back to sellable: the location it remembers is not sent.
            {second, dec("1.000"), "SELLABLE", "loc-godown"},
            {third, dec("0.125"), "EXPIRED", std::nullopt},
        };

        const PostReturnResult result =
            runTask(returns().postReturn(drafts, "inv-7", "Damaged bag", "CREDIT_NOTE", "key-1"));

        const RecordedRequest& sent = m_server->requests().first();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.path, returnsPath);
        QCOMPARE(sent.header("Idempotency-Key"), QByteArray("key-1"));
        // The third draft has no location, and its key is left out rather than sent as null.
        QCOMPARE(QString::fromUtf8(sent.body),
                 R"({"original_invoice_id":"inv-7","reason":"Damaged bag","refund_method":"CREDIT_NOTE","lines":[)"
                 R"({"original_line_id":"line-b","quantity":"2.5","condition_status":"DAMAGED","restock_location_id":"loc-godown"},)"
                 R"({"original_line_id":"line/a","quantity":"1","condition_status":"SELLABLE"},)"
                 R"({"original_line_id":"line-c","quantity":"0.125","condition_status":"EXPIRED"}]})");
        QCOMPARE(result.returnNumber, "SR/2025-26/00001");
        QVERIFY(result.totalRefund == dec("2370"));
    }

    // An empty reason drops the key from the body instead of sending an empty string. The 200
    // reply here is accepted just like the 201 above.
    void emptyReasonIsLeftOut()
    {
        m_server->on("POST", returnsPath, FakeReply::ok(resultReply()));
        runTask(returns().postReturn({{lineWith("l-1", "3"), dec("3"), "SELLABLE", std::nullopt}}, "inv-7", "", "CASH", "k"));
        QCOMPARE(QString::fromUtf8(m_server->requests().first().body),
                 R"({"original_invoice_id":"inv-7","refund_method":"CASH","lines":[)"
                 R"({"original_line_id":"l-1","quantity":"3","condition_status":"SELLABLE"}]})");
    }

    // The connection closes before the reply, so Qt sends the post once more by itself: the
    // server sees one key twice and can book the return once.
    void resentPostCarriesTheSameKey()
    {
        // The one-off reply takes the first post, and the standing reply below it answers the
        // resend.
        m_server->once("POST", returnsPath, FakeReply::closeConnection());
        m_server->on("POST", returnsPath, FakeReply::json(201, resultReply()));

        runTask(returns().postReturn({{lineWith("l-1", "3"), dec("1"), "SELLABLE", {}}}, "inv-7", "", "CASH", "key-7"));

        const QList<RecordedRequest> sent = m_server->requestsTo("POST", returnsPath);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).header("Idempotency-Key"), QByteArray("key-7"));
        QCOMPARE(sent.at(1).header("Idempotency-Key"), QByteArray("key-7"));
        // The bodies match too, so the second post asks for exactly the same return.
        QCOMPARE(sent.at(1).body, sent.at(0).body);
    }

    void malformedResultsFailTheReading_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("return id missing") << Edit([](Json& r) { r.erase("return_id"); });
        QTest::newRow("return id a number") << Edit([](Json& r) { r["return_id"] = 1; });
        QTest::newRow("return number null") << Edit([](Json& r) { r["return_number"] = nullptr; });
        // A currency sign in front makes the amount unreadable; it is not stripped.
        QTest::newRow("refund not a number") << Edit([](Json& r) { r["total_refund"] = "₹2370"; });
    }

    void malformedResultsFailTheReading()
    {
        QFETCH(Edit, edit);
        Json reply = resultReply();
        edit(reply);
        m_server->on("POST", returnsPath, FakeReply::ok(reply));
        QVERIFY_THROWS_EXCEPTION(
            ReadError, runTask(returns().postReturn({{lineWith("l-1", "3"), dec("1"), "SELLABLE", {}}}, "i", "", "CASH", "k")));
    }

    // ReturnsApi adds no wording or codes of its own: what the server says, or what the client
    // reports when no server answers, is what the caller gets.
    void failuresReachTheCallerUnchanged()
    {
        m_server->on("GET", invoicesPath, FakeReply::error(404, "NOT_FOUND", "No invoice numbered X"));
        m_server->on("POST", returnsPath, FakeReply::error(422, "RETURN_QUANTITY_EXCEEDED", "Only 1 can come back"));

        const auto missing = apiErrorOf(returns().lookupInvoice("X"));
        // apiErrorOf gives an empty result when the call succeeds, so this has to be checked
        // before the arrow is used.
        QVERIFY(missing);
        QCOMPARE(missing->code(), "NOT_FOUND");
        QCOMPARE(missing->message(), "No invoice numbered X");
        const auto refused =
            apiErrorOf(returns().postReturn({{lineWith("l-1", "3"), dec("2"), "SELLABLE", {}}}, "inv-7", "", "UPI", "k"));
        QVERIFY(refused);
        QCOMPARE(refused->code(), "RETURN_QUANTITY_EXCEEDED");
        QCOMPARE(refused->statusCode(), 422);
        // A refusal is final: the 422 must not cause a second post.
        QCOMPARE(m_server->countOf("POST", returnsPath), 1);

        // Shares the fixture's session and storage, so only the address differs. With the
        // connection refused there is no reply to take a code from, and NETWORK_ERROR comes from
        // the client side.
        ApiClient unreachable(FakeApiServer::refusingBaseUrl(), m_fixture->sessions, m_fixture->storage);
        const auto offline = apiErrorOf(ReturnsApi(unreachable).lookupInvoice("X"));
        QVERIFY(offline);
        QCOMPARE(offline->code(), "NETWORK_ERROR");
    }

    // --- what a typed quantity means ---

    void typedQuantities_data()
    {
        // The kind travels as an int, which QTest can store and print without registering the
        // enum.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("problem");
        using K = ReturnQuantity::Kind;
        // The expected texts begin with the product name, although problem() returns only what
        // follows it; the test joins the two before comparing.
        const QString notANumber = QStringLiteral("Cattle Feed: enter the quantity as a number, such as 2 or 2.5");
        const QString negative = QStringLiteral("Cattle Feed: the quantity to return cannot be negative");
        const QString over = QStringLiteral("Cattle Feed: cannot return more than 2.000");
        // Blank and zero both mean that nothing of this line comes back, which is no problem to
        // report.
        QTest::newRow("blank") << "   " << int(K::none) << "";
        QTest::newRow("zero") << "0.000" << int(K::none) << "";
        QTest::newRow("whole, trimmed") << " 2 " << int(K::valid) << "";
        // Digits must follow a point, but none need come before it.
        QTest::newRow("point only after") << "2." << int(K::notANumber) << notANumber;
        QTest::newRow("point only before") << ".5" << int(K::valid) << "";
        QTest::newRow("just over") << "2.5" << int(K::overEligible) << over;
        // Too many digits for ordinary integer types must still count as a number over the limit,
        // not as unreadable text.
        QTest::newRow("absurdly large") << "99999999999999999999999" << int(K::overEligible) << over;
        QTest::newRow("negative") << "-1" << int(K::negative) << negative;
        QTest::newRow("decimal comma") << "1,5" << int(K::notANumber) << notANumber;
        QTest::newRow("grouped") << "1,000" << int(K::notANumber) << notANumber;
        QTest::newRow("letters") << "two" << int(K::notANumber) << notANumber;
        QTest::newRow("unit typed") << "2kg" << int(K::notANumber) << notANumber;
        // Exponent notation is refused as text, so it is not expanded into a huge number.
        QTest::newRow("exponent") << "1e999999" << int(K::notANumber) << notANumber;
        QTest::newRow("two points") << "1.2.3" << int(K::notANumber) << notANumber;
        QTest::newRow("inner blank") << "1 5" << int(K::notANumber) << notANumber;
    }

    void typedQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, problem);
        const InvoiceLineForReturn line = lineWith("l-1", "2.000");
        const ReturnQuantity read = ReturnQuantity::read(typed, line);
        QCOMPARE(int(read.kind), kind);
        const std::optional<QString> found = read.problem(line);
        // No problem becomes an empty string, which matches the empty column of the accepted rows.
        QCOMPARE(found ? line.productName + *found : QString(), problem);
    }

    // --- against the demo server ---

    void demoServerBooksAReturnOnce()
    {
        DemoShopClient client;
        QVERIFY(client.signIn("owner", "Owner@123"));
        ReturnsApi api(*client.api);

        // Lower case and surrounding blanks still find the invoice, and the reply carries the
        // number in its stored form.
        const InvoiceForReturn invoice = runTask(api.lookupInvoice(" smf/2025-26/00003 "));
        QCOMPARE(invoice.invoiceNumber, "SMF/2025-26/00003");
        QCOMPARE(invoice.grandTotal.toFixed(2), "3800.00");
        QCOMPARE(invoice.lines.size(), std::size_t(3));
        // Refers into the invoice read here, a snapshot that later bookings do not change: its
        // eligible quantity stays at 4.000 to the end of the test.
        const InvoiceLineForReturn& maize = invoice.lines[2];
        QCOMPARE(maize.alreadyReturned.toFixed(3), "2.000");
        QCOMPARE(maize.remainingEligible.toFixed(3), "4.000");
        QVERIFY(invoice.lines[1].remainingEligible.isZero());

        const std::vector<ReturnLineDraft> lines{{maize, dec("1.5"), "DAMAGED", "loc-godown"},
                                                 {invoice.lines[0], dec("1"), "SELLABLE", {}}};
        const PostReturnResult posted = runTask(api.postReturn(lines, invoice.id, "Wet bag", "UPI", "key-a"));
        QVERIFY(posted.returnNumber.startsWith("SR/"));
        QCOMPARE(posted.totalRefund.toFixed(2), "1625.00");  // 1.5 of 6 kg at 30.00, and one bag at 1580.00

        // The same key again, as after a lost reply: the first reply, and nothing booked twice.
        const PostReturnResult repeated = runTask(api.postReturn(lines, invoice.id, "Wet bag", "UPI", "key-a"));
        QCOMPARE(repeated.returnNumber, posted.returnNumber);
        QCOMPARE(repeated.totalRefund.toFixed(2), "1625.00");

        const InvoiceForReturn after = runTask(api.lookupInvoice("SMF/2025-26/00003"));
        // 4.000 less 1.5 leaves 2.500. Had the repeated post been booked as well, 1.000 would
        // remain.
        QCOMPARE(after.lines[2].remainingEligible.toFixed(3), "2.500");
        QVERIFY(after.lines[0].remainingEligible.isZero());

        // Asking for 3 fits the old snapshot's 4.000 but not the 2.500 now left, so the server
        // must judge by its current figures. The new key matters: key-a would bring back the first
        // reply.
        const auto over = apiErrorOf(api.postReturn({{maize, dec("3"), "SELLABLE", {}}}, invoice.id, "", "CASH", "key-b"));
        QVERIFY(over);
        QCOMPARE(over->statusCode(), 422);
        // One is within what is left, so the refusal is about the missing location, which the demo
        // server wants for expired goods.
        const auto noLocation = apiErrorOf(api.postReturn({{maize, dec("1"), "EXPIRED", {}}}, invoice.id, "", "CASH", "key-c"));
        QVERIFY(noLocation);
        QCOMPARE(noLocation->code(), "VALIDATION_ERROR");
        const auto unknown = apiErrorOf(api.lookupInvoice("SMF/2025-26/99999"));
        QVERIFY(unknown);
        QCOMPARE(unknown->code(), "NOT_FOUND");
    }

    // The sign-in itself succeeds, and the invoice is one the owner can read above, so the 403 is
    // down to the cashier's role.
    void demoServerReturnsNeedTheirPermission()
    {
        DemoShopClient client;
        QVERIFY(client.signIn("cashier", "Cashier@123"));
        const auto refused = apiErrorOf(ReturnsApi(*client.api).lookupInvoice("SMF/2025-26/00003"));
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), 403);
    }
};

// A core application is enough, as nothing here draws a window.
QTEST_GUILESS_MAIN(ReturnsApiTest)
#include "test_returns_api.moc"
