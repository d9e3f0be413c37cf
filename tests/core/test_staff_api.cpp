// The staff and audit-log REST wrappers: paths, query texts and bodies as the server reads them,
// and replies that break the records' rules.
#include "core/api/api_client.h"
#include "core/json/read_error.h"
#include "core/session/auth_session.h"
#include "demo_shop_client.h"
#include "fake_api_server.h"
#include "features/auditlog/audit_log_api.h"
#include "features/staff/staff_api.h"
#include "logged_in_api.h"
#include "run_task.h"

#include <QtTest>

using namespace trovel;
using namespace trovel::test;

// Registers the function type with Qt's meta-type system, through which QTest stores and fetches
// column values. The macro has to stand outside any namespace, so the type is spelled out in full;
// the Edit alias below names the same type.
Q_DECLARE_METATYPE(std::function<void(trovel::Json&)>)

namespace {

using Edit = std::function<void(Json&)>;

const QString usersPath = QStringLiteral("/api/v1/users");

// A valid user row that serves both as an item of the list and as the whole detail reply. It has
// no role_ids, and recordsTakeTheirDefaults relies on that to see an empty role list.
Json staffRow(const char* id = "u-1")
{
    return {{"id", id},           {"username", "priya"}, {"display_name", "Priya"}, {"phone", nullptr},
            {"email", "p@x.in"},  {"status", "ACTIVE"},  {"last_login_at", nullptr}};
}

// A valid entry with its nullable fields all set to null, so a test can fill or break one of them
// at a time.
Json auditEntry()
{
    return {{"id", "a-1"},         {"actor_name", nullptr}, {"action_code", "EOD_CLOSED"}, {"entity_type", "EOD_SESSION"},
            {"entity_id", nullptr}, {"reason", nullptr},     {"before", nullptr},          {"after", nullptr},
            {"created_at", "2026-12-14T00:00:00Z"}};
}

QString bodyOf(const RecordedRequest& request) { return QString::fromUtf8(request.body); }

}  // namespace

class StaffApiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One typed text is sent through both wrappers, whose targets differ in one way: the staff
    // list has no query string at all for an empty text, while the audit log still sends its limit
    // and offset.
    void queriesAreSentAsTyped_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("staffTarget");
        QTest::addColumn<QString>("auditTarget");
        QTest::newRow("empty") << "" << "/api/v1/users" << "/api/v1/audit-logs?limit=50&offset=0";
        QTest::newRow("two words") << "a b" << "/api/v1/users?q=a+b" << "/api/v1/audit-logs?q=a+b&limit=50&offset=0";
        // The text is not trimmed: one space is a query of its own and does not count as empty.
        QTest::newRow("one space") << " " << "/api/v1/users?q=+" << "/api/v1/audit-logs?q=+&limit=50&offset=0";
        // A space is sent as "+", so a typed plus has to become %2B or the server would read it as
        // a space. A bare ampersand would end the parameter.
        QTest::newRow("ampersand and plus") << "A&B+" << "/api/v1/users?q=A%26B%2B"
                                            << "/api/v1/audit-logs?q=A%26B%2B&limit=50&offset=0";
        // Each of the four code points takes three UTF-8 bytes, which gives the twelve escapes.
        QTest::newRow("tamil") << "பால்" << "/api/v1/users?q=%E0%AE%AA%E0%AE%BE%E0%AE%B2%E0%AF%8D"
                               << "/api/v1/audit-logs?q=%E0%AE%AA%E0%AE%BE%E0%AE%B2%E0%AF%8D&limit=50&offset=0";
    }
    void queriesAreSentAsTyped()
    {
        QFETCH(QString, query);
        QFETCH(QString, staffTarget);
        QFETCH(QString, auditTarget);
        LoggedInApi shop;
        // Replies are registered under the path alone; the query is checked afterwards from the
        // recorded request.
        shop.server.on("GET", usersPath, FakeReply::ok({{"users", Json::array({staffRow()})}}));
        shop.server.on("GET", "/api/v1/audit-logs", FakeReply::ok({{"entries", Json::array({auditEntry()})}}));
        QCOMPARE(runTask(StaffApi(*shop.api).list(query)).size(), std::size_t(1));
        QCOMPARE(runTask(AuditLogApi(*shop.api).list(query)).size(), std::size_t(1));
        // Requests are read by position, so the staff call has to run before the audit call.
        QCOMPARE(shop.server.requests().at(0).target(), staffTarget);
        QCOMPARE(shop.server.requests().at(1).target(), auditTarget);
    }

    // Bodies are compared as text, which fixes the order of the keys as well as which of them are
    // left out.
    void writesSendTheirKeysInOrderAndLeaveBlanksOut()
    {
        LoggedInApi shop;
        shop.server.on("POST", usersPath, FakeReply::json(201, {{"id", "u-9"}}));
        // The id "u/1" contains a slash, which must be escaped or it would split the id into two
        // path segments.
        shop.server.on("PUT", usersPath + "/u%2F1", FakeReply::ok(Json::object()));
        shop.server.on("PUT", usersPath + "/u%2F1/roles", FakeReply::ok(Json::object()));
        shop.server.on("POST", usersPath + "/u%2F1/status", FakeReply::ok(Json::object()));
        shop.server.on("POST", usersPath + "/u%2F1/reset-password", FakeReply::ok(Json::object()));
        StaffApi staff(*shop.api);
        // The password of eight spaces is sent exactly as given. The absent phone, the null email
        // and the empty role list each leave their key out of the body.
        QCOMPARE(runTask(staff.create("ravi", "        ", "Ravi", std::nullopt, QString(), {}, "key-c")), "u-9");
        // Roles go out in the order given, r-b before r-a, without sorting.
        runTask(staff.create("ravi", "secret12", "Ravi", "98420", "r@x.in", {"r-b", "r-a"}, "key-d"));
        runTask(staff.update("u/1", "Ravi K", "", "r@x.in"));
        // Here the empty list is the new value itself, so it is sent as [], whereas create leaves
        // an empty list out.
        runTask(staff.setRoles("u/1", {}));
        runTask(staff.setActive("u/1", false, "key-s"));
        runTask(staff.resetPassword("u/1", "new pass", "key-r"));

        const QList<RecordedRequest>& sent = shop.server.requests();
        // Six calls make exactly six requests, so no write reads its record back.
        QCOMPARE(sent.size(), 6);
        QCOMPARE(bodyOf(sent[0]), R"({"username":"ravi","password":"        ","display_name":"Ravi"})");
        QCOMPARE(bodyOf(sent[1]), R"({"username":"ravi","password":"secret12","display_name":"Ravi","phone":"98420",)"
                                  R"("email":"r@x.in","role_ids":["r-b","r-a"]})");
        QCOMPARE(bodyOf(sent[2]), R"({"display_name":"Ravi K","email":"r@x.in"})");
        QCOMPARE(bodyOf(sent[3]), R"({"role_ids":[]})");
        QCOMPARE(bodyOf(sent[4]), R"({"active":false})");
        QCOMPARE(bodyOf(sent[5]), R"({"new_password":"new pass"})");
        // The posts go under the caller's key; the whole-value PUTs need none.
        const QList<QByteArray> keys{sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"),
                                     sent[4].header("Idempotency-Key"), sent[5].header("Idempotency-Key")};
        QCOMPARE(keys, (QList<QByteArray>{"key-c", "key-d", "key-s", "key-r"}));
        QVERIFY(!sent[2].hasHeader("Idempotency-Key") && !sent[3].hasHeader("Idempotency-Key"));
    }

    // The connection closes before the reply, so Qt sends the create once more by itself, under the
    // same key; the demo server makes one account of the two.
    void aResentCreateMakesOneAccount()
    {
        LoggedInApi shop;
        // The closing reply is used up by the first POST, and the reply registered next answers
        // the repeat.
        shop.server.once("POST", usersPath, FakeReply::closeConnection());
        shop.server.on("POST", usersPath, FakeReply::json(201, {{"id", "u-9"}}));
        runTask(StaffApi(*shop.api).create("ravi", "secret12", "Ravi", {}, {}, {}, "key-7"));
        const QList<RecordedRequest> posts = shop.server.requestsTo("POST", usersPath);
        // Two posts from one create call show the resend; the key must be fixed before the first
        // of them for both to carry the same one.
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));

        DemoShopClient demo;
        QVERIFY(demo.signIn("owner", "Owner@123"));
        StaffApi staff(*demo.api);
        // The count is taken first and compared by difference, so the test does not depend on how
        // many users the demo shop starts with.
        const std::size_t before = runTask(staff.list("")).size();
        const QString first = runTask(staff.create("ravi", "secret12", "Ravi", {}, {}, {}, "key-7"));
        // Repeating the call with the same key and values returns the first id again and does not
        // report an error.
        QCOMPARE(runTask(staff.create("ravi", "secret12", "Ravi", {}, {}, {}, "key-7")), first);
        QCOMPARE(runTask(staff.list("")).size(), before + 1);
    }

    // Permissions follow from the roles, so a change shows at the user's next sign-in; a user
    // switched off cannot sign in.
    void aRoleChangeShowsAtTheNextSignIn()
    {
        DemoShopClient owner;
        QVERIFY(owner.signIn("owner", "Owner@123"));
        StaffApi staff(*owner.api);
        runTask(staff.setRoles("user-store", {"role-cashier", "role-accounts"}));
        QCOMPARE(runTask(staff.getDetail("user-store")).roleIds(), (QStringList{"role-cashier", "role-accounts"}));

        // The storekeeper gets a store, session holder and client of their own on the same server,
        // so signing in does not disturb the owner, who makes another change below. Each object is
        // built on the ones above it, so the order of declaration matters.
        InMemoryKeyValueStore store;
        SecureStorage storage{store};
        SessionHolder sessions;
        ApiClient api(owner.server.baseUrl(), sessions, storage);
        AuthSession keeper(api, storage);
        QVERIFY(runTask(keeper.login("storekeeper", "Store@123")));
        // The list combines what the two roles grant, in this order; QStringList equality makes
        // the order count.
        QCOMPARE(keeper.permissions(), (QStringList{"pos.sell", "report.view", "cash.eod_close"}));

        runTask(staff.setActive("user-store", false, "key-off"));
        AuthSession again(api, storage);
        // A refused sign-in comes back as false and not as an exception, so runTask must return
        // normally here.
        QVERIFY(!runTask(again.login("storekeeper", "Store@123")));
    }

    // Each edit spoils one field of a valid record, so the failure can be put down to that field.
    void repliesThatBreakTheRecordsFailTheReading_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Edit>("edit");
        const QString detail = usersPath + "/u-1";
        QTest::newRow("last login unreadable") << detail << Edit([](Json& r) { r["last_login_at"] = "yesterday"; });
        QTest::newRow("status missing") << detail << Edit([](Json& r) { r.erase("status"); });
        // The before and after values may be null or an object; text and a list are both refused.
        QTest::newRow("before as text") << "/api/v1/audit-logs" << Edit([](Json& r) { r["before"] = "old"; });
        QTest::newRow("after as a list") << "/api/v1/audit-logs" << Edit([](Json& r) { r["after"] = Json::array(); });
        QTest::newRow("created at unreadable") << "/api/v1/audit-logs" << Edit([](Json& r) { r["created_at"] = "14/12/2026"; });
    }
    void repliesThatBreakTheRecordsFailTheReading()
    {
        QFETCH(QString, path);
        QFETCH(Edit, edit);
        LoggedInApi shop;
        // The path decides which sample is edited, how it is wrapped and which wrapper reads it. A
        // new row for the audit log therefore needs "audit" in its path.
        const bool audit = path.contains("audit");
        Json record = audit ? auditEntry() : staffRow();
        edit(record);
        // Audit entries arrive in a list under "entries", while a user's detail is the bare
        // object.
        shop.server.on("GET", path, FakeReply::ok(audit ? Json{{"entries", Json::array({record})}} : record));
        if (audit)
            QVERIFY_THROWS_EXCEPTION(ReadError, runTask(AuditLogApi(*shop.api).list("")));
        else
            QVERIFY_THROWS_EXCEPTION(ReadError, runTask(StaffApi(*shop.api).getDetail("u-1")));
    }

    void recordsTakeTheirDefaults()
    {
        LoggedInApi shop;
        Json entry = auditEntry();
        // The keys are deliberately out of alphabetical order: a sorting JSON type would put alpha
        // first, and the check below expects zeta, the order the server sent.
        entry["after"] = {{"zeta", 1}, {"alpha", {{"b", true}}}};
        shop.server.on("GET", "/api/v1/audit-logs", FakeReply::ok({{"entries", Json::array({entry})}}));
        shop.server.on("GET", usersPath + "/u-1", FakeReply::ok(staffRow()));
        shop.server.on("GET", "/api/v1/roles",
                       FakeReply::ok({{"roles", Json::array({{{"id", "r-1"}, {"name", "Stock & Stores"},
                                                              {"description", nullptr}, {"is_system_role", true}}})}}));
        const AuditLogEntry read = runTask(AuditLogApi(*shop.api).list("")).at(0);
        QCOMPARE(QString::fromStdString(read.after->begin().key()), "zeta");
        QVERIFY(!read.actorName && !read.entityId);
        QCOMPARE(read.createdAt, QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC));
        const StaffDetail detail = runTask(StaffApi(*shop.api).getDetail("u-1"));
        // The sample row has no role_ids at all, and that reads as no roles, not as an error.
        QVERIFY(detail.roleIds().isEmpty() && !detail.lastLogin && !detail.phone);

        // A role id that is not text fails only when the roles are read.
        Json oddRoles = staffRow();
        oddRoles["role_ids"] = Json::array({"r-1", 2});
        // Registering the same path again has to replace the earlier reply, or the good row would
        // be read a second time.
        shop.server.on("GET", usersPath + "/u-1", FakeReply::ok(oddRoles));
        const StaffDetail odd = runTask(StaffApi(*shop.api).getDetail("u-1"));
        QCOMPARE(odd.username, fromStd(staffRow().at("username").get<std::string>()));
        // The role list is checked at the call to roleIds, so code that calls it must be ready for
        // a ReadError even after the detail itself was read.
        QVERIFY_THROWS_EXCEPTION(ReadError, odd.roleIds());
        QCOMPARE(runTask(StaffApi(*shop.api).listRoles()).at(0).name, "Stock & Stores");
    }
};

QTEST_GUILESS_MAIN(StaffApiTest)
#include "test_staff_api.moc"
