/*
 * Checks the sale and customer calls from both sides: the exact targets and bodies they send, and
 * how strictly they read what comes back. Each reply builder gives one valid answer, and small
 * edits then damage one field at a time, so that a failure points to that field. The base fixture
 * supplies a server and a client that is already logged in; the calls go through thin wrappers
 * over that client. Bodies are compared as text, which pins key order and number format, while
 * amounts that were read are compared by value.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "fake_api_server.h"
#include "logged_in_api_test.h"
#include "run_task.h"
#include "shared/customers/customer_api.h"
#include "shared/sales/pos_api.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using namespace trovel;
using namespace trovel::test;

// Needed for the test data columns of these types. Edit, defined below, is an alias of the first
// one and is covered by it.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<trovel::Decimal>)

namespace {

using Edit = std::function<void(Json&)>;

const QString quotePath = QStringLiteral("/api/v1/pos/quote");
const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");
const QString locationsPath = QStringLiteral("/api/v1/locations");
const QString customersPath = QStringLiteral("/api/v1/customers");

// Meant for text that is known to be a decimal: the parsed result is unwrapped with no fallback.
Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// Gives the compact form without blanks, with keys in the order they were inserted, so it can be
// compared with a literal.
QString dumped(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// The body exactly as it was sent.
QString sentBody(const RecordedRequest& request)
{
    return QString::fromUtf8(request.body);
}

// Builds the lines through the real cart model. Only the product id is set because the request
// bodies checked here carry nothing but id and quantity.
CartLines cartOf(std::initializer_list<std::pair<const char*, const char*>> lines)
{
    CartModel cart;
    for (const auto& [id, quantity] : lines) {
        Product product;
        product.id = QString::fromUtf8(id);
        cart.addProduct(product);
        cart.updateQuantity(product.id, dec(quantity));
    }
    return cart.lines();
}

// The figures agree with each other: 1000.00 + 180 and 1171.43 + 8.57 both give 1180.00. One line
// total has decimals and the other has none, so both forms get read.
Json quoteReply()
{
    return {{"lines",
             {{{"product_id", "p-1"}, {"product_name", "Cattle Feed"}, {"line_total", "1000.00"}},
              {{"product_id", "p-2"}, {"product_name", "Mineral Mix"}, {"line_total", "180"}}}},
            {"taxable_total", "1171.43"},
            {"tax_total", "8.57"},
            {"grand_total", "1180.00"}};
}

Json finalizeReply()
{
    return {{"invoice_id", "inv-1"}, {"invoice_number", "SMF/2025-26/00042"}, {"grand_total", "1180.00"},
            {"duplicate", false}};
}

// The id can be chosen so that a test with an id that needs escaping gets the same id back. The
// figures agree: 50000.00 - 12450.00 = 37550.00.
Json detailReply(const char* id = "cust-1")
{
    return {{"id", id},
            {"customer_code", "CUST-0001"},
            {"name", "Murugesan Dairy Farm"},
            {"local_name", "முருகேசன் பால் பண்ணை"},
            {"phone", "+919842012345"},
            {"whatsapp_phone", nullptr},
            {"email", nullptr},
            {"gstin", "33AAAPM1234C1Z5"},
            {"customer_type", "FARMER"},
            {"status", "ACTIVE"},
            {"credit_limit", "50000.00"},
            {"outstanding_balance", "12450.00"},
            {"available_credit", "37550.00"},
            {"risk_status", "OK"}};
}

// Covers a null phone and a balance with a single decimal.
Json summaryReply()
{
    return {{"id", "cust-1"}, {"customer_code", "CUST-0001"}, {"name", "Murugesan"}, {"phone", nullptr},
            {"customer_type", "FARMER"}, {"balance", "12450.5"}};
}

Json ledgerReply()
{
    return {{"id", "le-1"},          {"entry_date", "2025-03-01T10:15:00Z"}, {"document_type", "INVOICE"},
            {"document_id", "inv-9"}, {"debit", "1180.00"},                   {"credit", "0"},
            {"description", "Invoice SMF/2025-26/00009"}};
}

// The empty email and the unset tax number are two ways of having no value; both are left out of
// the request body.
CustomerFields fields()
{
    return {"Lakshmi Poultry", QStringLiteral("லட்சுமி"), QStringLiteral("+919443056789"), QString(),
            std::nullopt, "FARMER"};
}

}  // namespace

class PosApiTest : public LoggedInApiTest {
    Q_OBJECT

    PosApi pos() { return PosApi(*m_api); }
    // The wrapper is a temporary that lives to the end of the full expression. Keep the call and
    // runTask() in one statement, so that it lasts for the whole run.
    CustomerApi customers() { return CustomerApi(*m_api); }

    // The quantity "1.50" and the amount 0.005 are there for the number format: they go out as
    // "1.5" and "0.01".
    SaleBody sale()
    {
        return SaleBody::charged("loc-shop", saleLinesOf(cartOf({{"p-1", "2"}, {"p-2", "1.50"}})), std::nullopt,
                                 {{TenderInput::cash, dec("1180")}, {TenderInput::upi, dec("0.005")}}, true);
    }

    // Returns the body as the server received it, not as it was built. It takes the last request
    // because a test may post several sales.
    Json postedSale(SaleBody request)
    {
        m_server->on("POST", invoicesPath, FakeReply::ok(finalizeReply()));
        runTask(pos().finalizeSale(std::move(request)));
        return m_server->requests().last().json();
    }

private Q_SLOTS:
    void quoteSendsTheLinesAndReadsThePricing()
    {
        m_server->on("POST", quotePath, FakeReply::ok(quoteReply()));

        const QuoteResult quote = runTask(pos().quote(cartOf({{"p-1", "2"}, {"p/2", "1.50"}, {"p-3", "1e1"}})));

        const RecordedRequest& sent = m_server->requests().first();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer shop-access"));
        // Quantities go out as plain decimal text in their shortest form: "1.50" becomes "1.5" and
        // "1e1" becomes "10". The slash in "p/2" needs no escaping inside a body.
        QCOMPARE(sentBody(sent), R"({"lines":[{"product_id":"p-1","quantity":"2"},{"product_id":"p/2","quantity":"1.5"},)"
                                 R"({"product_id":"p-3","quantity":"10"}]})");
        QCOMPARE(quote.lines.size(), std::size_t(2));
        QCOMPARE(quote.lines[0].productId, "p-1");
        // Compared as decimals, so "1000.00" in the reply equals 1000 and "180" needs no decimals.
        QVERIFY(quote.lines[0].lineTotal == dec("1000"));
        QVERIFY(quote.lines[1].lineTotal == dec("180"));
        QVERIFY(quote.taxableTotal == dec("1171.43"));
        QVERIFY(quote.taxTotal == dec("8.57"));
        QVERIFY(quote.grandTotal == dec("1180"));
    }

    // An empty cart is not cut short in the client: the request is sent with an empty list, and an
    // empty list in the reply is valid.
    void emptyCartQuotesAnEmptyList()
    {
        Json reply = quoteReply();
        reply["lines"] = Json::array();
        m_server->on("POST", quotePath, FakeReply::ok(reply));
        QVERIFY(runTask(pos().quote({})).lines.empty());
        QCOMPARE(sentBody(m_server->requests().first()), R"({"lines":[]})");
    }

    // Amounts have to be text that parses as a whole. The number 180 is refused although its value
    // would fit, and so are the blank in "1 80" and the grouping comma in "1,180.00".
    void malformedQuotesFailTheReading_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("line without product_name") << Edit([](Json& r) { r["lines"][0].erase("product_name"); });
        QTest::newRow("line total a number") << Edit([](Json& r) { r["lines"][1]["line_total"] = 180; });
        QTest::newRow("line total unparsable") << Edit([](Json& r) { r["lines"][1]["line_total"] = "1 80"; });
        QTest::newRow("grouped grand total") << Edit([](Json& r) { r["grand_total"] = "1,180.00"; });
        QTest::newRow("tax total missing") << Edit([](Json& r) { r.erase("tax_total"); });
        QTest::newRow("lines null") << Edit([](Json& r) { r["lines"] = nullptr; });
        QTest::newRow("line not an object") << Edit([](Json& r) { r["lines"][0] = "p-1"; });
        QTest::newRow("product id null") << Edit([](Json& r) { r["lines"][0]["product_id"] = nullptr; });
    }

    void malformedQuotesFailTheReading()
    {
        QFETCH(Edit, edit);
        Json reply = quoteReply();
        edit(reply);
        // The reply is a success as far as HTTP goes, so the expected error can come only from
        // reading the body.
        m_server->on("POST", quotePath, FakeReply::ok(reply));

        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(pos().quote(cartOf({{"p-1", "1"}}))));
    }

    void saleBodyInOrderWithEveryOption()
    {
        SaleBody request = sale();
        request.customerId = "cust-1";
        request.overrideCreditLimit = true;
        request.overrideReason = " Regular buyer, pays on Friday ";

        const Json body = postedSale(request);

        // The id is generated along the way, so the test takes it from the sent body, checks its
        // shape and puts it into the expected text below.
        const QString id = QString::fromStdString(body.at("client_transaction_id").get<std::string>());
        // The shape is that of a random UUID, version 4, in lower case and without braces: the
        // third group starts with 4 and the fourth with 8, 9, a or b.
        QVERIFY2(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                     .match(id)
                     .hasMatch(),
                 qPrintable(id));
        // Tender amounts get two decimals, half rounded up: 1180 becomes "1180.00" and 0.005
        // becomes "0.01". Quantities are not padded. The reason keeps the blanks around it.
        QCOMPARE(sentBody(m_server->requests().last()),
                 R"({"client_transaction_id":")" + id
                     + R"(","location_id":"loc-shop","lines":[{"product_id":"p-1","quantity":"2"},)"
                       R"({"product_id":"p-2","quantity":"1.5"}],"tenders":[{"method":"CASH","amount":"1180.00"},)"
                       R"({"method":"UPI","amount":"0.01"}],"customer_id":"cust-1","override_credit_limit":true,)"
                       R"("override_reason":" Regular buyer, pays on Friday "})");
    }

    // A customer id of one blank and an empty reason count as not set, just like a missing value.
    void saleBodyLeavesOutWhatIsNotSet_data()
    {
        QTest::addColumn<std::optional<QString>>("customer");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("blank") << std::optional<QString>(" ") << std::optional<QString>("");
    }

    void saleBodyLeavesOutWhatIsNotSet()
    {
        QFETCH(std::optional<QString>, customer);
        QFETCH(std::optional<QString>, reason);
        SaleBody request = sale();
        request.customerId = customer;
        request.overrideReason = reason;

        const Json body = postedSale(request);

        QStringList keys;
        for (const auto& [key, value] : body.items())
            keys.append(QString::fromStdString(key));
        // The exact list also shows that the credit limit override is left out when it is not
        // switched on.
        QCOMPARE(keys, (QStringList{"client_transaction_id", "location_id", "lines", "tenders"}));
    }

    // Two sales with the same content still get different ids. An id set by the caller is sent as
    // it is, so the same sale can be posted again under the same id.
    void eachPostGetsAFreshIdUnlessTheCallerGivesOne()
    {
        const Json first = postedSale(sale());
        const Json second = postedSale(sale());
        QVERIFY(first.at("client_transaction_id") != second.at("client_transaction_id"));

        SaleBody kept = sale();
        kept.clientTransactionId = "5b0c1f7e-2a4d-4c3b-9e8f-1a2b3c4d5e6f";
        QCOMPARE(postedSale(kept).at("client_transaction_id").get<std::string>(),
                 "5b0c1f7e-2a4d-4c3b-9e8f-1a2b3c4d5e6f");
        // requestJson() gives the very body that is sent, which can be checked here because the id
        // is fixed.
        QCOMPARE(sentBody(m_server->requests().last()), dumped(kept.requestJson()));
    }

    // The duplicate flag may be null or absent, but if it has a value it must be a boolean: "yes"
    // fails the reading instead of being ignored.
    void finalizeReplyReading_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("reads");
        QTest::newRow("duplicate true") << Edit([](Json& r) { r["duplicate"] = true; }) << true;
        QTest::newRow("duplicate null") << Edit([](Json& r) { r["duplicate"] = nullptr; }) << true;
        QTest::newRow("duplicate absent") << Edit([](Json& r) { r.erase("duplicate"); }) << true;
        QTest::newRow("duplicate as text") << Edit([](Json& r) { r["duplicate"] = "yes"; }) << false;
        QTest::newRow("no invoice number") << Edit([](Json& r) { r.erase("invoice_number"); }) << false;
        QTest::newRow("grand total a number") << Edit([](Json& r) { r["grand_total"] = 1180; }) << false;
    }

    void finalizeReplyReading()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, reads);
        Json reply = finalizeReply();
        edit(reply);
        m_server->on("POST", invoicesPath, FakeReply::ok(reply));

        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(ReadError, runTask(pos().finalizeSale(sale())));
            return;
        }
        const FinalizeResult result = runTask(pos().finalizeSale(sale()));
        QCOMPARE(result.invoiceId, "inv-1");
        QCOMPARE(result.invoiceNumber, "SMF/2025-26/00042");
        QVERIFY(result.grandTotal == dec("1180"));
    }

    // The error code and the message, including the rupee sign, have to arrive as the server sent
    // them, and a refused sale must not be posted a second time.
    void saleFailuresReachTheCallerUnchanged()
    {
        m_server->on("POST", invoicesPath,
                     FakeReply::error(409, "CREDIT_LIMIT_EXCEEDED", "Credit limit of ₹50,000.00 exceeded"));
        try {
            runTask(pos().finalizeSale(sale()));
            QFAIL("the sale did not fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "CREDIT_LIMIT_EXCEEDED");
            QCOMPARE(error.message(), "Credit limit of ₹50,000.00 exceeded");
        }
        QCOMPARE(m_server->countOf("POST", invoicesPath), 1);

        // Uses the fixture's session and storage but an address that refuses connections, so that
        // only the transport fails.
        ApiClient unreachable(FakeApiServer::refusingBaseUrl(), m_fixture->sessions, m_fixture->storage);
        try {
            runTask(PosApi(unreachable).quote(cartOf({{"p-1", "1"}})));
            QFAIL("the quote did not fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "NETWORK_ERROR");
        }
    }

    void locationsInReplyOrder()
    {
        m_server->on("GET", locationsPath,
                     FakeReply::ok({{"locations",
                                     {{{"id", "loc-shop"}, {"name", "Main Shop"}},
                                      {{"id", "loc-godown"}, {"name", "Godown"}, {"active", true}}}}}));

        const std::vector<LocationInfo> locations = runTask(pos().listLocations());

        // The target is the path together with its query, so this also shows that no query is
        // sent.
        QCOMPARE(m_server->requests().first().target(), locationsPath);
        QCOMPARE(locations.size(), std::size_t(2));
        QCOMPARE(locations[0].id, "loc-shop");
        QCOMPARE(locations[0].name, "Main Shop");
        QCOMPARE(locations[1].id, "loc-godown");
        // The second location carries an extra key, "active". It does not disturb the reading and
        // is gone when the location is written out again.
        QCOMPARE(dumped(locations[1].toJson()), R"({"id":"loc-godown","name":"Godown"})");
    }

    void locationReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");  // -1: the reading fails
        // An empty list is a valid answer, but a missing or null list is an error, so that a wrong
        // reply is not mistaken for a shop without locations.
        QTest::newRow("empty list") << QByteArray(R"({"locations":[]})") << 0;
        QTest::newRow("no locations key") << QByteArray(R"({"items":[]})") << -1;
        QTest::newRow("locations null") << QByteArray(R"({"locations":null})") << -1;
        QTest::newRow("name missing") << QByteArray(R"({"locations":[{"id":"loc-1"}]})") << -1;
        QTest::newRow("id a number") << QByteArray(R"({"locations":[{"id":1,"name":"Shop"}]})") << -1;
    }

    void locationReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        m_server->on("GET", locationsPath, FakeReply::raw(200, reply, "application/json"));

        if (count < 0)
            QVERIFY_THROWS_EXCEPTION(ReadError, runTask(pos().listLocations()));
        else
            QCOMPARE(int(runTask(pos().listLocations()).size()), count);
    }

    // The query text is form-encoded and not trimmed: a blank becomes "+", a real plus sign "%2B",
    // and "é" its two UTF-8 bytes "%C3%A9". Only an empty text drops the parameter altogether,
    // whereas a single blank is still sent.
    void customerSearchTargets_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("target");
        QTest::newRow("empty") << "" << "/api/v1/customers";
        QTest::newRow("ampersand") << "A&B" << "/api/v1/customers?q=A%26B";
        QTest::newRow("one blank") << " " << "/api/v1/customers?q=+";
        QTest::newRow("untrimmed with accent") << " Murugan é " << "/api/v1/customers?q=+Murugan+%C3%A9+";
        QTest::newRow("plus and hash") << "+91#2" << "/api/v1/customers?q=%2B91%232";
    }

    void customerSearchTargets()
    {
        QFETCH(QString, query);
        QFETCH(QString, target);
        // The reply is scripted for the bare path and still has to answer a request with a query,
        // so the server matches on the path alone.
        m_server->on("GET", customersPath, FakeReply::ok({{"customers", {summaryReply()}}}));

        const std::vector<CustomerSummary> found = runTask(customers().search(query));

        QCOMPARE(m_server->requests().first().target(), target);
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].id, "cust-1");
        QCOMPARE(found[0].customerCode, "CUST-0001");
        QCOMPARE(found[0].name, "Murugesan");
        QVERIFY(!found[0].phone);
        QVERIFY(found[0].balance == dec("12450.5"));
    }

    // A missing or null balance reads as zero. A balance of another type, or text that is not a
    // decimal, is an error and does not fall back to zero.
    void customerSummaryReading()
    {
        Json bare = summaryReply();
        bare.erase("balance");
        QVERIFY(CustomerSummary::fromJson(bare).balance.isZero());
        bare["balance"] = nullptr;
        QVERIFY(CustomerSummary::fromJson(bare).balance.isZero());
        bare["phone"] = "+91 98420 12345";
        QCOMPARE(CustomerSummary::fromJson(bare).phone, std::optional<QString>("+91 98420 12345"));

        const std::vector<Edit> broken{
            [](Json& r) { r.erase("customer_type"); }, [](Json& r) { r["customer_type"] = 1; },
            [](Json& r) { r["balance"] = 12450; },     [](Json& r) { r["balance"] = "twelve"; },
            [](Json& r) { r.erase("customer_code"); }, [](Json& r) { r["name"] = nullptr; },
        };
        // Each edit works on a new reply, so one damaged field at a time is tested.
        for (const Edit& edit : broken) {
            Json reply = summaryReply();
            edit(reply);
            QVERIFY_THROWS_EXCEPTION(ReadError, CustomerSummary::fromJson(reply));
        }
        // An object without the customer list is refused, not read as a search with no hits.
        m_server->on("GET", customersPath, FakeReply::ok(Json::object()));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(customers().search("")));
    }

    // A missing or null status counts as active. Any other text than exactly "ACTIVE", such as
    // "active" in lower case, counts as inactive and is not an error.
    void customerDetailStatus_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("active");
        QTest::newRow("ACTIVE") << Edit([](Json&) {}) << true;
        QTest::newRow("null") << Edit([](Json& r) { r["status"] = nullptr; }) << true;
        QTest::newRow("absent") << Edit([](Json& r) { r.erase("status"); }) << true;
        QTest::newRow("INACTIVE") << Edit([](Json& r) { r["status"] = "INACTIVE"; }) << false;
        QTest::newRow("lower case") << Edit([](Json& r) { r["status"] = "active"; }) << false;
    }

    void customerDetailStatus()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, active);
        Json reply = detailReply();
        edit(reply);
        QCOMPARE(CustomerDetail::fromJson(reply).active, active);
    }

    void customerDetailReading()
    {
        // The id goes into the path as one segment: "/" becomes "%2F", the blank "%20" and "?"
        // "%3F", so it can neither add a segment nor start a query. A blank in a search query, by
        // contrast, becomes "+".
        m_server->on("GET", "/api/v1/customers/cust%2F1%20a%3Fx", FakeReply::ok(detailReply()));

        const CustomerDetail detail = runTask(customers().getDetail("cust/1 a?x"));

        QCOMPARE(m_server->requests().first().target(), "/api/v1/customers/cust%2F1%20a%3Fx");
        QCOMPARE(detail.id, "cust-1");
        QCOMPARE(detail.customerCode, "CUST-0001");
        QCOMPARE(detail.localName, std::optional<QString>("முருகேசன் பால் பண்ணை"));
        QCOMPARE(detail.phone, std::optional<QString>("+919842012345"));
        QVERIFY(!detail.whatsappPhone);
        QVERIFY(!detail.email);
        QCOMPARE(detail.gstin, std::optional<QString>("33AAAPM1234C1Z5"));
        QCOMPARE(detail.customerType, "FARMER");
        QVERIFY(detail.creditLimit == dec("50000"));
        QVERIFY(detail.outstandingBalance == dec("12450"));
        QVERIFY(detail.availableCredit == dec("37550"));

        // Optional fields may be null but not of another type, as with the email of 3. The status
        // has to be text if it is there, and the risk status is required.
        const std::vector<Edit> broken{
            [](Json& r) { r.erase("risk_status"); },      [](Json& r) { r["risk_status"] = nullptr; },
            [](Json& r) { r.erase("credit_limit"); },     [](Json& r) { r["available_credit"] = "-"; },
            [](Json& r) { r["status"] = false; },         [](Json& r) { r["email"] = 3; },
            [](Json& r) { r.erase("customer_type"); },
        };
        for (const Edit& edit : broken) {
            Json reply = detailReply();
            edit(reply);
            QVERIFY_THROWS_EXCEPTION(ReadError, CustomerDetail::fromJson(reply));
        }
    }

    void ledgerAsksForOneHundredInReplyOrder()
    {
        // The three entries differ where the reading has a choice: document id present, absent or
        // null, description present or null, and a time in UTC or with an offset.
        Json second = ledgerReply();
        second["id"] = "le-2";
        second.erase("document_id");
        second["description"] = nullptr;
        second["document_type"] = "RECEIPT";
        Json third = ledgerReply();
        third["id"] = "le-3";
        third["document_id"] = nullptr;
        third["entry_date"] = "2025-02-01T09:00:00.250+05:30";
        m_server->on("GET", "/api/v1/customers/cust%231/ledger", FakeReply::ok({{"entries", {ledgerReply(), second, third}}}));

        const std::vector<LedgerEntry> entries = runTask(customers().getLedger("cust#1"));

        // The limit is always written out, and the id is escaped, so its "#" does not cut the
        // target short.
        QCOMPARE(m_server->requests().first().target(), "/api/v1/customers/cust%231/ledger?limit=100");
        QCOMPARE(entries.size(), std::size_t(3));
        QCOMPARE(entries[0].id, "le-1");
        QCOMPARE(entries[0].entryDate, QDateTime(QDate(2025, 3, 1), QTime(10, 15), Qt::UTC));
        QCOMPARE(entries[0].documentType, "INVOICE");
        QCOMPARE(entries[0].documentId, "inv-9");
        QVERIFY(entries[0].debit == dec("1180"));
        QVERIFY(entries[0].credit.isZero());
        QCOMPARE(entries[0].description, std::optional<QString>("Invoice SMF/2025-26/00009"));
        QCOMPARE(entries[1].id, "le-2");
        // An absent and a null document id both read as empty text, whereas a null description
        // reads as no value.
        QCOMPARE(entries[1].documentId, QString());
        QVERIFY(!entries[1].description);
        QCOMPARE(entries[2].documentId, QString());
        // Times are compared as moments in UTC: 09:00:00.250 at +05:30 is 03:30:00.250, with the
        // milliseconds kept.
        QCOMPARE(entries[2].entryDate, QDateTime(QDate(2025, 2, 1), QTime(3, 30, 0, 250), Qt::UTC));

        // A date written as day, month and year is refused, and so are a missing debit and a
        // credit given as the number 0 instead of text.
        for (const Edit& edit : std::vector<Edit>{[](Json& r) { r["entry_date"] = "01/03/2025"; },
                                                  [](Json& r) { r.erase("debit"); },
                                                  [](Json& r) { r["credit"] = 0; }}) {
            Json reply = ledgerReply();
            edit(reply);
            QVERIFY_THROWS_EXCEPTION(ReadError, LedgerEntry::fromJson(reply));
        }
    }

    void createPostsThenReadsTheNewCustomer_data()
    {
        QTest::addColumn<std::optional<Decimal>>("limit");
        QTest::addColumn<QString>("body");
        // Left without its closing brace so that each row can end the object there or add the
        // limit as the last key.
        const QString start = R"({"name":"Lakshmi Poultry","local_name":"லட்சுமி","phone":"+919443056789",)"
                              R"("customer_type":"FARMER")";
        QTest::newRow("without a limit") << std::optional<Decimal>() << start + "}";
        QTest::newRow("limit with one decimal") << std::optional(dec("2500.5")) << start + R"(,"credit_limit":"2500.50"})";
        // 12.345 lies exactly between 12.34 and 12.35 and has to go up; rounding half to even
        // would give 12.34.
        QTest::newRow("limit rounded half away") << std::optional(dec("12.345")) << start + R"(,"credit_limit":"12.35"})";
    }

    // Creating takes two steps: the POST returns the new id, and a GET with that id fetches the
    // customer. The slash in "cust/9" shows that the returned id is escaped before it goes into
    // the path.
    void createPostsThenReadsTheNewCustomer()
    {
        QFETCH(std::optional<Decimal>, limit);
        QFETCH(QString, body);
        m_server->on("POST", customersPath, FakeReply::json(201, {{"id", "cust/9"}, {"customer_code", "CUST-0009"}}));
        m_server->on("GET", "/api/v1/customers/cust%2F9", FakeReply::ok(detailReply("cust/9")));

        const CustomerDetail made = runTask(customers().create(fields(), limit, "key-9"));

        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(sentBody(m_server->requests()[0]), body);
        // The key comes from the caller and is sent unchanged, so the caller can use the same one
        // for another attempt.
        QCOMPARE(m_server->requests()[0].header("Idempotency-Key"), QByteArray("key-9"));
        QCOMPARE(m_server->requests()[1].method, "GET");
        QCOMPARE(m_server->requests()[1].target(), "/api/v1/customers/cust%2F9");
        QCOMPARE(made.id, "cust/9");
    }

    // Unset, empty and blank optional fields are all left out, which leaves only the name and the
    // type. With all fields given, the second comparison pins their order.
    void customerBodyOmitsBlankOptionals()
    {
        CustomerFields blank{"Ravi Kumar", QString(), QStringLiteral("  "), std::nullopt, QString(), "OTHER"};
        QCOMPARE(dumped(blank.toJson()), R"({"name":"Ravi Kumar","customer_type":"OTHER"})");
        CustomerFields full{"Ravi", QStringLiteral("ரவி"), QStringLiteral("98"), QStringLiteral("r@x.in"),
                            QStringLiteral("33AB"), "WHOLESALE_DEALER"};
        QCOMPARE(dumped(full.toJson()),
                 R"({"name":"Ravi","local_name":"ரவி","phone":"98","email":"r@x.in","gstin":"33AB",)"
                 R"("customer_type":"WHOLESALE_DEALER"})");
    }

    void createThatCannotReadBackStillKnowsTheId()
    {
        m_server->on("POST", customersPath, FakeReply::json(201, {{"id", "cust-9"}}));
        m_server->on("GET", "/api/v1/customers/cust-9", FakeReply::error(503, "SERVICE_UNAVAILABLE", "Busy", true));

        // The customer exists on the server at this point, but reading it back fails with 503, and
        // create() passes on that error without the id.
        QVERIFY_THROWS_EXCEPTION(ApiError, runTask(customers().create(fields(), std::nullopt, "k1")));
        // postCustomer() makes the POST step alone. With the same key it gives the id, which the
        // failed create() could not.
        QCOMPARE(runTask(customers().postCustomer(fields(), std::nullopt, "k1")), "cust-9");

        // Scripting the same method and path again replaces the earlier reply. This one has no id,
        // so create() has nothing to read back.
        m_server->on("POST", customersPath, FakeReply::json(201, {{"customer_code", "CUST-0009"}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(customers().create(fields(), std::nullopt, "k2")));
        // The one GET comes from the first create(): postCustomer() does not read back, and the
        // last create() stops at the missing id.
        QCOMPARE(m_server->countOf("GET", "/api/v1/customers/cust-9"), 1);
    }

    // Both changes are followed by a GET. Their own replies are empty objects, so the returned
    // customer can come only from that GET.
    void updateAndStatusChangeThenRead()
    {
        const QString path = "/api/v1/customers/cust%201";
        m_server->on("PUT", path, FakeReply::ok(Json::object()));
        m_server->on("POST", path + "/status", FakeReply::ok(Json::object()));
        Json inactive = detailReply("cust 1");
        inactive["status"] = "INACTIVE";
        m_server->on("GET", path, FakeReply::ok(inactive));

        runTask(customers().update("cust 1", fields()));
        const CustomerDetail after = runTask(customers().setActive("cust 1", false));

        const QList<RecordedRequest>& sent = m_server->requests();
        // The four requests are PUT and GET for the update, then POST and GET for the status
        // change.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent[0].method + " " + sent[0].target(), "PUT " + path);
        QCOMPARE(sentBody(sent[0]), R"({"name":"Lakshmi Poultry","local_name":"லட்சுமி","phone":"+919443056789",)"
                                    R"("customer_type":"FARMER"})");
        QCOMPARE(sent[1].method + " " + sent[1].target(), "GET " + path);
        QCOMPARE(sent[2].method + " " + sent[2].target(), "POST " + path + "/status");
        QCOMPARE(sentBody(sent[2]), R"({"active":false})");
        QCOMPARE(sent[3].method + " " + sent[3].target(), "GET " + path);
        QVERIFY(!after.active);
    }

    // When the change is refused, the error goes to the caller at once and no GET follows.
    void changeFailureSkipsTheReadBack()
    {
        m_server->on("PUT", "/api/v1/customers/cust-1", FakeReply::error(403, "FORBIDDEN", "Not allowed"));
        QVERIFY_THROWS_EXCEPTION(ApiError, runTask(customers().update("cust-1", fields())));
        QCOMPARE(m_server->requests().size(), 1);
    }

    // Unlike an update, a change of the limit is not followed by a GET. The amount is padded to
    // two decimals, so 10000 goes out as "10000.00".
    void creditLimitIsOneRequestWithTwoDecimals()
    {
        m_server->on("PUT", "/api/v1/customers/cust-1/credit-limit", FakeReply::ok(Json::object()));

        runTask(customers().setCreditLimit("cust-1", dec("10000")));

        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().method, "PUT");
        QCOMPARE(sentBody(m_server->requests().first()), R"({"credit_limit":"10000.00"})");
    }
};

// Needs an event loop for the network but no GUI. The include below brings in the meta-object code
// for the class defined in this source file.
QTEST_GUILESS_MAIN(PosApiTest)
#include "test_pos_api.moc"
