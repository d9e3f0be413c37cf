/*
 * Checks what DeviceApi sends and how it reads replies, using a fake HTTP server in place of the
 * real one. The usual path is to script a reply on m_server, run one coroutine to its end with
 * runTask, then look at the recorded request, the returned value or the exception. The server, the
 * client and the login behind the "shop-access" token come from LoggedInApiTest. Replies must be
 * scripted before the call that needs them. Bodies are compared as raw bytes, so key order and
 * spacing are part of what is checked.
 */
#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/devices/device_api.h"
#include "core/json/read_error.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"
#include "fake_api_server.h"
#include "logged_in_api_test.h"
#include "run_task.h"

#include <QtTest>

#include <functional>
#include <memory>

// Lets the edit functions of malformedDeviceListsFailToRead travel through a QtTest data column.
// The macro specialises a template in the global namespace, so it stands outside trovel::test and
// has to spell out trovel::Json.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace trovel::test {

namespace {

const QString devicesPath = QStringLiteral("/api/v1/devices");

// Gives a complete, readable device that tests then spoil or trim one field at a time. The
// last_seen_at offset matters: 10:15 at +05:30 is 04:45 UTC, which the list test expects.
Json device(const char* id, const char* status)
{
    return {{"id", id},
            {"display_name", "Counter 1"},
            {"platform", "WINDOWS"},
            {"status", status},
            {"security_state", "TRUSTED"},
            {"registered_at", "2025-01-10T09:00:00Z"},
            {"last_seen_at", "2025-03-01T10:15:00+05:30"}};
}

}  // namespace

class DeviceApiTest : public LoggedInApiTest {
    Q_OBJECT

    DeviceApi api() { return DeviceApi(*m_api); }
    // constLast() needs a non-empty list, so call this only after a request has reached the
    // server.
    const RecordedRequest& lastRequest() const { return m_server->requests().constLast(); }

private Q_SLOTS:
    void listReadsEveryDeviceInReplyOrder()
    {
        // A null last_seen_at and a missing one must both read as "no value", so the list holds
        // one device of each kind beside a device that has the time.
        Json unseen = device("dev-2", "PENDING");
        unseen["last_seen_at"] = nullptr;
        Json absent = device("dev-3", "SOMETHING_NEW");
        absent.erase("last_seen_at");
        m_server->on("GET", devicesPath, FakeReply::ok({{"devices", {device("dev-1", "ACTIVE"), unseen, absent}}}));

        // api() returns a temporary that lives until the end of this full expression. runTask
        // hands back the finished result within it, so the coroutine does not outlive its
        // DeviceApi.
        const auto devices = runTask(api().list(QString()));

        // An empty search text must add no query at all, not an empty "q=".
        QCOMPARE(lastRequest().target(), devicesPath);
        QCOMPARE(lastRequest().header("Authorization"), QByteArray("Bearer shop-access"));
        QCOMPARE(devices.size(), size_t(3));
        QCOMPARE(devices[0].id, "dev-1");
        QCOMPARE(devices[0].displayName, "Counter 1");
        QCOMPARE(devices[0].platform, "WINDOWS");
        QCOMPARE(devices[0].status, "ACTIVE");
        QVERIFY(devices[0].lastSeenAt.has_value());
        // Comparing in UTC keeps the check independent of the time zone of the machine that runs
        // it.
        QCOMPARE(devices[0].lastSeenAt->toUTC(), QDateTime(QDate(2025, 3, 1), QTime(4, 45), Qt::UTC));
        QCOMPARE(devices[1].id, "dev-2");
        QVERIFY(!devices[1].lastSeenAt.has_value());
        // A status the client has no special knowledge of is handed on as text instead of failing
        // the read.
        QCOMPARE(devices[2].status, "SOMETHING_NEW");
        QVERIFY(!devices[2].lastSeenAt.has_value());
    }

