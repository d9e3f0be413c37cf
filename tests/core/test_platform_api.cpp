/*
 * Drives the platform API through a real client against a local fake server, covering both what is
 * sent and what is read back. A data row holds a coroutine that makes one call and returns a short
 * text of what it read, so the same test body serves calls with different result types. Before
 * each row a client is logged in and the login request is forgotten, which lets a test count just
 * its own traffic. Rows about requests compare method, encoded target, body and key header, rows
 * about replies compare the text, and rows with malformed replies expect a read error.
 */
#include "core/api/api_error.h"
#include "core/json/read_error.h"
#include "core/session/in_memory_key_value_store.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "fake_api_server.h"
#include "run_task.h"

#include <QTimeZone>
#include <QtTest>

#include <functional>
#include <memory>

using namespace trovel;
using namespace trovel::test;

// Both types are used as test columns, which travel through QVariant and so need a metatype. The
// macro has to stand outside any namespace, before the first use, and the function type is spelled
// out because its short alias comes later.
Q_DECLARE_METATYPE(trovel::Json)
Q_DECLARE_METATYPE(std::function<QCoro::Task<QString>(trovel::PlatformApi&)>)

namespace {

// A call and a short account of what it read.
using Call = std::function<QCoro::Task<QString>(PlatformApi&)>;
using Edit = std::function<void(Json&)>;

// Calls pass the id "t/1". Its slash must arrive as %2F, or the id would split into two path
// segments and address another resource.
const QString tenantPath = QStringLiteral("/api/v1/platform/tenants/t%2F1");
// At namespace scope, so that the row lambdas can use it without capturing it. The request test
// looks for the same value in the header.
const QString key = QStringLiteral("key-1");

// India is five and a half hours ahead of UTC all year, so a local midnight falls at 18:30 UTC on
// the day before. Rows with dates use this to show that the instant is converted and not just
// relabelled.
QDateTime inIndia(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Asia/Kolkata"));
}

// For literals that are known to parse; there is no fallback value for a bad one.
Decimal dec(const char* text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// A valid entry that the malformed rows spoil one field at a time. The keys in after_json are out
// of alphabetical order on purpose for the test: a reader that sorted them would turn zeta, alpha
// into alpha, zeta and fail the comparison.
Json auditEntry()
{
    return {{"id", "a-1"},
            {"action_code", "TENANT_CREATED"},
            {"entity_type", "tenant"},
            {"created_at", "2025-03-01T10:15:00Z"},
            {"tenant_id", nullptr},
            {"tenant_name", "Sri Murugan Feeds"},
            {"before_json", nullptr},
            {"after_json", {{"zeta", 1}, {"alpha", {{"b", 2}, {"a", 1}}}}}};
}

// Leaves out the path, to show an absent optional text, and gives the time with both milliseconds
// and an offset, so that losing either would show.
Json errorEntry()
{
    return {{"id", "e-1"},
            {"status_code", 503},
            {"message", "Upstream unavailable"},
            {"created_at", "2025-03-01T10:15:00.250+05:30"},
            {"method", "POST"},
            {"request_body", {{"z", "last"}, {"a", "first"}}},
            {"stack_trace", "panic: boom\n  at main"}};
}

// used_value is a whole number while limit_value has a fraction, as JSON may carry either for the
// same kind of quantity. pct_used is null to stand for a figure that is not known.
Json cloudMetric()
{
    return {{"provider", "gcp"},      {"metric_key", "cpu"},   {"label", "CPU"},
            {"used_value", 3},        {"limit_value", 10.5},   {"unit", "vCPU"},
            {"pct_used", nullptr},    {"limit_is_live", true}, {"captured_at", "2025-03-01T10:15:00Z"}};
}

// Has no trade name, so a reader must accept its absence. One feature is on and one is off, as a
// feature that is off must still be listed.
Json tenantDetail()
{
    return {{"id", "t-1"},        {"legal_name", "Sri Murugan Feeds Pvt Ltd"}, {"city", "Erode"},
            {"status", "ACTIVE"}, {"plan_code", "PRO"},                        {"user_count", 3},
            {"created_at", "2025-01-01T00:00:00Z"}, {"address_line1", "12 Market Road"}, {"state_code", "33"},
            {"features", {{"contra", true}, {"reports", false}}}};
}

}  // namespace

class PlatformApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;
    // Declared before the client that is built with it, so it is destroyed after it. It is not
    // emptied between rows; init() logs in afresh each time.
    InMemoryKeyValueStore m_store;
    std::unique_ptr<PlatformApiClient> m_client;


private Q_SLOTS:
    // Qt Test runs this before each test function and, in tests with data, before each row. No row
    // therefore sees the replies or requests of another.
    void init()
    {
        m_server = std::make_unique<FakeApiServer>();
        QVERIFY(m_server->listen());
        m_client = std::make_unique<PlatformApiClient>(m_server->baseUrl(), m_store);
        // The reply has to be in place before the login is run, because the client sends the
        // request straight away.
        m_server->once("POST", "/api/v1/platform/auth/login",
                       FakeReply::ok({{"access_token", "a1"}, {"refresh_token", "r1"}, {"display_name", "Asha"}}));
        runTask(m_client->login("admin", "secret"));
        // Without this the login would be counted too, and the check for exactly one request would
        // find two.
        m_server->clearRequests();
    }

