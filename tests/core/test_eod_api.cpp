/*
 * Checks how EodApi sends and reads the figures of a day's cash session. Against m_server, the
 * tests pin the exact text form of each amount, the treatment of empty reasons, and which replies
 * are readable. The last test then takes a demo server through a whole day: open, sell, record a
 * movement, close, reopen and close again, with each result resting on the steps before it.
 * Amounts stay Decimal values made from text, so no binary rounding enters the sums.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/auth_session.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "demo_shop_client.h"
#include "fake_api_server.h"
#include "logged_in_api_test.h"
#include "run_task.h"
#include "shared/catalogue/product.h"
#include "shared/eod/eod_api.h"
#include "shared/sales/pos_api.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace trovel;
using namespace trovel::test;

namespace {

const QString eodPath = QStringLiteral("/api/v1/eod");
const QString movementsPath = QStringLiteral("/api/v1/eod/cash-movements");

// For literals in these tests: value() is taken without a check first, so the text must be a valid
// decimal.
Decimal dec(const char* text) { return Decimal::parse(std::string_view(text)).value(); }

// The figures agree with each other: 1500.00 + 12000.50 - 250.00 = 13250.50 expected, and 13238 -
// 13250.50 = -12.5 variance. Amounts are JSON strings, some without two decimals on purpose of
// reading: the checks bring them to a common form.
Json sessionReply()
{
    return {{"session_id", "eod-1"},       {"business_date", "2026-12-14T00:00:00+05:30"},
            {"opening_cash", "1500.00"},   {"cash_sales", "12000.50"},
            {"cash_refunds", "250.00"},    {"expected_cash", "13250.50"},
            {"actual_cash", "13238"},      {"variance", "-12.5"},
            {"status", "CLOSED"}};
}

// The reason starts out null, which must read as "no reason"; a test that wants one sets it
// afterwards.
Json movementReply(const char* id, const char* type, const char* direction, const char* amount)
{
    return {{"id", id},
            {"movement_type", type},
            {"direction", direction},
            {"amount", amount},
            {"reason", nullptr},
            {"created_at", "2026-12-14T10:15:00Z"}};
}


}  // namespace

class EodApiTest : public LoggedInApiTest {
    Q_OBJECT

    EodApi eod() { return EodApi(*m_fixture->api); }

private Q_SLOTS:
    // Amounts take different forms by call. Opening cash and the closing count are sent plain,
    // without trailing zeros, while a movement always has two decimals. Empty reasons differ as
    // well: recordCashMovement and closeSession leave the key out, but reopenSession sends it as
    // an empty string.
    void requestsSendTheirAmountsInTheirOwnForms()
    {
        m_server->on("POST", eodPath + "/open", FakeReply::ok({{"session_id", "eod-1"}}));
        m_server->on("POST", movementsPath, FakeReply::ok({{"id", "mov-1"}}));
        // Unlike the reopen reply, this one needs its fields: closeSession reads them, and fails
        // if session_id is missing.
        m_server->on("POST", eodPath + "/close",
                     FakeReply::ok({{"session_id", "eod-1"},
                                    {"expected_cash", "1500.00"},
                                    {"actual_cash", "1500.00"},
                                    {"variance", "0.00"}}));
        m_server->on("POST", eodPath + "/reopen", FakeReply::ok(Json::object()));

        struct Case {
            const char* name;
            // The lambda takes its own EodApi, so nothing is captured and the copy stays alive
            // while the coroutine is suspended. Dropping the result lets every call share this
            // type.
            std::function<QCoro::Task<>(EodApi)> send;
            QString path;
            const char* body;
        };
        // Position and key go together: the loop expects "key-1" from the first case, "key-2" from
        // the second and so on.
        const std::vector<Case> cases{
            {"float keeps its plain form",
             [](EodApi api) -> QCoro::Task<> { co_await api.openSession(dec("1500.50"), "key-1"); }, eodPath + "/open",
             R"({"opening_cash":"1500.5"})"},
            {"zero float", [](EodApi api) -> QCoro::Task<> { co_await api.openSession(dec("0"), "key-2"); },
             eodPath + "/open", R"({"opening_cash":"0"})"},
            {"whole movement with two decimals",
             [](EodApi api) -> QCoro::Task<> {
                 // A whole 250 must go out as "250.00".
                 co_await api.recordCashMovement(dec("250"), "OUT", "EXPENSE", "Tea for the loaders", "key-3");
             },
             movementsPath,
             R"({"movement_type":"EXPENSE","direction":"OUT","amount":"250.00","reason":"Tea for the loaders"})"},
            {"movement rounded half away from zero, empty reason left out",
             [](EodApi api) -> QCoro::Task<> {
                 // 10.005 is an exact half at two decimals. Away from zero it becomes 10.01;
                 // rounding halves to even would give 10.00.
                 co_await api.recordCashMovement(dec("10.005"), "IN", "DEPOSIT", "", "key-4");
             },
             movementsPath, R"({"movement_type":"DEPOSIT","direction":"IN","amount":"10.01"})"},
            {"count keeps its plain form, empty reason left out",
             [](EodApi api) -> QCoro::Task<> { co_await api.closeSession(dec("1500.555"), "", "key-5"); },
             eodPath + "/close", R"({"actual_cash":"1500.555"})"},
            {"count with a variance reason",
             [](EodApi api) -> QCoro::Task<> { co_await api.closeSession(dec("1500.00"), "Short", "key-6"); },
             eodPath + "/close", R"({"actual_cash":"1500","variance_reason":"Short"})"},
            {"reopen sends an empty reason",
             [](EodApi api) -> QCoro::Task<> { co_await api.reopenSession("", "key-7"); }, eodPath + "/reopen",
             R"({"reason":""})"},
        };
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Starts each case with an empty record, so that the single request counted below
            // belongs to this case.
            m_server->clearRequests();
            runTask(cases[i].send(eod()));
            QCOMPARE(m_server->requests().size(), 1);
            const RecordedRequest& sent = m_server->requests().first();
            QVERIFY2(sent.method == "POST" && sent.path == cases[i].path, cases[i].name);
            QVERIFY2(sent.body == QByteArray(cases[i].body), qPrintable(QString::fromUtf8(cases[i].name) + ": " + QString::fromUtf8(sent.body)));
            QVERIFY2(sent.header("Idempotency-Key") == QStringLiteral("key-%1").arg(i + 1).toUtf8(), cases[i].name);
            // Checked inside the loop, so every write is shown to carry the login token.
            QCOMPARE(sent.header("Authorization"), QByteArray("Bearer shop-access"));
        }
    }

    // readable says whether the reply parses at all, and figures whether actualCash and variance
    // are then present. Where readable is false the test returns early and figures has no effect.
    void sessionReadsItsFigures_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("figures");
        QTest::newRow("closed with the reckoning") << "" << true << true;
        QTest::newRow("figures absent") << "absent" << true << false;
        QTest::newRow("figures null") << "null" << true << false;
        QTest::newRow("opening cash a JSON number") << "number" << false << false;
        QTest::newRow("business date a plain date") << "plain date" << true << true;
        QTest::newRow("business date not a date") << "date" << false << false;
        QTest::newRow("no session id") << "id" << false << false;
    }

    void sessionReadsItsFigures()
    {
        QFETCH(QString, edit);
        QFETCH(bool, readable);
        QFETCH(bool, figures);
        Json reply = sessionReply();
        // These two figures are optional: leaving them out and sending null must give the same
        // empty values.
        if (edit == "absent") {
            reply.erase("actual_cash");
            reply.erase("variance");
        } else if (edit == "null") {
            reply["actual_cash"] = nullptr;
            reply["variance"] = nullptr;
        } else if (edit == "number") {
            // An amount sent as a JSON number is rejected even when it is whole; only text is
            // accepted.
            reply["opening_cash"] = 1500;
        } else if (edit == "plain date") {
            reply["business_date"] = "2026-12-14";
        } else if (edit == "date") {
            reply["business_date"] = "yesterday";
        } else if (edit == "id") {
            reply.erase("session_id");
        }
        m_server->on("GET", eodPath, FakeReply::ok(reply));

        if (!readable) {
            // A single session is read as a unit, so one bad field yields an exception and no
            // partly filled session.
            QVERIFY_THROWS_EXCEPTION(ReadError, runTask(eod().getSession()));
            return;
        }
        const EodSession session = runTask(eod().getSession());
        // toFixed(2) gives every amount the same scale before comparing, so the check does not
        // depend on how many decimals the reply used.
        QCOMPARE(session.openingCash.toFixed(2), "1500.00");
        QCOMPARE(session.cashSales.toFixed(2), "12000.50");
        QCOMPARE(session.cashRefunds.toFixed(2), "250.00");
        QCOMPARE(session.expectedCash.toFixed(2), "13250.50");
        QCOMPARE(session.status, "CLOSED");
        QCOMPARE(session.actualCash.has_value(), figures);
        QCOMPARE(session.variance.has_value(), figures);
        // variance is empty in the other readable rows and must not be dereferenced there. Here
        // "-12.5" comes out as "-12.50".
        if (figures)
            QCOMPARE(session.variance->toFixed(2), "-12.50");
    }

    void notFoundPassesOnAsAnApiError()
    {
        // A day without a session is reported as an error and not as an empty session, so callers
        // recognise it by the NOT_FOUND code.
        m_server->on("GET", eodPath, FakeReply::error(404, "NOT_FOUND", "No cash session has been opened for today"));
        const std::optional<ApiError> error = apiErrorOf(eod().getSession());
        QVERIFY(error);
        QCOMPARE(error->code(), "NOT_FOUND");
        QCOMPARE(error->statusCode(), 404);
    }

    void movementsKeepTheServersOrder()
    {
        // Gives one movement a reason, so that both the null and the filled case are read from the
        // same list.
        Json second = movementReply("mov-2", "DEPOSIT", "IN", "500.00");
        second["reason"] = "Change from the bank";
        // One reply is used per call, in this order: two movements, an empty list, then an object
        // without the key. The empty list is a normal result, but the missing key is a ReadError.
        // mov-9 stands before mov-2, so sorting by id would be noticed.
        m_server->once("GET", movementsPath,
                       FakeReply::ok({{"movements", {movementReply("mov-9", "EXPENSE", "OUT", "250"), second}}}));
        m_server->once("GET", movementsPath, FakeReply::ok({{"movements", Json::array()}}));
        m_server->once("GET", movementsPath, FakeReply::ok(Json::object()));

        const std::vector<CashMovement> movements = runTask(eod().listCashMovements());
        QCOMPARE(movements.size(), std::size_t(2));
        QCOMPARE(movements[0].id, "mov-9");
        QCOMPARE(movements[0].amount.toFixed(2), "250.00");
        QVERIFY(!movements[0].reason);
        QCOMPARE(movements[1].direction, "IN");
        QCOMPARE(movements[1].reason.value_or(""), "Change from the bank");

        QVERIFY(runTask(eod().listCashMovements()).empty());
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(eod().listCashMovements()));
    }

    void closeAnswersTheReckoning()
    {
        m_server->once("POST", eodPath + "/close",
                       FakeReply::ok({{"session_id", "eod-1"},
                                      {"expected_cash", "13250.50"},
                                      {"actual_cash", "13238"},
                                      {"variance", "-12.50"}}));
        // session_id is missing here. The result checked below exposes only figures, yet a reply
        // without the id must still be refused.
        m_server->once("POST", eodPath + "/close",
                       FakeReply::ok({{"expected_cash", "1"}, {"actual_cash", "1"}, {"variance", "0"}}));

        const CloseSessionResult result = runTask(eod().closeSession(dec("13238"), "Short", "key"));
        QCOMPARE(result.expectedCash.toFixed(2), "13250.50");
        QCOMPARE(result.actualCash.toFixed(2), "13238.00");
        QCOMPARE(result.variance.toFixed(2), "-12.50");
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(eod().closeSession(dec("1"), "", "key")));
    }

    // --- against the demo server ---

    void demoDayCountsACashSaleAndWantsAReasonForAVariance()
    {
        // The steps below share one cash session and must keep their order. Refused calls are part
        // of the sequence, as they must leave the session as it was.
        DemoShopClient client;
        QVERIFY(client.signIn("owner", "Owner@123"));
        EodApi api(*client.api);

        // Asked before the opening, the demo server answers just as the scripted 404 does.
        const std::optional<ApiError> none = apiErrorOf(api.getSession());
        QVERIFY(none);
        QCOMPARE(none->code(), "NOT_FOUND");

        QVERIFY(!runTask(api.openSession(dec("1500.5"), "open-1")).isEmpty());
        EodSession session = runTask(api.getSession());
        QCOMPARE(session.status, "OPEN");
        QCOMPARE(session.openingCash.toFixed(2), "1500.50");
        QCOMPARE(session.cashSales.toFixed(2), "0.00");
        // Until the session is closed there is no count, and so no variance either.
        QVERIFY(!session.actualCash && !session.variance);

        // One bag of cattle feed, tax exempt at 1580.00, paid in cash.
        Product cattle;
        // Only the id is used; it names the product in the sale's single line of quantity 1.
        cattle.id = QStringLiteral("prod-cattle-50");
        const SaleBody sale = SaleBody::charged(QStringLiteral("loc-shop"), {{cattle.id, Decimal(1)}}, std::nullopt,
                                                {{TenderInput::cash, dec("1580.00")}}, false);
        runTask(PosApi(*client.api).finalizeSale(sale));
        // An OUT movement lowers the expected cash without touching cashSales, which stays at
        // 1580.00 below.
        runTask(api.recordCashMovement(dec("80"), "OUT", "EXPENSE", "Tea", "move-1"));

        session = runTask(api.getSession());
        QCOMPARE(session.cashSales.toFixed(2), "1580.00");
        QCOMPARE(session.expectedCash.toFixed(2), "3000.50");  // 1500.50 + 1580.00 - 80.00
        const std::vector<CashMovement> movements = runTask(api.listCashMovements());
        QCOMPARE(movements.size(), std::size_t(1));
        QCOMPARE(movements[0].reason.value_or(""), "Tea");

        // Counting 3000 against 3000.50 leaves -0.50, and a variance needs a reason. The refusal
        // keeps the session open, so the next call can close it with the same count and a new key.
        const std::optional<ApiError> wantsReason = apiErrorOf(api.closeSession(dec("3000"), "", "close-1"));
        QVERIFY(wantsReason);
        QCOMPARE(wantsReason->code(), "VALIDATION_ERROR");
        QVERIFY(wantsReason->message().contains("reason is required"));
        const CloseSessionResult closed = runTask(api.closeSession(dec("3000"), "Fifty paise short", "close-2"));
        QCOMPARE(closed.expectedCash.toFixed(2), "3000.50");
        QCOMPARE(closed.variance.toFixed(2), "-0.50");

        session = runTask(api.getSession());
        QCOMPARE(session.status, "CLOSED");
        QCOMPARE(session.actualCash->toFixed(2), "3000.00");
        // Once closed, the session takes no more movements; the check asks only that an error
        // comes back, not which one.
        QVERIFY(apiErrorOf(api.recordCashMovement(dec("1"), "IN", "DEPOSIT", "", "move-2")));

        // Reopening clears the earlier count but keeps the day's sale and movement: the expected
        // cash is still 3000.50, so a matching count gives zero variance and closes without a
        // reason.
        runTask(api.reopenSession("Recount", "reopen-1"));
        session = runTask(api.getSession());
        QCOMPARE(session.status, "OPEN");
        QVERIFY(!session.actualCash);
        const CloseSessionResult matched = runTask(api.closeSession(dec("3000.50"), "", "close-3"));
        QVERIFY(matched.variance.isZero());
    }
};

// Generates a main() without GUI support; the moc output included next supplies the meta-object
// through which QtTest finds the private slots.
QTEST_GUILESS_MAIN(EodApiTest)
#include "test_eod_api.moc"
