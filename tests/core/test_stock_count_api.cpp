/*
 * Runs the stock-count REST wrapper against a fake server and checks both directions: the path,
 * query, body and idempotency key that go out, and which replies become records or raise
 * ReadError. A test registers its reply first, runs the call to its end with runTask, and then
 * looks at the last recorded request. The client and server come from the base class through
 * m_fixture and m_server. Later registrations for the same path take the place of earlier ones,
 * which several tests use to follow a good reply with a bad one.
 */
#include "core/json/read_error.h"
#include "features/stockcount/stock_count_api.h"
#include "logged_in_api_test.h"
#include "run_task.h"

#include <QtTest>

#include <functional>
#include <memory>

// Lets the change column of detailReading carry a function. The macro has to stay outside the
// namespace that is opened below.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace trovel::test {

namespace {

Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// The variance is passed in as text and not worked out here. "2.5" agrees with the sample
// quantities, 12.50 counted less 10.0 expected.
Json countLine(const char* id, const char* variance)
{
    return {{"id", id},           {"product_id", "p1"},   {"batch_id", "b1"},       {"product_name", "Cattle feed"},
            {"sku", "CF-50"},     {"batch_code", "B-07"}, {"expected_qty", "10.0"}, {"counted_qty", "12.50"},
            {"variance_qty", variance}, {"reason", nullptr}};
}

// The id holds a slash so that tests asking for this count also show that it is escaped in the
// path.
Json countDetail(Json lines)
{
    return {{"id", "sc/1"},      {"location_id", "loc-shop"}, {"count_mode", "CYCLE"},
            {"status", "IN_PROGRESS"}, {"started_at", "2025-03-05T09:37:00Z"}, {"completed_at", nullptr},
            {"lines", std::move(lines)}};
}

}  // namespace

// The api() helper makes a new wrapper for each call. Used inside runTask's argument, that
// temporary lives until the whole expression ends, so the task has finished before its wrapper
// goes away.
class StockCountApiTest : public LoggedInApiTest {
    Q_OBJECT

    StockCountApi api() { return StockCountApi(*m_fixture->api); }

private Q_SLOTS:
    void listAsksForTheFirstFiftyAndReadsCompletionWhenSet()
    {
        Json counts = Json::array();
        counts.push_back({{"id", "sc1"}, {"location_name", "Shop"}, {"count_mode", "FULL"}, {"status", "POSTED"},
                          {"started_at", "2025-03-05T09:37:00Z"}, {"completed_at", "2025-03-05T11:00:00.250Z"}});
        // This row has no completed_at and gives its start time with an offset; both must be
        // accepted for the list to read.
        counts.push_back({{"id", "sc2"}, {"location_name", "Godown"}, {"count_mode", "CYCLE"}, {"status", "IN_PROGRESS"},
                          {"started_at", "2025-03-06T09:00:00+05:30"}});
        m_server->on("GET", "/api/v1/stock-counts", FakeReply::ok({{"stock_counts", counts}}));
        const std::vector<StockCountSummary> found = runTask(api().list());
        QCOMPARE(m_server->requests().last().target(), "/api/v1/stock-counts?limit=50&offset=0");
        QCOMPARE(found.size(), 2u);
        QCOMPARE(found[0].startedAt, QDateTime(QDate(2025, 3, 5), QTime(9, 37), Qt::UTC));
        QCOMPARE(found[1].locationName, "Godown");

        // An absent completion time is fine, but one that is present must be readable, and a
        // single bad row fails the whole list. The reply registered above holds its own copy of
        // the counts, so the changed list has to be registered again.
        counts[0]["completed_at"] = "yesterday";
        m_server->on("GET", "/api/v1/stock-counts", FakeReply::ok({{"stock_counts", counts}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(api().list()));
    }

    void detailReading_data()
    {
        QTest::addColumn<std::function<void(Json&)>>("change");
        QTest::addColumn<bool>("reads");
        // The unchanged sample is the control: it shows that null is accepted for completed_at and
        // reason, so the failing rows fail because of their edit.
        QTest::newRow("as sent") << std::function<void(Json&)>([](Json&) {}) << true;
        QTest::newRow("no completed_at") << std::function<void(Json&)>([](Json& d) { d.erase("completed_at"); }) << true;
        // Null is not treated as absent-but-allowed here: a line must name its batch.
        QTest::newRow("batch id null") << std::function<void(Json&)>([](Json& d) { d["lines"][0]["batch_id"] = nullptr; })
                                       << false;
        QTest::newRow("no product id") << std::function<void(Json&)>([](Json& d) { d["lines"][0].erase("product_id"); })
                                       << false;
        QTest::newRow("no location id") << std::function<void(Json&)>([](Json& d) { d.erase("location_id"); }) << false;
        // The value equals the text "2.5" that reads well, so it is the JSON type that is refused.
        QTest::newRow("variance as a number")
            << std::function<void(Json&)>([](Json& d) { d["lines"][0]["variance_qty"] = 2.5; }) << false;
        QTest::newRow("bad started_at") << std::function<void(Json&)>([](Json& d) { d["started_at"] = "soon"; }) << false;
    }

    void detailReading()
    {
        QFETCH(std::function<void(Json&)>, change);
        QFETCH(bool, reads);
        Json lines = Json::array();
        lines.push_back(countLine("l1", "2.5"));
        Json detail = countDetail(lines);
        change(detail);
        m_server->on("GET", "/api/v1/stock-counts/sc%2F1", FakeReply::ok(detail));
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(ReadError, runTask(api().getDetail("sc/1")));
            return;
        }
        const StockCountDetail found = runTask(api().getDetail("sc/1"));
        QCOMPARE(found.lines.size(), 1u);
        // The reply said "12.50"; the plain text of the decimal drops the trailing zero.
        QCOMPARE(found.lines[0].countedQty.toPlainString(), "12.5");
        QCOMPARE(found.lines[0].varianceQty, dec("2.5"));
        QVERIFY(!found.lines[0].reason);
    }

    // An empty reason leaves its key out of the body, and a quantity of zero is still sent. 12.50
    // goes out as "12.5", and 1000 must be written in full, not as an exponent.
    void recordCountBody_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("zero, no reason") << "0" << "" << QByteArray(R"({"product_id":"p 1","batch_id":"b1","counted_qty":"0"})");
        QTest::newRow("12.50 with reason")
            << "12.50" << "Spilt" << QByteArray(R"({"product_id":"p 1","batch_id":"b1","counted_qty":"12.5","reason":"Spilt"})");
        QTest::newRow("1000") << "1000" << "" << QByteArray(R"({"product_id":"p 1","batch_id":"b1","counted_qty":"1000"})");
    }

