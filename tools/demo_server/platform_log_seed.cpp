/*
 * Builds the two sample logs, audit and error, out of fixed tables of kinds that are repeated back
 * in time from the moment the caller passes in. A running number drives both: it goes into each
 * record's id and sets how far before that moment the record lies, so the order of insertion is
 * also newest first. For the audit log, auditEvent turns a table row into a full event and fills
 * the identity fields from the kind of actor. For the error log, complete records serve as
 * templates whose id, time and request id are replaced on each copy. Nothing is random, so the
 * same moment yields the same logs.
 */
#include "platform_logs.h"

namespace trovel::demo {

namespace {

// The payment paths in the error records spell this id out again, so a change here has to be made
// there too, or a record's tenant and path will disagree.
const QString shopId = QStringLiteral("tenant-sri-murugan");
const QString shopName = QStringLiteral("Sri Murugan Feeds");
const QString adminId = QStringLiteral("admin-anitha");
const QString adminName = QStringLiteral("Anitha Rajan");
const QString consoleAgent = QStringLiteral("Trovel Console/1.0 (Windows 10)");
const QString counterAgent = QStringLiteral("Trovel POS/1.0 (Windows 10)");

// Decides which identity fields, address and agent auditEvent fills in; a new value needs its own
// case there.
enum class Actor { shopUser, device, platformAdmin, system };

// One kind of event; the seed repeats the kinds back in time.
struct AuditKind {
    const char* actionCode;
    const char* entityType;
    // False for an event of the platform itself, which leaves the tenant id and name empty.
    bool forShop;
    Actor actor;
    // The before and after texts and the reason may be null pointers, which end up as empty
    // strings in the event.
    const char* before;
    const char* after;
    const char* reason;
};

// Row order is time order: the first row becomes the newest event of each round. Sixteen rows
// times auditRounds give the 48 events, so each row added lengthens the log by three.
const AuditKind auditKinds[] = {
    {"TENANT_CREATED", "tenant", true, Actor::platformAdmin, nullptr,
     R"({"legal_name":"Sri Murugan Feeds","plan_code":"TRIAL","city":"Erode"})", nullptr},
    {"USER_CREATED", "user", true, Actor::shopUser, nullptr, R"({"username":"kumar","display_name":"Kumar"})",
     nullptr},
    {"DEVICE_REGISTERED", "device", true, Actor::device, nullptr, R"({"display_name":"Counter 1","platform":"WINDOWS"})",
     nullptr},
    {"CASH_DAY_OPENED", "cash_session", true, Actor::shopUser, nullptr, R"({"opening_float":"2000"})", nullptr},
    {"SUBSCRIPTION_ACTIVATED", "subscription", true, Actor::system, R"({"status":"PAST_DUE"})",
     R"({"status":"ACTIVE"})", nullptr},
    {"DEVICE_REVOKED", "device", true, Actor::platformAdmin, R"({"status":"ACTIVE"})", R"({"status":"REVOKED"})",
     "Replaced by Counter 1"},
    {"TENANT_SUSPENDED", "tenant", true, Actor::platformAdmin, R"({"status":"ACTIVE"})", R"({"status":"SUSPENDED"})",
     "Payment overdue by 30 days"},
    {"CASH_DAY_CLOSED", "cash_session", true, Actor::shopUser, R"({"status":"OPEN"})",
     R"({"status":"CLOSED","variance":"-20"})", "Short by twenty rupees, coins"},
    {"PLAN_DELETED", "plan", false, Actor::platformAdmin, R"({"code":"LEGACY","price":"499"})", nullptr,
     "No tenant on it since 2024"},
    {"FEATURE_DISABLED", "tenant_feature", true, Actor::platformAdmin, R"({"contra":true})", R"({"contra":false})",
     nullptr},
    {"TENANT_PLAN_CHANGED", "tenant", true, Actor::platformAdmin, R"({"plan_code":"BASIC"})",
     R"({"plan_code":"PRO","plan_expires_at":null})", nullptr},
    {"USER_PASSWORD_RESET", "user", true, Actor::platformAdmin, nullptr, nullptr, "Owner forgot the password"},
    {"PLATFORM_SETTINGS_UPDATED", "platform_settings", false, Actor::platformAdmin, R"({"app_name":"Trovel"})",
     R"({"app_name":"Trovel","primary_color":"#0D9488"})", nullptr},
    {"plan_grace_EXTENDED", "subscription", true, Actor::system, nullptr, nullptr, "Automatic grace after festival"},
    {"INVOICE_FINALIZED", "invoice", true, Actor::device, nullptr, R"({"grand_total":"1180.00","lines":2})", nullptr},
    {"CLOUD_USAGE_POLLED", "cloud_usage", false, Actor::system, nullptr, nullptr, nullptr},
};

constexpr int auditRounds = 3;  // 48 events: three pages and a bit

// Pads the number with zeros to four digits, so ("ent", 7) gives "ent-0007"; a number of five
// digits is not cut, only longer.
QString numbered(const char* prefix, int number)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(number, 4, 10, QLatin1Char('0'));
}

DemoAuditEvent auditEvent(const AuditKind& kind, int number, const QDateTime& at)
{
    DemoAuditEvent event;
    // Only the second half of the first group varies, so number 12 gives an id that starts with
    // "9b1c0012". Ids stay distinct as long as the number does.
    event.id = QStringLiteral("9b1c%1-5d2e-4f60-8a7b-0c1d2e3f4a5b").arg(number, 4, 10, QLatin1Char('0'));
    event.actionCode = QString::fromLatin1(kind.actionCode);
    event.entityType = QString::fromLatin1(kind.entityType);
    event.createdAt = at;
    if (kind.forShop) {
        event.tenantId = shopId;
        event.tenantName = shopName;
    }
    // A user, a device and an administrator each fill a different id field, so a reader can tell
    // the kind of actor by which one is set. A device has no name here, and a system event leaves
    // the address and agent empty as well.
    switch (kind.actor) {
    case Actor::shopUser:
        event.actorUserId = QStringLiteral("user-owner");
        event.actorName = QStringLiteral("Murugesan");
        event.ipAddress = QStringLiteral("103.21.58.14");
        event.userAgent = counterAgent;
        break;
    case Actor::device:
        event.actorDeviceId = QStringLiteral("dev-1");
        event.ipAddress = QStringLiteral("103.21.58.14");
        event.userAgent = counterAgent;
        break;
    case Actor::platformAdmin:
        event.actorPlatformAdminId = adminId;
        event.actorPlatformAdminName = adminName;
        event.ipAddress = QStringLiteral("49.207.12.3");
        event.userAgent = consoleAgent;
        break;
    case Actor::system:
        break;
    }
    // The platform settings are a single object with no id of their own. The comparison is of the
    // characters, since the table holds plain C strings and == would compare pointers.
    event.entityId = qstrcmp(kind.entityType, "platform_settings") == 0 ? QString() : numbered("ent", number);
    // fromUtf8 turns a null pointer into a null QString, so rows without a state or reason need no
    // check here.
    event.beforeJson = QString::fromUtf8(kind.before);
    event.afterJson = QString::fromUtf8(kind.after);
    event.reason = QString::fromUtf8(kind.reason);
    // System events come from no request and so carry no request id.
    event.requestId = kind.actor == Actor::system ? QString() : numbered("req-a", number);
    return event;
}

// Holds real line breaks and tabs, which gives the error log one stack trace of several lines
// beside the short one of the SMS record.
const char* const longTrace =
    "panic: runtime error: invalid memory address or nil pointer dereference\n"
    "goroutine 812 [running]:\n"
    "trovel/server/billing.(*Service).RecordPayment(0xc000412000, {0x1a2b3c0, 0xc0004f6a80})\n"
    "\t/srv/trovel/billing/service.go:214 +0x3a5\n"
    "trovel/server/http.(*Router).ServeHTTP(0xc00012e000, {0x1a2c4e8, 0xc0002a61c0}, 0xc000522300)\n"
    "\t/srv/trovel/http/router.go:88 +0x1f4\n";

}  // namespace

std::vector<DemoAuditEvent> seededPlatformAuditLog(const QDateTime& now)
{
    std::vector<DemoAuditEvent> events;
    int number = 1;
    for (int round = 0; round < auditRounds; ++round) {
        for (const AuditKind& kind : auditKinds) {
            // Event 1 lies 7 hours before now and event 48 lies 336 hours, or 14 days, before it.
            // The number keeps counting across rounds, so no two events share an id or a time.
            events.push_back(auditEvent(kind, number, now.addSecs(-qint64(number) * 7 * 3600)));
            ++number;
        }
    }
    return events;
}

std::vector<DemoErrorRecord> seededPlatformErrorLog(const QDateTime& now)
{
    const QString pos = QStringLiteral("Trovel POS/1.0 (Windows 10)");
    // The ids and times left blank here are filled in below. An empty request id matters, though:
    // it marks a record that must stay without one.
    std::vector<DemoErrorRecord> records = {
        {"", 503, "Payment gateway unavailable", {}, "req-e-1", "UPSTREAM_UNAVAILABLE", "POST",
         "/api/v1/platform/tenants/tenant-sri-murugan/subscription/payments", "",
         R"({"amount":"1500","method":"UPI","idempotency_key":"7f0c2a9e-1b3d-4c5e-8f6a-9b0c1d2e3f4a"})",
         "49.207.12.3", consoleAgent, shopId, "", adminId, ""},
        {"", 500, "runtime error: invalid memory address", {}, "req-e-2", "INTERNAL", "POST",
         "/api/v1/platform/tenants/tenant-sri-murugan/subscription/payments", "",
         R"({"amount":"999","method":"CASH"})", "49.207.12.3", consoleAgent, shopId, "", adminId, longTrace},
        {"", 404, "Invoice not found", {}, "req-e-3", "NOT_FOUND", "GET", "/api/v1/pos/invoices/inv-404", "", "",
         "103.21.58.14", pos, shopId, "user-owner", "", ""},
        {"", 404, "No such endpoint", {}, "req-e-4", "NOT_FOUND", "", "", "", "", "103.21.58.14", pos, "", "", "", ""},
        {"", 201, "Created with a warning: stock below reorder level", {}, "req-e-5", "", "POST",
         "/api/v1/pos/invoices/finalize", "", R"({"client_transaction_id":"c0ffee00-0000-4000-8000-000000000001"})",
         "103.21.58.14", pos, shopId, "user-owner", "", ""},
        {"", 302, "Redirected to the current API version", {}, "req-e-6", "", "GET", "/api/v0/branding",
         "device_uuid=4f1c2d3e", "", "103.21.58.14", pos, "", "", "", ""},
        {"", 400, "quantity must be above zero", {}, "req-e-7", "VALIDATION_ERROR", "POST", "/api/v1/pos/quote", "",
         R"({"lines":[{"product_id":"prod-1","quantity":"0"}]})", "103.21.58.14", pos, shopId, "user-cashier", "", ""},
        {"", 409, "Cash day already open", {}, "req-e-8", "CONFLICT", "POST", "/api/v1/eod/open", "",
         R"({"opening_float":"2000"})", "103.21.58.14", pos, shopId, "user-owner", "", ""},
        {"", 502, "Bad gateway from the SMS provider", {}, "", "UPSTREAM_ERROR", "POST", "", "", "", "", "", "", "",
         "", "panic: sms provider closed the connection\n\tat notify.go:51"},
        {"", 401, "Token expired", {}, "req-e-10", "UNAUTHENTICATED", "GET", "/api/v1/platform/tenants", "limit=50",
         "", "49.207.12.3", consoleAgent, "", "", adminId, ""},
    };
    // Repeat the kinds back in time so that the log runs to a second page.
    std::vector<DemoErrorRecord> log;
    int number = 1;
    for (int round = 0; round < 3; ++round) {
        // Taken by value, so that each round edits a copy and the templates stay as they are for
        // the next.
        for (DemoErrorRecord record : records) {
            record.id = QStringLiteral("3e7a%1-2b4c-4d6e-9f01-a2b3c4d5e6f7").arg(number, 4, 10, QLatin1Char('0'));
            // Ten templates in three rounds give 30 records, from 5 hours back to 150.
            record.createdAt = now.addSecs(-qint64(number) * 5 * 3600);
            // The ninth template has no request id, so records 9, 19 and 29 keep theirs empty; the
            // others get their own, such as "req-e-0011" for the first record of the second round.
            if (!record.requestId.isEmpty())
                record.requestId = numbered("req-e", number);
            log.push_back(record);
            ++number;
        }
    }
    return log;
}

}  // namespace trovel::demo