    // The first column goes to list() and the second is the query expected on the wire, still
    // encoded. Because a space becomes "+", a real plus must become "%2B" or the two could not be
    // told apart. In the UTF-8 row, three code points of three bytes give nine escapes.
    void listQueryIsFormEncodedAndUntrimmed_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("sent");
        QTest::newRow("spaces kept, as plus") << " counter 1 " << "q=+counter+1+";
        QTest::newRow("reserved characters") << "a+b&c=d/e?#%" << "q=a%2Bb%26c%3Dd%2Fe%3F%23%25";
        QTest::newRow("UTF-8") << QString::fromUtf8("கடை") << "q=%E0%AE%95%E0%AE%9F%E0%AF%88";
    }

    void listQueryIsFormEncodedAndUntrimmed()
    {
        QFETCH(QString, query);
        QFETCH(QString, sent);
        // An empty array is a valid reply and reads as an empty vector, so these rows depend on
        // the request alone.
        m_server->on("GET", devicesPath, FakeReply::ok({{"devices", Json::array()}}));
        QVERIFY(runTask(api().list(query)).empty());
        QCOMPARE(lastRequest().path, devicesPath);
        QCOMPARE(lastRequest().query, sent);
    }

    void revokeBodyAndEncodedId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("with a reason") << "dev-1" << "Stolen from counter" << "/api/v1/devices/dev-1/revoke"
                                       << QByteArray(R"({"reason":"Stolen from counter"})");
        QTest::newRow("empty reason sends {}") << "dev-1" << "" << "/api/v1/devices/dev-1/revoke" << QByteArray("{}");
        // Unescaped, the slash would split the id into two path segments, and "?" or "#" would end
        // the path early. A space is "%20" here, unlike the "+" used in the search query.
        QTest::newRow("id with path characters") << "a/b c?d#e" << ""
                                                 << "/api/v1/devices/a%2Fb%20c%3Fd%23e/revoke" << QByteArray("{}");
    }

    void revokeBodyAndEncodedId()
    {
        QFETCH(QString, id);
        QFETCH(QString, reason);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // The reply carries a key that revoke() has no use for; the call must still succeed,
        // whatever the object holds.
        m_server->on("POST", path, FakeReply::ok({{"unexpected", "ignored"}}));
        runTask(api().revoke(id, reason, QStringLiteral("key-1")));
        QCOMPARE(lastRequest().method, "POST");
        QCOMPARE(lastRequest().header("Idempotency-Key"), QByteArray("key-1"));
        QCOMPARE(lastRequest().target(), path);
        QCOMPARE(lastRequest().body, body);
        QCOMPARE(lastRequest().header("Authorization"), QByteArray("Bearer shop-access"));
    }

    void registrationIsUnauthenticatedWithKeysInOrder()
    {
        // "device" is text here and not an object, so registerDevice would fail if it tried to
        // read a device from the reply.
        m_server->on("POST", "/api/v1/devices/register", FakeReply::json(201, {{"device", "not read"}}));
        runTask(api().registerDevice(" 7k89m ", "uuid-1", "Counter Tablet", QStringLiteral("key-1")));
        QCOMPARE(lastRequest().target(), "/api/v1/devices/register");
        // The fixture is logged in, yet no token may go out: this call has to work for a device
        // that has no session.
        QVERIFY(!lastRequest().hasHeader("Authorization"));
        QCOMPARE(lastRequest().header("Idempotency-Key"), QByteArray("key-1"));
        QCOMPARE(lastRequest().header("Content-Type"), QByteArray("application/json"));
        // The API passes the code on as given; trimming is the screen's job.
        QCOMPARE(lastRequest().body,
                 QByteArray(R"({"code":" 7k89m ","device_uuid":"uuid-1","display_name":"Counter Tablet","platform":"OTHER"})"));
    }

    // Uses a client of its own, aimed at an address that refuses connections, while sharing the
    // fixture's sessions and storage. With no HTTP reply there is no status to report, so
    // statusCode() is 0 and the code alone tells the caller what happened.
    void registrationOverAClosedPortIsANetworkError()
    {
        ApiClient refusing(FakeApiServer::refusingBaseUrl(), m_fixture->sessions, m_fixture->storage);
        try {
            runTask(DeviceApi(refusing).registerDevice("CODE", "uuid-1", "Tablet", QStringLiteral("key-2")));
            QFAIL("the registration did not fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "NETWORK_ERROR");
            QCOMPARE(error.statusCode(), 0);
        }
    }

    void pairingCodeRequestAndReply()
    {
        m_server->on("POST", "/api/v1/devices/pairing-codes",
                     FakeReply::json(201, {{"code", "7K89M"}, {"expires_at", "2025-03-01T10:20:00+05:30"}}));
        const PairingCodeResult result = runTask(api().generatePairingCode(QStringLiteral("key-1")));
        // The call has no arguments to send, but the body is still an empty JSON object.
        QCOMPARE(lastRequest().body, QByteArray("{}"));
        QCOMPARE(lastRequest().header("Idempotency-Key"), QByteArray("key-1"));
        QCOMPARE(lastRequest().header("Authorization"), QByteArray("Bearer shop-access"));
        QCOMPARE(result.code, "7K89M");
        // 10:20 at +05:30 is 04:50 UTC.
        QCOMPARE(result.expiresAt.toUTC(), QDateTime(QDate(2025, 3, 1), QTime(4, 50), Qt::UTC));
    }

    void serverRefusalsPassThroughUnchanged()
    {
        m_server->on("POST", "/api/v1/devices/register",
                     FakeReply::error(400, "INVALID_PAIRING_CODE", "Invalid or expired pairing code"));
        try {
            // The empty code is not stopped on the client; the refusal seen below is the server's
            // 400, with its code, message and status carried over into ApiError.
            runTask(api().registerDevice("", "uuid-1", "Tablet", QStringLiteral("key-3")));
            QFAIL("the registration did not fail");
        } catch (const ApiError& error) {
            QCOMPARE(error.code(), "INVALID_PAIRING_CODE");
            QCOMPARE(error.message(), "Invalid or expired pairing code");
            QCOMPARE(error.statusCode(), 400);
        }
    }

    // Each row holds a function that breaks one thing in an otherwise readable reply, so a row
    // that fails points at a single field. last_seen_at may be null or absent, but once present it
    // must be text that parses as a time.
    void malformedDeviceListsFailToRead_data()
    {
        using Edit = std::function<void(Json&)>;
        QTest::addColumn<Edit>("edit");
        // Turns a change to one device into a change to the whole reply by applying it to
        // devices[0]. The inner lambda captures the change by copy because it is stored in the
        // table and runs after this function has returned.
        const auto first = [](std::function<void(Json&)> change) {
            return Edit([change](Json& reply) { change(reply["devices"][0]); });
        };
        QTest::newRow("no devices key") << Edit([](Json& reply) { reply.erase("devices"); });
        QTest::newRow("devices null") << Edit([](Json& reply) { reply["devices"] = nullptr; });
        QTest::newRow("element not an object") << Edit([](Json& reply) { reply["devices"][0] = "dev-1"; });
        QTest::newRow("id missing") << first([](Json& d) { d.erase("id"); });
        QTest::newRow("display name null") << first([](Json& d) { d["display_name"] = nullptr; });
        QTest::newRow("platform a number") << first([](Json& d) { d["platform"] = 3; });
        QTest::newRow("status missing") << first([](Json& d) { d.erase("status"); });
        QTest::newRow("security state missing") << first([](Json& d) { d.erase("security_state"); });
        QTest::newRow("security state not text") << first([](Json& d) { d["security_state"] = true; });
        QTest::newRow("registered at missing") << first([](Json& d) { d.erase("registered_at"); });
        QTest::newRow("registered at unparsable") << first([](Json& d) { d["registered_at"] = "yesterday"; });
        QTest::newRow("last seen unparsable") << first([](Json& d) { d["last_seen_at"] = "soon"; });
        QTest::newRow("last seen a number") << first([](Json& d) { d["last_seen_at"] = 1700000000; });
    }

    void malformedDeviceListsFailToRead()
    {
        // The type is written out because the Edit alias is local to the data function; it must
        // match the column's type.
        QFETCH(std::function<void(Json&)>, edit);
        Json reply = {{"devices", {device("dev-1", "ACTIVE")}}};
        edit(reply);
        m_server->on("GET", devicesPath, FakeReply::ok(reply));
        // Only ReadError satisfies this check, so a bad reply has to be told apart from an
        // ApiError sent by the server.
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(api().list(QString())));
    }

    void malformedPairingCodesFailToRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty reply") << QByteArray("{}");
        QTest::newRow("code null") << QByteArray(R"({"code":null,"expires_at":"2025-03-01T10:20:00Z"})");
        QTest::newRow("code a number") << QByteArray(R"({"code":78912,"expires_at":"2025-03-01T10:20:00Z"})");
        QTest::newRow("expiry missing") << QByteArray(R"({"code":"7K89M"})");
        QTest::newRow("expiry unparsable") << QByteArray(R"({"code":"7K89M","expires_at":"in ten minutes"})");
    }

    void malformedPairingCodesFailToRead()
    {
        QFETCH(QByteArray, body);
        // The body goes out as the exact bytes of the row with status 201, so it is the content
        // and not the status that makes the read fail.
        m_server->on("POST", "/api/v1/devices/pairing-codes", FakeReply::raw(201, body, "application/json"));
        QVERIFY_THROWS_EXCEPTION(ReadError, runTask(api().generatePairingCode(QStringLiteral("key-2"))));
    }
};

}  // namespace trovel::test

// Runs the slots under a QCoreApplication, which provides an event loop without needing a display.
// The .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(trovel::test::DeviceApiTest)
#include "test_device_api.moc"