    // The client goes first, while the server it was pointed at still exists.
    void cleanup()
    {
        m_client.reset();
        m_server.reset();
    }

    // The target column holds path and query exactly as sent, percent-encoding included. Rows
    // differ on purpose in how they treat empty values: some calls leave them out, others send
    // them, and the two must not be made alike.
    void requestsAreBuiltAsSpecified_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<Json>("body");  // null: no body
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("keyed");  // carries the caller's Idempotency-Key
        QTest::addColumn<QString>("read");

        // A null Json stands for no body at all, while ok is an empty object. The test treats them
        // differently: the first needs zero bytes, the second the two characters {}.
        const Json none;
        const Json ok = Json::object();

        // Values are given in field order. Four of the eleven are empty, so the expected body has
        // the other seven keys.
        QTest::newRow("createTenant leaves out empty optional texts")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   NewTenant tenant{"Legal", "", "Line 1", "Erode", "33", "", "", "", "owner", "pw", "Owner"};
                   co_await api.createTenant(tenant, key);
                   co_return {};
               })
            << "POST" << "/api/v1/platform/tenants"
            << Json{{"legal_name", "Legal"}, {"address_line1", "Line 1"}, {"city", "Erode"}, {"state_code", "33"},
                    {"owner_username", "owner"}, {"owner_password", "pw"}, {"owner_name", "Owner"}}
            << Json{{"tenant_id", "t-9"}} << true << QString();
        // Here absence is told by nullopt and not by emptiness: the phone is an empty QString
        // inside a filled optional, so it is sent as "". The five nullopt fields have no key in
        // the body, not a null.
        QTest::newRow("updateTenant sends a present empty phone, leaves out absent texts")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   TenantUpdate update{"Legal", "Trade", std::nullopt, std::nullopt, "Line 1", std::nullopt,
                                       "Erode",  std::nullopt, "33", std::nullopt, QString(), std::nullopt};
                   co_await api.updateTenant("t/1", update); co_return {};
               })
            << "PUT" << tenantPath
            << Json{{"legal_name", "Legal"}, {"trade_name", "Trade"}, {"address_line1", "Line 1"},
                    {"city", "Erode"},       {"state_code", "33"},    {"phone", ""}}
            << ok << false << QString();
        // With nothing set the call still sends {}, not a request without a body.
        QTest::newRow("setTenantBranding may send an empty body")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const TenantBranding branding;
                   co_await api.setTenantBranding("t/1", branding);
                   co_return {};
               })
            << "PUT" << tenantPath + "/branding" << Json::object() << ok << false << QString();
        // Of three optional fields, the one holding an empty text is sent, the nullopt one is left
        // out and the colour is sent as given.
        QTest::newRow("setTenantBranding sends present empty texts")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const TenantBranding branding{QString(), std::nullopt, "#0D9488"};
                   co_await api.setTenantBranding("t/1", branding);
                   co_return {};
               })
            << "PUT" << tenantPath + "/branding" << Json{{"app_display_name", ""}, {"primary_color", "#0D9488"}} << ok
            << false << QString();
        // Midnight on 1 June in India is 18:30 on 31 May in UTC, so the date in the body is a day
        // earlier than the one passed in. The zero milliseconds are written out as well.
        QTest::newRow("setTenantPlan sends the expiry in UTC with milliseconds")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   co_await api.setTenantPlan("t/1", "PRO", inIndia(2025, 6, 1)); co_return {};
               })
            << "PUT" << tenantPath + "/plan"
            << Json{{"plan_code", "PRO"}, {"plan_expires_at", "2025-05-31T18:30:00.000Z"}} << ok << false << QString();
        QTest::newRow("setTenantStatus")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.setTenantStatus("t/1", "SUSPENDED", key); co_return {}; })
            << "POST" << tenantPath + "/status" << Json{{"status", "SUSPENDED"}} << ok << true << QString();
        QTest::newRow("setTenantFeature")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.setTenantFeature("t/1", "contra", false); co_return {}; })
            << "PUT" << tenantPath + "/features" << Json{{"feature_code", "contra"}, {"enabled", false}} << ok
            << false << QString();
        // In the query a space becomes + and the ampersand becomes %26; a bare & would end q and
        // begin another parameter.
        QTest::newRow("listTenantUsers puts q first and encodes it")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.listTenantUsers("t/1", "a b&c"); co_return {}; })
            << "GET" << tenantPath + "/users?q=a+b%26c&limit=50&offset=0" << none
            << Json{{"users", Json::array()}, {"total", 0}} << false << QString();
        // An empty search still gives "q=", unlike the log lists further down, which drop empty
        // filters.
        QTest::newRow("listTenantDevices sends an empty q")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.listTenantDevices("t/1", ""); co_return {}; })
            << "GET" << tenantPath + "/devices?q=&limit=50&offset=0" << none
            << Json{{"devices", Json::array()}, {"total", 0}} << false << QString();
        // The empty e-mail is dropped here, though updateTenant sends an empty phone. The user id
        // "u 1" shows path encoding, where a space is %20 and not the + used in a query.
        QTest::newRow("updateTenantUser leaves out an empty e-mail")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const TenantUserUpdate update{"Asha", "98400", QString()};
                   co_await api.updateTenantUser("t/1", "u 1", update);
                   co_return {};
               })
            << "PUT" << tenantPath + "/users/u%201" << Json{{"display_name", "Asha"}, {"phone", "98400"}} << ok
            << false << QString();
        // An absent phone, an empty e-mail and an empty role list all vanish from the body. The
        // reply's id is needed only to make the reply well formed for this call.
        QTest::newRow("createTenantUser without roles or e-mail")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const NewTenantUser user{"asha", "pw", "Asha", std::nullopt, QString(), {}};
                   co_await api.createTenantUser("t/1", user, key);
                   co_return {};
               })
            << "POST" << tenantPath + "/users"
            << Json{{"username", "asha"}, {"password", "pw"}, {"display_name", "Asha"}} << Json{{"id", "u-2"}}
            << true << QString();
        // An empty list is a real instruction here, so role_ids must be sent as [] instead of
        // being left out as it is when a user is created.
        QTest::newRow("setTenantUserRoles sends an empty list")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const QStringList none;
                   co_await api.setTenantUserRoles("t/1", "u-1", none);
                   co_return {};
               })
            << "PUT" << tenantPath + "/users/u-1/roles" << Json{{"role_ids", Json::array()}} << ok << false << QString();
        QTest::newRow("setTenantUserStatus")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.setTenantUserStatus("t/1", "u-1", true, key); co_return {}; })
            << "POST" << tenantPath + "/users/u-1/status" << Json{{"active", true}} << ok << true << QString();
        // The call has no input beyond the ids and the key, so its body is {}. The new password
        // comes back in the reply and is the call's result.
        QTest::newRow("resetTenantUserPassword")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   co_return co_await api.resetTenantUserPassword("t/1", "u-1", key);
               })
            << "POST" << tenantPath + "/users/u-1/reset-password" << Json::object()
            << Json{{"new_password", "N3w-pass"}} << true << QStringLiteral("N3w-pass");
        // The question mark in the device id must be sent as %3F, otherwise the rest of the path
        // would be taken for a query. The empty reason has no key in the body.
        QTest::newRow("revokeTenantDevice with an empty reason sends {}")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.revokeTenantDevice("t/1", "d?1", "", key); co_return {}; })
            << "POST" << tenantPath + "/devices/d%3F1/revoke" << Json::object() << ok << true << QString();
        QTest::newRow("generateTenantPairingCode")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   co_return (co_await api.generateTenantPairingCode("t/1", key)).code;
               })
            << "POST" << tenantPath + "/devices/pairing-codes" << Json::object()
            << Json{{"code", "482913"}, {"expires_at", "2025-03-01T10:25:00Z"}} << true << QStringLiteral("482913");
        // A calendar date with no time or zone, unlike plan_expires_at above, so no conversion can
        // move it to a neighbouring day.
        QTest::newRow("setTenantSubscriptionPlan sends the start as a date")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   co_await api.setTenantSubscriptionPlan("t/1", "p-1", QDate(2026, 1, 5)); co_return {};
               })
            << "PUT" << tenantPath + "/subscription/plan" << Json{{"plan_id", "p-1"}, {"period_start", "2026-01-05"}}
            << ok << false << QString();
        // The 20 passed in is the offset; the limit of 20 comes from the call itself. The offset
        // reaches the second page of the 21 payments in the total.
        QTest::newRow("listBillingHistory")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.listBillingHistory("t/1", 20); co_return {}; })
            << "GET" << tenantPath + "/subscription/payments?limit=20&offset=20" << none
            << Json{{"payments", Json::array()}, {"total", 21}} << false << QString();
        // The amount travels as text with trailing zeros removed, so 12.50 becomes "12.5". This
        // call carries its key as idempotency_key in the body, which is why the keyed column is
        // false and the header must be absent. A reply that does not mention duplicate reads as
        // new.
        QTest::newRow("recordSubscriptionPayment: plain amount, no empty reference, key in the body")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const SubscriptionPaymentDraft payment{dec("12.50"), "UPI", QString(), "March"};
                   const RecordSubscriptionPaymentResult result = co_await api.recordSubscriptionPayment("t/1", payment, key);
                   co_return result.duplicate ? "duplicate" : "new";
               })
            << "POST" << tenantPath + "/subscription/payments"
            << Json{{"amount", "12.5"}, {"method", "UPI"}, {"notes", "March"}, {"idempotency_key", "key-1"}}
            << Json{{"payment_id", "pay-1"}} << false << QStringLiteral("new");
        // The price 1500.00 is sent as the text "1500", without an exponent or a decimal part,
        // while the grace days stay a JSON number.
        QTest::newRow("createPlan: plain price, integer grace days")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const NewPlan plan{"PRO", "Pro", dec("1500.00"), 7};
                   co_await api.createPlan(plan, key);
                   co_return {};
               })
            << "POST" << "/api/v1/platform/plans"
            << Json{{"code", "PRO"}, {"name", "Pro"}, {"price", "1500"}, {"grace_period_days", 7}}
            << Json{{"id", "p-2"}} << true << QString();
        // Zero grace days and a false active flag are proper values and must be sent, not mistaken
        // for unset ones.
        QTest::newRow("updatePlan sends no code")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const PlanUpdate update{"Pro", dec("999.5"), 0, false};
                   co_await api.updatePlan("p-1", update);
                   co_return {};
               })
            << "PUT" << "/api/v1/platform/plans/p-1"
            << Json{{"name", "Pro"}, {"price", "999.5"}, {"grace_period_days", 0}, {"active", false}} << ok << false << QString();
        // Empty texts are sent for the three settings left blank, so the body has all four keys
        // whatever their contents.
        QTest::newRow("updatePlatformSettings sends empty texts")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.updatePlatformSettings("Trovel", "", "", ""); co_return {}; })
            << "PUT" << "/api/v1/platform/settings"
            << Json{{"app_name", "Trovel"}, {"app_tagline", ""}, {"logo_url", ""}, {"primary_color", ""}} << ok
            << false << QString();
        QTest::newRow("refreshCloudUsage")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   co_return QString::number(co_await api.refreshCloudUsage(key));
               })
            << "POST" << "/api/v1/platform/cloud-usage/refresh" << Json::object() << Json{{"metrics_polled", 4}}
            << true << QStringLiteral("4");
        // Only the offset is set, yet the limit of 20 is in the query too. Unset filters leave no
        // parameter behind.
        QTest::newRow("listAuditLogs with no filters")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const AuditLogQuery query{.offset = 40};
                   co_await api.listAuditLogs(query);
                   co_return {};
               })
            << "GET" << "/api/v1/platform/audit-logs?limit=20&offset=40" << none
            << Json{{"entries", Json::array()}, {"total", 0}} << false << QString();
        // The range covers 1 to 10 March in Indian time: it starts at 18:30 UTC on 28 February and
        // ends at 18:29:59 UTC on 10 March. Colons are encoded as %3A, and the plus in the search
        // text as %2B, since a bare + would be read as a space. The empty action code is dropped.
        QTest::newRow("listAuditLogs: every filter in order, empty ones left out")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const AuditLogQuery query{.offset = 0,
                                             .actionCode = QString(),
                                             .entityType = "tenant",
                                             .tenantId = "t-1",
                                             .search = "Asha +1",
                                             .from = inIndia(2025, 3, 1),
                                             .to = inIndia(2025, 3, 10, 23, 59).addSecs(59)};
                   co_await api.listAuditLogs(query);
                   co_return {};
               })
            << "GET"
            << "/api/v1/platform/audit-logs?limit=20&offset=0&entity_type=tenant&tenant_id=t-1"
               "&from=2025-02-28T18%3A30%3A00.000Z&to=2025-03-10T18%3A29%3A59.000Z&q=Asha+%2B1"
            << none << Json{{"entries", Json::array()}, {"total", 0}} << false << QString();
        QTest::newRow("listErrorLogs with status and method")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const ErrorLogQuery query{.offset = 0, .statusCode = 500, .method = "POST"};
                   co_await api.listErrorLogs(query);
                   co_return {};
               })
            << "GET" << "/api/v1/platform/error-logs?limit=20&offset=0&status_code=500&method=POST" << none
            << Json{{"entries", Json::array()}, {"total", 0}} << false << QString();
        // The word has six code points of three UTF-8 bytes each, which gives the eighteen escapes
        // expected. The unset status and the empty method leave no parameter.
        QTest::newRow("listErrorLogs encodes Tamil search as UTF-8")
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const ErrorLogQuery query{.offset = 20, .method = QString(), .search = QString::fromUtf8("தீவனம்")};
                   co_await api.listErrorLogs(query);
                   co_return {};
               })
            << "GET"
            << "/api/v1/platform/error-logs?limit=20&offset=20"
               "&q=%E0%AE%A4%E0%AF%80%E0%AE%B5%E0%AE%A9%E0%AE%AE%E0%AF%8D"
            << none << Json{{"entries", Json::array()}, {"total", 0}} << false << QString();
    }

    // Runs one row: scripts the reply, makes the call, then examines the single request recorded
    // by the server.
    void requestsAreBuiltAsSpecified()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(Json, body);
        QFETCH(Json, reply);
        QFETCH(bool, keyed);
        QFETCH(QString, read);

        // The reply is registered by path alone, so the query is cut off at the first literal
        // question mark. An encoded one, as in d%3F1, is not cut.
        m_server->on(method, target.section('?', 0, 0), FakeReply::ok(reply));
        PlatformApi api(*m_client);
        QCOMPARE(runTask(call(api)), read);
        // Exactly one, so a retry or an extra token refresh would fail the row even if the result
        // were right.
        QCOMPARE(m_server->requests().size(), 1);
        const RecordedRequest request = m_server->requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target(), target);
        if (body.is_null())
            QVERIFY(request.body.isEmpty());
        else
            QCOMPARE(request.json().dump(), body.dump());  // key order included
        // A row without a key expects an empty header value, which catches a key sent by a call
        // that should not send one.
        QCOMPARE(request.header("Idempotency-Key"), keyed ? key.toUtf8() : QByteArray());
    }

    // Each row flattens the fields of interest into one text. A field that is not in that text is
    // not checked, beyond the reply having been read without an error.
    void repliesAreRead_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Call>("call");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("read");

        // The marker keeps an absent text apart from an empty one, which would otherwise both show
        // as nothing.
        const auto shown = [](const std::optional<QString>& text) { return text.value_or("<none>"); };
        const auto shownJson = [](const std::optional<Json>& json) {
            return json ? fromStd(json->dump()) : QStringLiteral("<none>");
        };

        // The 3 is the user count, contra+reports are the feature names and the final 1 is contra
        // being true. The reports feature is false but keeps its key.
        QTest::newRow("tenant detail with features")
            << "GET" << "/api/v1/platform/tenants/t-1" << Call([shown](PlatformApi& api) -> QCoro::Task<QString> {
                   const TenantDetail tenant = co_await api.getTenant("t-1");
                   co_return QStringList{QString::number(tenant.userCount), shown(tenant.tradeName),
                                         QStringList(tenant.features.keys()).join('+'),
                                         QString::number(tenant.features.value("contra"))}
                       .join(' ');
               })
            << tenantDetail() << "3 <none> contra+reports 1";
        // A reply with no features object gives an empty set of features instead of a read error.
        QTest::newRow("tenant detail without features")
            << "GET" << "/api/v1/platform/tenants/t-1" << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   co_return QString::number((co_await api.getTenant("t-1")).features.size());
               })
            << [] {
                   Json detail = tenantDetail();
                   detail.erase("features");
                   return detail;
               }()
            << "0";
        // The inner braces around the entry make an array of one. The total of 41 is read from the
        // reply and is not the number of entries on the page. A null before_json, a null-free
        // after_json and a missing actor name are read side by side.
        QTest::newRow("audit entry keeps its JSON in the order received")
            << "GET" << "/api/v1/platform/audit-logs"
            << Call([shown, shownJson](PlatformApi& api) -> QCoro::Task<QString> {
                   const auto page = co_await api.listAuditLogs(AuditLogQuery());
                   const PlatformAuditLogEntry& entry = page.items.at(0);
                   co_return QStringList{QString::number(page.total), shownJson(entry.before), shownJson(entry.after),
                                         shown(entry.tenantName), shown(entry.actorName)}
                       .join(QStringLiteral(" | "));
               })
            << Json{{"entries", {auditEntry()}}, {"total", 41}}
            << R"(41 | <none> | {"zeta":1,"alpha":{"b":2,"a":1}} | Sri Murugan Feeds | <none>)";
        // 10:15:00.250 at +05:30 is 04:45:00.250 in UTC, so the row fails if the offset is ignored
        // or the milliseconds are lost. The request body keeps z before a.
        QTest::newRow("error entry")
            << "GET" << "/api/v1/platform/error-logs"
            << Call([shown, shownJson](PlatformApi& api) -> QCoro::Task<QString> {
                   const PlatformErrorLogEntry entry = (co_await api.listErrorLogs(ErrorLogQuery())).items.at(0);
                   co_return QStringList{QString::number(entry.statusCode),
                                         entry.createdAt.toUTC().toString(Qt::ISODateWithMs),
                                         shownJson(entry.requestBody), shown(entry.path)}
                       .join(QStringLiteral(" | "));
               })
            << Json{{"entries", {errorEntry()}}, {"total", 1}}
            << R"(503 | 2025-03-01T04:45:00.250Z | {"z":"last","a":"first"} | <none>)";
        // Halving the used value of 3 gives 1.5 only if it was read as a floating-point number;
        // with an integer it would be 1. An absent limit would show as -1.
        QTest::newRow("cloud metric: an integer is a double, null limits are absent")
            << "GET" << "/api/v1/platform/cloud-usage" << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const CloudUsageMetric metric = (co_await api.getCloudUsage()).at(0);
                   co_return QStringLiteral("%1 %2 %3")
                       .arg(metric.usedValue / 2)
                       .arg(metric.limitValue.value_or(-1))
                       .arg(metric.pctUsed ? QStringLiteral("pct") : QStringLiteral("<none>"));
               })
            << Json{{"metrics", {cloudMetric()}}} << "1.5 10.5 <none>";
        // An explicit null counts as false, the same as leaving the field out.
        QTest::newRow("payment reply with a null duplicate")
            << "POST" << "/api/v1/platform/tenants/t-1/subscription/payments"
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const SubscriptionPaymentDraft payment{dec("1"), "CASH", {}, {}};
                   const auto result = co_await api.recordSubscriptionPayment("t-1", payment, "k");
                   co_return result.duplicate ? "duplicate" : "new";
               })
            << Json{{"payment_id", "pay-1"}, {"duplicate", nullptr}} << "new";
        QTest::newRow("payment reply recognised as a repeat")
            << "POST" << "/api/v1/platform/tenants/t-1/subscription/payments"
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const SubscriptionPaymentDraft payment{dec("1"), "CASH", {}, {}};
                   const auto result = co_await api.recordSubscriptionPayment("t-1", payment, "k");
                   co_return result.duplicate ? "duplicate" : "new";
               })
            << Json{{"payment_id", "pay-1"}, {"duplicate", true}} << "duplicate";
        // The price comes as the text "999.50" and is shown as 999.5. The null past_due_since must
        // read as absent, or the text would end in "past due".
        QTest::newRow("subscription")
            << "GET" << "/api/v1/platform/tenants/t-1/subscription"
            << Call([](PlatformApi& api) -> QCoro::Task<QString> {
                   const auto subscription = co_await api.getTenantSubscription("t-1");
                   co_return QStringLiteral("%1 %2 %3")
                       .arg(subscription->planPrice.toPlainString())
                       .arg(subscription->effectiveGracePeriodDays)
                       .arg(QString::fromLatin1(subscription->pastDueSince ? "past due" : "current"));
               })
            << Json{{"id", "s-1"},
                    {"tenant_id", "t-1"},
                    {"plan_id", "p-1"},
                    {"plan_code", "PRO"},
                    {"plan_name", "Pro"},
                    {"plan_price", "999.50"},
                    {"status", "ACTIVE"},
                    {"current_period_start", "2025-03-01T00:00:00Z"},
                    {"current_period_end", "2025-04-01T00:00:00Z"},
                    {"effective_grace_period_days", 7},
                    {"grace_period_days_override", nullptr},
                    {"past_due_since", nullptr}}
            << "999.5 7 current";
    }

    // Checks the reading side alone; the request is only matched by method and path, and its body
    // and query are left to the request test.
    void repliesAreRead()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(Call, call);
        QFETCH(Json, reply);
        QFETCH(QString, read);
        m_server->on(method, path, FakeReply::ok(reply));
        PlatformApi api(*m_client);
        // The task is run to its end while the fetched call is still in scope. Lambdas that
        // capture the helpers keep them in that object, not in the coroutine, so it has to outlive
        // the task.
        QCOMPARE(runTask(call(api)), read);
    }

    // Each reply is a success as far as HTTP goes and has one thing wrong with it, so a failure
    // can only come from reading the JSON.
    void malformedRepliesFailAsReadErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Call>("call");
        QTest::addColumn<Json>("reply");

        const Call audit = [](PlatformApi& api) -> QCoro::Task<QString> {
            co_await api.listAuditLogs(AuditLogQuery());
            co_return {};
        };
        const Call errors = [](PlatformApi& api) -> QCoro::Task<QString> {
            co_await api.listErrorLogs(ErrorLogQuery());
            co_return {};
        };
        // Takes the entry by value, so the edit spoils a copy, and wraps it in a page that is
        // otherwise valid.
        const auto with = [](Json entry, const Edit& edit) {
            edit(entry);
            return Json{{"entries", {entry}}, {"total", 1}};
        };
        // The value is whole but is written as a floating-point number, and a count must be a JSON
        // integer. The entries are empty, so nothing else can cause the error.
        QTest::newRow("total sent as 20.0")
            << "/api/v1/platform/error-logs" << errors << Json{{"entries", Json::array()}, {"total", 20.0}};
        QTest::newRow("created_at that does not parse")
            << "/api/v1/platform/audit-logs" << audit
            << with(auditEntry(), [](Json& e) { e["created_at"] = "1 March 2025"; });
        // The text happens to contain JSON, but it is still a string: it must not be parsed in
        // passing and accepted as an object.
        QTest::newRow("request body as text")
            << "/api/v1/platform/error-logs" << errors
            << with(errorEntry(), [](Json& e) { e["request_body"] = R"({"a":1})"; });
        // Null is accepted for this field, as the valid entry shows, but a list is not an object
        // and must be refused.
        QTest::newRow("before state as a list")
            << "/api/v1/platform/audit-logs" << audit
            << with(auditEntry(), [](Json& e) { e["before_json"] = Json::array(); });
        // The unspoiled entry has null here and is read without complaint, so it is the wrong type
        // that is refused and not the lack of a tenant.
        QTest::newRow("checked tenant id as a number")
            << "/api/v1/platform/audit-logs" << audit << with(auditEntry(), [](Json& e) { e["tenant_id"] = 7; });
        // The page itself is well formed; the single element of its list is a text where an object
        // is needed.
        QTest::newRow("entry that is not an object")
            << "/api/v1/platform/audit-logs" << audit << Json{{"entries", {"a-1"}}, {"total", 1}};
        // Reaches one level down: a text inside the features object must fail the whole tenant,
        // not be skipped or taken as true.
        QTest::newRow("feature value that is not a bool")
            << "/api/v1/platform/tenants/t-1" << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.getTenant("t-1"); co_return {}; })
            << [] {
                   Json detail = tenantDetail();
                   detail["features"]["contra"] = "yes";
                   return detail;
               }();
        // Usage figures have to be JSON numbers, unlike plan prices, which are sent as text.
        QTest::newRow("used value as text")
            << "/api/v1/platform/cloud-usage" << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.getCloudUsage(); co_return {}; })
            << [] {
                   Json metric = cloudMetric();
                   metric["used_value"] = "3.5";
                   return Json{{"metrics", {metric}}};
               }();
        // No registration time appears in the device at all, so this covers a required field that
        // is missing, where the other rows have values of the wrong kind. The extra pair of braces
        // makes the devices an array of one object.
        QTest::newRow("device without its checked registration time")
            << "/api/v1/platform/tenants/t-1/devices"
            << Call([](PlatformApi& api) -> QCoro::Task<QString> { co_await api.listTenantDevices("t-1", ""); co_return {}; })
            << Json{{"devices",
                     {{{"id", "d-1"},
                       {"display_name", "Counter 1"},
                       {"platform", "WINDOWS"},
                       {"status", "ACTIVE"},
                       {"device_uuid", "u"},
                       {"security_state", "OK"}}}},
                    {"total", 1}};
    }

    // The exception thrown inside the coroutine comes out of runTask, so it can be checked as if
    // the call were an ordinary function. An ApiError would not satisfy this unless it were also a
    // ReadError.
    void malformedRepliesFailAsReadErrors()
    {
        QFETCH(QString, path);
        QFETCH(Call, call);
        QFETCH(Json, reply);
        m_server->on("GET", path, FakeReply::ok(reply));
        PlatformApi api(*m_client);
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(call(api)));
    }

    // Having no subscription is an ordinary answer, so a 404 becomes an empty result, while any
    // other failure must still reach the caller and not be mistaken for it.
    void subscriptionNotFoundIsNoneAndOtherFailuresPass()
    {
        const QString path = QStringLiteral("/api/v1/platform/tenants/t-1/subscription");
        PlatformApi api(*m_client);
        m_server->once("GET", path, FakeReply::error(404, "NOT_FOUND", "No subscription"));
        QVERIFY(!runTask(api.getTenantSubscription("t-1")));

        // The first scripted reply was used up by the call above, so the same path can now answer
        // differently.
        m_server->once("GET", path, FakeReply::error(500, "INTERNAL", "Database down"));
        // Caught by hand because the status and message are checked too, not just the type. If
        // nothing is thrown, QFAIL ends the test.
        try {
            runTask(api.getTenantSubscription("t-1"));
            QFAIL("a 500 should fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.statusCode(), 500);
            QCOMPARE(error.message(), "Database down");
        }
    }
};

// Starts a core application without a GUI, which is enough for the event loop that networking
// needs. The .moc include has to follow because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(PlatformApiTest)
#include "test_platform_api.moc"
