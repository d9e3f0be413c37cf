/*
 * Checks DocSeriesApi from two sides. The first tests script replies on m_server and compare exact
 * paths, bodies and parsed values, including replies that must be rejected. The later ones sign in
 * to a demo server through DemoShopClient and follow financial years and document series through
 * real changes of state, where each step builds on the ones before it. Both sides run their
 * coroutines through runTask, or through apiErrorOf where a refusal is expected.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "demo_shop_client.h"
#include "fake_api_server.h"
#include "features/docseries/doc_series_api.h"
#include "logged_in_api_test.h"
#include "run_task.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString yearsPath = QStringLiteral("/api/v1/financial-years");

// Builds a readable year whose dates are midnight date-times without a zone. The dates are fixed
// and do not follow the label, so a year labelled FY2526 also starts on 2026-04-01.
Json yearReply(const char* id, const char* label, const char* status)
{
    return {{"id", id},
            {"label", label},
            {"start_date", "2026-04-01T00:00:00"},
            {"end_date", "2027-03-31T00:00:00"},
            {"status", status},
            {"closed_at", nullptr}};
}

// next and padding are 64-bit integers so that they become JSON integers; the reader under test
// tells 42 from 42.0.
Json seriesReply(const char* id, std::int64_t next, std::int64_t padding)
{
    return {{"id", id},          {"financial_year_id", "fy-1"}, {"document_type", "INVOICE"}, {"prefix", "INV-2627-"},
            {"next_number", next}, {"padding", padding},          {"active", true}};
}


// Joins the last two digits of both years, each padded to two places: 2026 gives FY2627, 2008
// gives FY0809 and 2099 gives FY9900.
QString fyLabel(int startYear) { return QStringLiteral("FY%1%2").arg(startYear % 100, 2, 10, QChar('0')).arg((startYear + 1) % 100, 2, 10, QChar('0')); }

}  // namespace

class DocSeriesApiTest : public LoggedInApiTest {
    Q_OBJECT

    DocSeriesApi docSeries() { return DocSeriesApi(*m_fixture->api); }

private Q_SLOTS:
    // Sends each write once and compares path, body and idempotency key. Ids with reserved
    // characters must arrive as one escaped segment: "fy/26?" as fy%2F26%3F and "ser#1" as
    // ser%231.
    void writesSendTheirBodiesToEncodedPaths()
    {
        m_server->on("POST", yearsPath, FakeReply::ok({{"id", "fy-9"}}));
        m_server->on("POST", yearsPath + "/fy%2F26%3F/close", FakeReply::ok(Json::object()));
        m_server->on("POST", yearsPath + "/fy%2F26%3F/document-series", FakeReply::ok({{"id", "ser-9"}}));
        m_server->on("POST", yearsPath + "/fy%2F26%3F/document-series/seed-defaults",
                     FakeReply::ok({{"created", Json::array()}}));
        m_server->on("POST", "/api/v1/document-series/ser%231/status", FakeReply::ok(Json::object()));

        struct Case {
            const char* name;
            // Every lambda awaits its call and drops the result, so calls with different result
            // types fit one signature. The api is taken by value, which keeps the copy in the
            // coroutine frame across co_await.
            std::function<QCoro::Task<>(DocSeriesApi)> send;
            QString path;
            const char* body;
        };
        // The order counts: the case at index i must pass "key-(i+1)", which the loop below works
        // out from its position. A case put in the middle means renumbering those after it.
        const std::vector<Case> cases{
            {"year as calendar dates",
             [](DocSeriesApi api) -> QCoro::Task<> {
                 co_await api.createFinancialYear("FY2627", QDate(2026, 4, 1), QDate(2027, 3, 31), "key-1");
             },
             yearsPath, R"({"label":"FY2627","start_date":"2026-04-01","end_date":"2027-03-31"})"},
            {"close with an empty object",
             [](DocSeriesApi api) -> QCoro::Task<> { co_await api.closeFinancialYear("fy/26?", "key-2"); },
             yearsPath + "/fy%2F26%3F/close", "{}"},
            {"series numbers as JSON integers",
             [](DocSeriesApi api) -> QCoro::Task<> {
                 // 1 and 5 must reach the body without quotes, as starting_number and padding.
                 co_await api.createDocumentSeries("fy/26?", "INVOICE", "INV-2627-", 1, 5, "key-3");
             },
             yearsPath + "/fy%2F26%3F/document-series",
             R"({"document_type":"INVOICE","prefix":"INV-2627-","starting_number":1,"padding":5})"},
            {"active as a literal",
             [](DocSeriesApi api) -> QCoro::Task<> { co_await api.setDocumentSeriesActive("ser#1", false, "key-4"); },
             "/api/v1/document-series/ser%231/status", R"({"active":false})"},
            {"seed with the label prefix",
             [](DocSeriesApi api) -> QCoro::Task<> {
                 co_await api.seedDefaultSeries("fy/26?", "FY2627", "key-5");
             },
             yearsPath + "/fy%2F26%3F/document-series/seed-defaults", R"({"label_prefix":"FY2627"})"},
        };
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Without this the count below would include the requests of earlier cases, and
            // first() would return the oldest of them.
            m_server->clearRequests();
            runTask(cases[i].send(docSeries()));
            QCOMPARE(m_server->requests().size(), 1);
            const RecordedRequest& sent = m_server->requests().first();
            QVERIFY2(sent.method == "POST" && sent.path == cases[i].path, qPrintable(cases[i].name + (": " + sent.path)));
            QVERIFY2(sent.body == QByteArray(cases[i].body), qPrintable(QString::fromUtf8(cases[i].name) + ": " + QString::fromUtf8(sent.body)));
            // For i = 0 this expects "key-1", proving that the caller's key is passed on and not
            // replaced.
            QVERIFY2(sent.header("Idempotency-Key") == QStringLiteral("key-%1").arg(i + 1).toUtf8(), cases[i].name);
        }
    }

    // The edit column names a change that the test function applies. A name without a matching
    // branch there leaves the year as it was, just as the empty name does, so a new row needs its
    // branch too.
    void yearsReadTheirDates_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("readable");
        QTest::newRow("closed_at null") << "" << true;
        QTest::newRow("closed_at absent") << "absent" << true;
        QTest::newRow("closed_at a date-time") << "closed" << true;
        QTest::newRow("closed_at not a date-time") << "bad closed" << false;
        QTest::newRow("dates as plain dates") << "plain dates" << true;
        QTest::newRow("start date not a date") << "bad start" << false;
        QTest::newRow("no label") << "label" << false;
    }

    void yearsReadTheirDates()
    {
        QFETCH(QString, edit);
        QFETCH(bool, readable);
        Json year = yearReply("fy-1", "FY2627", "OPEN");
        if (edit == "absent")
            year.erase("closed_at");
        else if (edit == "closed")
            year["closed_at"] = "2027-04-01T09:00:00Z";
        else if (edit == "bad closed")
            year["closed_at"] = "soon";
        else if (edit == "plain dates") {
            year["start_date"] = "2026-04-01";
            year["end_date"] = "2027-03-31";
        } else if (edit == "bad start")
            year["start_date"] = "April";
        else if (edit == "label")
            year.erase("label");
        // The edited year comes second, after a sound one, so the unreadable rows also show that
        // one bad element fails the whole list.
        m_server->on("GET", yearsPath, FakeReply::ok({{"financial_years", {yearReply("fy-0", "FY2526", "CLOSED"), year}}}));

        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(ReadError, runTask(docSeries().listFinancialYears()));
            return;
        }
        const std::vector<FinancialYear> years = runTask(docSeries().listFinancialYears());
        QCOMPARE(years.size(), std::size_t(2));
        QCOMPARE(years[0].label, "FY2526");
        // Open or closed follows the status text, not closed_at: this year is CLOSED with a null
        // closed_at, and the row that sets closed_at leaves the other year OPEN.
        QVERIFY(!years[0].isOpen());
        QCOMPARE(years[1].id, "fy-1");
        QVERIFY(years[1].isOpen());
        // The same calendar day must come out of "2026-04-01T00:00:00" and of the plain
        // "2026-04-01".
        QCOMPARE(years[1].startDate, QDate(2026, 4, 1));
        QCOMPARE(years[1].endDate, QDate(2027, 3, 31));
    }

    void seriesReadTheirIntegers()
    {
        Json fractional = seriesReply("ser-2", 42, 5);
        // Stored as a floating-point number, this has to be refused although its value is whole.
        fractional["next_number"] = 42.0;
        // The three replies share one route and are used up in the order they were added, one for
        // each call below: a good list, the fractional number, then an object without the
        // document_series key.
        m_server->once("GET", yearsPath + "/fy-1/document-series",
                       FakeReply::ok({{"document_series", {seriesReply("ser-1", 42, 5), seriesReply("ser-0", 1234, 3)}}}));
        m_server->once("GET", yearsPath + "/fy-1/document-series", FakeReply::ok({{"document_series", {fractional}}}));
        m_server->once("GET", yearsPath + "/fy-1/document-series", FakeReply::ok({{"series", Json::array()}}));

        const std::vector<DocumentSeries> series = runTask(docSeries().listDocumentSeries("fy-1"));
        QCOMPARE(series.size(), std::size_t(2));
        // ser-1 precedes ser-0 in the reply, so sorting by id would show up here.
        QCOMPARE(series[0].id, "ser-1");
        // Padding is a minimum width: 42 at width 5 becomes 00042, while 1234 at width 3 keeps all
        // four digits.
        QCOMPARE(series[0].paddedNextNumber(), "00042");
        QCOMPARE(series[1].paddedNextNumber(), "1234");
        QVERIFY(series[1].active);
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(docSeries().listDocumentSeries("fy-1")));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(docSeries().listDocumentSeries("fy-1")));
    }

    // --- against the demo server ---

    void demoBooksKeepOneOpenYearAndSeedTheMissingSeries()
    {
        // What follows is one sequence on one set of books: read the years, seed, switch off and
        // seed again, add a year, close it. Moving a step changes the counts that later checks
        // expect.
        DemoShopClient client;
        QVERIFY(client.signIn("owner", "Owner@123"));
        DocSeriesApi api(*client.api);
        const QDate today = QDate::currentDate();
        // The financial year starts on 1 April, so January to March belong to the year before:
        // February 2027 gives 2026, April 2027 gives 2027.
        const int thisYear = today.month() >= 4 ? today.year() : today.year() - 1;

        std::vector<FinancialYear> years = runTask(api.listFinancialYears());
        // The years come oldest first, which the fixed indexes below rely on.
        QCOMPARE(years.size(), std::size_t(2));
        QCOMPARE(years[0].label, fyLabel(thisYear - 1));
        QCOMPARE(years[0].status, "CLOSED");
        QCOMPARE(years[1].label, fyLabel(thisYear));
        QCOMPARE(years[1].status, "OPEN");
        QCOMPARE(years[1].startDate, QDate(thisYear, 4, 1));
        const QString open = years[1].id;

        const std::vector<DocumentSeries> series = runTask(api.listDocumentSeries(open));
        const auto invoice = std::find_if(series.begin(), series.end(),
                                          [](const DocumentSeries& s) { return s.documentType == "INVOICE"; });
        QVERIFY(invoice != series.end());
        // With thisYear 2026 the invoice prefix must contain "2026-27".
        QVERIFY(invoice->prefix.contains(QStringLiteral("%1-%2").arg(thisYear).arg((thisYear + 1) % 100)));

        // Seeding creates what is missing and returns only the new series. The second call uses
        // another key, making it a separate request, and finds nothing left to add.
        const std::vector<DocumentSeries> seeded = runTask(api.seedDefaultSeries(open, years[1].label, "seed-1"));
        QCOMPARE(seeded.size(), std::size_t(3));
        QVERIFY(runTask(api.seedDefaultSeries(open, years[1].label, "seed-2")).empty());

        // Switching one off leaves its type to the seed again.
        runTask(api.setDocumentSeriesActive(seeded[0].id, false, "off-1"));
        const std::vector<DocumentSeries> reseeded = runTask(api.seedDefaultSeries(open, years[1].label, "seed-3"));
        QCOMPARE(reseeded.size(), std::size_t(1));
        QCOMPARE(reseeded[0].documentType, seeded[0].documentType);

        // Adding the next year also closes the current one: years[1] turns CLOSED below with no
        // close call. The new year starts without any series, since they are not carried over.
        const QString next = runTask(api.createFinancialYear(fyLabel(thisYear + 1), QDate(thisYear + 1, 4, 1),
                                                             QDate(thisYear + 2, 3, 31), "year-1"));
        years = runTask(api.listFinancialYears());
        QCOMPARE(years.size(), std::size_t(3));
        QCOMPARE(years[1].status, "CLOSED");
        QCOMPARE(years[2].id, next);
        QCOMPARE(years[2].status, "OPEN");
        QVERIFY(runTask(api.listDocumentSeries(next)).empty());

        runTask(api.closeFinancialYear(next, "close-1"));
        QCOMPARE(runTask(api.listFinancialYears())[2].status, "CLOSED");
        // A closed year accepts no new series. apiErrorOf returns an optional, so its presence is
        // checked before the error is read.
        const std::optional<ApiError> closed = apiErrorOf(api.createDocumentSeries(next, "INVOICE", "X-", 1, 5, "s-1"));
        QVERIFY(closed);
        QCOMPARE(closed->code(), "VALIDATION_ERROR");
        const std::optional<ApiError> unknown = apiErrorOf(api.listDocumentSeries("fy-none"));
        QVERIFY(unknown);
        QCOMPARE(unknown->code(), "NOT_FOUND");
    }

    void demoBooksNeedTheAdministrator()
    {
        DemoShopClient client;
        QVERIFY(client.signIn("cashier", "Cashier@123"));
        // Even reading the years is refused for the cashier, so the 403 does not depend on trying
        // to change something.
        const std::optional<ApiError> refused = apiErrorOf(DocSeriesApi(*client.api).listFinancialYears());
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), 403);
    }
};

// No window system is needed; the core application's event loop is enough for the network calls.
QTEST_GUILESS_MAIN(DocSeriesApiTest)
#include "test_doc_series_api.moc"