    void recordCountBody()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, reason);
        QFETCH(QByteArray, body);
        m_server->on("POST", "/api/v1/stock-counts/sc%2F1/lines", FakeReply::ok(Json::object()));
        // The quantity is unwrapped unchecked, so each row must hold a valid decimal. The slash in
        // the count id is escaped in the path, while the space in "p 1" stays as it is in the JSON
        // body.
        runTask(api().recordCount("sc/1", "p 1", "b1", *Decimal::parse(quantity), reason, "key-1"));
        const RecordedRequest sent = m_server->requests().last();
        QCOMPARE(sent.body, body);
        QCOMPARE(sent.header("Idempotency-Key"), QByteArray("key-1"));
    }

    void batchesAndWrites()
    {
        m_server->on("GET", "/api/v1/stock-counts/sc1/batches",
                     FakeReply::ok({{"batches", Json::array({{{"id", "b1"}, {"batch_code", "B-07"}, {"available_qty", "12.500"}}})}}));
        const std::vector<BatchOption> batches = runTask(api().listBatchesForProduct("sc1", "p&1 x"));
        // Unescaped, the ampersand in "p&1 x" would cut the product id short; in the query it
        // becomes %26 and the space becomes "+".
        QCOMPARE(m_server->requests().last().query, "product_id=p%261+x");
        QCOMPARE(batches.at(0).availableQty.toPlainString(), "12.5");

        m_server->on("POST", "/api/v1/stock-counts", FakeReply::ok({{"id", "sc9"}}));
        QCOMPARE(runTask(api().startCount("FULL", "loc-1", "start-key")), "sc9");
        // The call takes the mode first, but the body puts the location first.
        QCOMPARE(m_server->requests().last().body, QByteArray(R"({"location_id":"loc-1","count_mode":"FULL"})"));
        QCOMPARE(m_server->requests().last().header("Idempotency-Key"), QByteArray("start-key"));

        m_server->on("POST", "/api/v1/stock-counts/sc1/post",
                     FakeReply::ok({{"lines_adjusted", 2}, {"net_value_delta", "-150.5"}}));
        const PostCountResult posted = runTask(api().postCount("sc1", "post-key"));
        QCOMPARE(posted.linesAdjusted, 2);
        QCOMPARE(posted.netValueDelta, dec("-150.5"));
        // Posting a count has nothing to say beyond its path and key, yet the body is an empty
        // object and not empty text.
        QCOMPARE(m_server->requests().last().body, QByteArray("{}"));
        // 2.0 equals 2 but is a floating-point value in JSON, and the count of adjusted lines has
        // to be an integer.
        m_server->on("POST", "/api/v1/stock-counts/sc1/post",
                     FakeReply::ok({{"lines_adjusted", 2.0}, {"net_value_delta", "-150.5"}}));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(api().postCount("sc1", "post-key")));

        m_server->on("POST", "/api/v1/stock-counts/sc1/cancel", FakeReply::ok(Json::object()));
        runTask(api().cancelCount("sc1", "cancel-key"));
        QCOMPARE(m_server->requests().last().header("Idempotency-Key"), QByteArray("cancel-key"));
    }
};

}  // namespace trovel::test

// The class is named in full because this line stands outside its namespace.
QTEST_GUILESS_MAIN(trovel::test::StockCountApiTest)
#include "test_stock_count_api.moc"
