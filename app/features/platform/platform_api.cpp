/*
 * Turns each platform operation into one request through m_client and reads typed results from the
 * JSON reply where there are any. The methods share a pattern: build the path, fill a body or
 * query, co_await the client, then read the reply. The helpers at the top decide whether a missing
 * or empty value is sent or left out, so the choice of helper is part of a request's meaning.
 * Arguments are taken by value and m_client is used only up to the co_await, so a method needs
 * neither its caller's strings nor the PlatformApi object after that.
 */
#include "features/platform/platform_api.h"

#include "core/api/api_error.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"
#include "features/platform/platform_api_client.h"

#include <QStringList>

namespace trovel {

namespace {

// These are built top to bottom when the program starts, so platformPath must stay above those
// that use it.
const QString platformPath = QStringLiteral("/api/v1/platform");
const QString tenantsPath = platformPath + QStringLiteral("/tenants");
const QString plansPath = platformPath + QStringLiteral("/plans");
const QString settingsPath = platformPath + QStringLiteral("/settings");
const QString cloudUsagePath = platformPath + QStringLiteral("/cloud-usage");

// The id is encoded as a single segment; a slash left raw would split it in two.
QString tenantPath(const QString& tenantId)
{
    return tenantsPath + QLatin1Char('/') + encodePathSegment(tenantId);
}

QString tenantUserPath(const QString& tenantId, const QString& userId)
{
    return tenantPath(tenantId) + QStringLiteral("/users/") + encodePathSegment(userId);
}

// An instant in UTC with milliseconds: 2025-05-31T18:30:00.000Z.
QString utcInstant(const QDateTime& instant)
{
    // toUTC comes first because Qt writes a local time without an offset. Midnight on 1 June 2025
    // at UTC+5:30 becomes 2025-05-31T18:30:00.000Z.
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

// Leaves the key out of the body for empty text, so the server sees no such field rather than "".
void putIfNonEmpty(Json& body, const char* key, const QString& text)
{
    if (!text.isEmpty())
        body[key] = toStd(text);
}

// Treats none and empty text alike: both leave the key out.
void putIfNonEmpty(Json& body, const char* key, const std::optional<QString>& text)
{
    if (text)
        putIfNonEmpty(body, key, *text);
}

// Unlike putIfNonEmpty, this sends empty text as "" and leaves the key out only for none. An
// update can thus tell a field set to empty from one not given.
void putIfPresent(Json& body, const char* key, const std::optional<QString>& text)
{
    if (text)
        body[key] = toStd(*text);
}

Json textList(const QStringList& texts)
{
    // Starting as an array makes an empty list go out as [].
    Json list = Json::array();
    for (const QString& text : texts)
        list.push_back(toStd(text));
    return list;
}

using Parameters = std::vector<std::pair<QString, QString>>;

void addIfNonEmpty(Parameters& parameters, const char* key, const std::optional<QString>& text)
{
    // An empty filter is dropped, unlike the q of searchOf, which goes out even when empty.
    if (text && !text->isEmpty())
        parameters.emplace_back(QString::fromLatin1(key), *text);
}

void addDates(Parameters& parameters, const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    if (from)
        parameters.emplace_back(QStringLiteral("from"), utcInstant(*from));
    if (to)
        parameters.emplace_back(QStringLiteral("to"), utcInstant(*to));
}

// The page size is fixed; the offset counts entries, not pages, so the second page begins at
// logPageSize.
Parameters pageOf(int offset)
{
    return {{QStringLiteral("limit"), QString::number(PlatformApi::logPageSize)},
            {QStringLiteral("offset"), QString::number(offset)}};
}

// q always first, empty or not, then the first 50 rows.
Parameters searchOf(const QString& search)
{
    return {{QStringLiteral("q"), search},
            {QStringLiteral("limit"), QString::number(PlatformApi::searchLimit)},
            {QStringLiteral("offset"), QStringLiteral("0")}};
}

// The total comes from the reply and not from the size of the list, which holds just the requested
// part of the rows.
template <class Record>
ListWithTotal<Record> listWithTotal(const Json& reply, std::string_view key)
{
    return {requireRecordList<Record>(reply, key), requireInt(reply, "total")};
}

}  // namespace

// Each key and value is encoded before the joining, because encoding afterwards would also change
// the = and & that separate them. An empty search gives path?q=&limit=50&offset=0; no parameters
// give the bare path.
QString PlatformApi::_query(const QString& path, const std::vector<std::pair<QString, QString>>& parameters)
{
    if (parameters.empty())
        return path;
    QStringList pairs;
    for (const auto& [key, value] : parameters)
        pairs.append(encodeQueryComponent(key) + QLatin1Char('=') + encodeQueryComponent(value));
    return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

// Pads to fixed widths, so 7 March 2025 gives 2025-03-07. A date has no time zone, so unlike
// utcInstant it cannot slip to the day before.
QString PlatformApi::_dateOnly(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Tenants.

QCoro::Task<std::vector<TenantSummary>> PlatformApi::listTenants()
{
    const Json reply = co_await m_client.getAuthed(tenantsPath);
    co_return requireRecordList<TenantSummary>(reply, "tenants");
}

// The unconditional fields go out even when empty; trade name, phone, email and plan code are left
// out then. Returns the id the server gave the tenant.
QCoro::Task<QString> PlatformApi::createTenant(NewTenant tenant, QString idempotencyKey)
{
    Json body = Json::object();
    body["legal_name"] = toStd(tenant.legalName);
    putIfNonEmpty(body, "trade_name", tenant.tradeName);
    body["address_line1"] = toStd(tenant.addressLine1);
    body["city"] = toStd(tenant.city);
    body["state_code"] = toStd(tenant.stateCode);
    putIfNonEmpty(body, "phone", tenant.phone);
    putIfNonEmpty(body, "email", tenant.email);
    putIfNonEmpty(body, "plan_code", tenant.planCode);
    body["owner_username"] = toStd(tenant.ownerUsername);
    body["owner_password"] = toStd(tenant.ownerPassword);
    body["owner_name"] = toStd(tenant.ownerName);
    const Json reply = co_await m_client.postAuthed(tenantsPath, std::move(body), std::move(idempotencyKey));
    co_return requireString(reply, "tenant_id");
}

QCoro::Task<TenantDetail> PlatformApi::getTenant(QString tenantId)
{
    const Json reply = co_await m_client.getAuthed(tenantPath(tenantId));
    co_return TenantDetail::fromJson(reply);
}

// Legal name, first address line, city and state are always sent. The others follow putIfPresent:
// none leaves the key out, while empty text is sent as "".
QCoro::Task<> PlatformApi::updateTenant(QString tenantId, TenantUpdate update)
{
    Json body = Json::object();
    body["legal_name"] = toStd(update.legalName);
    putIfPresent(body, "trade_name", update.tradeName);
    putIfPresent(body, "gstin", update.gstin);
    putIfPresent(body, "fssai_license_no", update.fssaiLicenseNo);
    body["address_line1"] = toStd(update.addressLine1);
    putIfPresent(body, "address_line2", update.addressLine2);
    body["city"] = toStd(update.city);
    putIfPresent(body, "district", update.district);
    body["state_code"] = toStd(update.stateCode);
    putIfPresent(body, "postal_code", update.postalCode);
    putIfPresent(body, "phone", update.phone);
    putIfPresent(body, "email", update.email);
    co_await m_client.putAuthed(tenantPath(tenantId), std::move(body));
}

QCoro::Task<> PlatformApi::setTenantStatus(QString tenantId, QString status, QString idempotencyKey)
{
    Json body = Json::object();
    body["status"] = toStd(status);
    co_await m_client.postAuthed(tenantPath(tenantId) + QStringLiteral("/status"), std::move(body),
                                 std::move(idempotencyKey));
}

QCoro::Task<> PlatformApi::setTenantFeature(QString tenantId, QString featureCode, bool enabled)
{
    Json body = Json::object();
    body["feature_code"] = toStd(featureCode);
    body["enabled"] = enabled;
    co_await m_client.putAuthed(tenantPath(tenantId) + QStringLiteral("/features"), std::move(body));
}

// Each of the three values is sent only if present; with all of them none the body is {}.
QCoro::Task<> PlatformApi::setTenantBranding(QString tenantId, TenantBranding branding)
{
    Json body = Json::object();
    putIfPresent(body, "app_display_name", branding.appDisplayName);
    putIfPresent(body, "logo_url", branding.logoUrl);
    putIfPresent(body, "primary_color", branding.primaryColor);
    co_await m_client.putAuthed(tenantPath(tenantId) + QStringLiteral("/branding"), std::move(body));
}

// Without an expiry the key is left out, not sent as null, so the request says nothing about the
// expiry. A day chosen as local midnight goes out as that moment in UTC, which may carry the
// previous date.
QCoro::Task<> PlatformApi::setTenantPlan(QString tenantId, QString planCode, std::optional<QDateTime> expiresAt)
{
    Json body = Json::object();
    body["plan_code"] = toStd(planCode);
    if (expiresAt)
        body["plan_expires_at"] = toStd(utcInstant(*expiresAt));
    co_await m_client.putAuthed(tenantPath(tenantId) + QStringLiteral("/plan"), std::move(body));
}

// Tenant users and roles.

QCoro::Task<ListWithTotal<PlatformTenantUser>> PlatformApi::listTenantUsers(QString tenantId, QString search)
{
    // Asks for the first 50 matches; a larger total tells the caller that more exist.
    const QString path = _query(tenantPath(tenantId) + QStringLiteral("/users"), searchOf(search));
    const Json reply = co_await m_client.getAuthed(path);
    co_return listWithTotal<PlatformTenantUser>(reply, "users");
}

QCoro::Task<PlatformTenantUserDetail> PlatformApi::getTenantUser(QString tenantId, QString userId)
{
    const Json reply = co_await m_client.getAuthed(tenantUserPath(tenantId, userId));
    co_return PlatformTenantUserDetail::fromJson(reply);
}

QCoro::Task<> PlatformApi::updateTenantUser(QString tenantId, QString userId, TenantUserUpdate update)
{
    Json body = Json::object();
    body["display_name"] = toStd(update.displayName);
    putIfNonEmpty(body, "phone", update.phone);
    putIfNonEmpty(body, "email", update.email);
    co_await m_client.putAuthed(tenantUserPath(tenantId, userId), std::move(body));
}

QCoro::Task<QString> PlatformApi::createTenantUser(QString tenantId, NewTenantUser user, QString idempotencyKey)
{
    Json body = Json::object();
    body["username"] = toStd(user.username);
    body["password"] = toStd(user.password);
    body["display_name"] = toStd(user.displayName);
    putIfNonEmpty(body, "phone", user.phone);
    putIfNonEmpty(body, "email", user.email);
    // Without roles the key is left out, where setTenantUserRoles sends an empty list.
    if (!user.roleIds.isEmpty())
        body["role_ids"] = textList(user.roleIds);
    const Json reply = co_await m_client.postAuthed(tenantPath(tenantId) + QStringLiteral("/users"), std::move(body),
                                                    std::move(idempotencyKey));
    co_return requireString(reply, "id");
}

// Sends the full list and not a change to it, so the caller must include the roles the user is to
// keep; an empty list goes out as [].
QCoro::Task<> PlatformApi::setTenantUserRoles(QString tenantId, QString userId, QStringList roleIds)
{
    Json body = Json::object();
    body["role_ids"] = textList(roleIds);
    co_await m_client.putAuthed(tenantUserPath(tenantId, userId) + QStringLiteral("/roles"), std::move(body));
}

QCoro::Task<> PlatformApi::setTenantUserStatus(QString tenantId, QString userId, bool active, QString idempotencyKey)
{
    Json body = Json::object();
    body["active"] = active;
    co_await m_client.postAuthed(tenantUserPath(tenantId, userId) + QStringLiteral("/status"), std::move(body),
                                 std::move(idempotencyKey));
}

// The request carries no password: the new one comes back in the reply, so the caller has to take
// it from the result.
QCoro::Task<QString> PlatformApi::resetTenantUserPassword(QString tenantId, QString userId, QString idempotencyKey)
{
    const Json reply = co_await m_client.postAuthed(tenantUserPath(tenantId, userId) + QStringLiteral("/reset-password"),
                                                    Json::object(), std::move(idempotencyKey));
    co_return requireString(reply, "new_password");
}

QCoro::Task<std::vector<PlatformRole>> PlatformApi::listTenantRoles(QString tenantId)
{
    const Json reply = co_await m_client.getAuthed(tenantPath(tenantId) + QStringLiteral("/roles"));
    co_return requireRecordList<PlatformRole>(reply, "roles");
}

// Tenant devices.

QCoro::Task<ListWithTotal<PlatformDevice>> PlatformApi::listTenantDevices(QString tenantId, QString search)
{
    const QString path = _query(tenantPath(tenantId) + QStringLiteral("/devices"), searchOf(search));
    const Json reply = co_await m_client.getAuthed(path);
    co_return listWithTotal<PlatformDevice>(reply, "devices");
}

QCoro::Task<> PlatformApi::revokeTenantDevice(QString tenantId, QString deviceId, QString reason,
                                              QString idempotencyKey)
{
    Json body = Json::object();
    putIfNonEmpty(body, "reason", reason);
    co_await m_client.postAuthed(
        tenantPath(tenantId) + QStringLiteral("/devices/") + encodePathSegment(deviceId) + QStringLiteral("/revoke"),
        std::move(body), std::move(idempotencyKey));
}

// The code and its expiry both come from the reply; PairingCodeDialog awaits this through runWrite
// and counts down to that expiry.
QCoro::Task<PairingCodeResult> PlatformApi::generateTenantPairingCode(QString tenantId, QString idempotencyKey)
{
    const Json reply = co_await m_client.postAuthed(tenantPath(tenantId) + QStringLiteral("/devices/pairing-codes"),
                                                    Json::object(), std::move(idempotencyKey));
    co_return PairingCodeResult::fromJson(reply);
}

// Subscriptions and payments.

QCoro::Task<std::optional<TenantSubscription>> PlatformApi::getTenantSubscription(QString tenantId)
{
    // Both are declared outside the try so that the parsing below runs outside it too; an error
    // from fromJson is then never taken for a missing subscription.
    Json reply;
    bool noneAssigned = false;
    try {
        reply = co_await m_client.getAuthed(tenantPath(tenantId) + QStringLiteral("/subscription"));
    } catch (const ApiError& error) {
        // Only 404 means that the tenant has no subscription. The bare throw passes other API
        // errors on unchanged, and exceptions of unrelated types do not enter the handler.
        if (error.statusCode() != 404)
            throw;
        noneAssigned = true;
    }
    if (noneAssigned)
        co_return std::nullopt;
    co_return TenantSubscription::fromJson(reply);
}

// The start is a calendar day, sent through _dateOnly without conversion to UTC; when there is
// none, the key is left out.
QCoro::Task<> PlatformApi::setTenantSubscriptionPlan(QString tenantId, QString planId, std::optional<QDate> periodStart)
{
    Json body = Json::object();
    body["plan_id"] = toStd(planId);
    if (periodStart)
        body["period_start"] = toStd(_dateOnly(*periodStart));
    co_await m_client.putAuthed(tenantPath(tenantId) + QStringLiteral("/subscription/plan"), std::move(body));
}

QCoro::Task<ListWithTotal<SubscriptionPayment>> PlatformApi::listBillingHistory(QString tenantId, int offset)
{
    const QString path = _query(tenantPath(tenantId) + QStringLiteral("/subscription/payments"), pageOf(offset));
    const Json reply = co_await m_client.getAuthed(path);
    co_return listWithTotal<SubscriptionPayment>(reply, "payments");
}

// The key travels in the body as idempotency_key, while the other posts in this class hand it to
// postAuthed as an argument. A retry of the same payment must reuse the same key to be recognised
// as a repeat.
QCoro::Task<RecordSubscriptionPaymentResult> PlatformApi::recordSubscriptionPayment(QString tenantId,
                                                                                    SubscriptionPaymentDraft payment,
                                                                                    QString idempotencyKey)
{
    Json body = Json::object();
    // Sent as text, so the decimal digits do not pass through a binary floating-point number.
    body["amount"] = toStd(payment.amount.toPlainString());
    body["method"] = toStd(payment.method);
    putIfNonEmpty(body, "reference", payment.reference);
    putIfNonEmpty(body, "notes", payment.notes);
    body["idempotency_key"] = toStd(idempotencyKey);
    const Json reply =
        co_await m_client.postAuthed(tenantPath(tenantId) + QStringLiteral("/subscription/payments"), std::move(body));
    co_return RecordSubscriptionPaymentResult::fromJson(reply);
}

// Plans.

QCoro::Task<std::vector<SubscriptionPlan>> PlatformApi::listPlans()
{
    const Json reply = co_await m_client.getAuthed(plansPath);
    co_return requireRecordList<SubscriptionPlan>(reply, "plans");
}

QCoro::Task<QString> PlatformApi::createPlan(NewPlan plan, QString idempotencyKey)
{
    Json body = Json::object();
    body["code"] = toStd(plan.code);
    body["name"] = toStd(plan.name);
    body["price"] = toStd(plan.price.toPlainString());
    body["grace_period_days"] = plan.gracePeriodDays;
    const Json reply = co_await m_client.postAuthed(plansPath, std::move(body), std::move(idempotencyKey));
    co_return requireString(reply, "id");
}

// The code is not sent: an edit covers name, price, grace period and active, and all four go out
// each time, so the caller must fill in unchanged values too.
QCoro::Task<> PlatformApi::updatePlan(QString planId, PlanUpdate update)
{
    Json body = Json::object();
    body["name"] = toStd(update.name);
    body["price"] = toStd(update.price.toPlainString());
    body["grace_period_days"] = update.gracePeriodDays;
    body["active"] = update.active;
    co_await m_client.putAuthed(plansPath + QLatin1Char('/') + encodePathSegment(planId), std::move(body));
}

// Platform settings.

QCoro::Task<PlatformSettings> PlatformApi::getPlatformSettings()
{
    const Json reply = co_await m_client.getAuthed(settingsPath);
    co_return PlatformSettings::fromJson(reply);
}

// All four values are sent each time, empty ones as "", so a caller changing one must pass the
// current values of the rest.
QCoro::Task<> PlatformApi::updatePlatformSettings(QString appName, QString appTagline, QString logoUrl,
                                                  QString primaryColor)
{
    Json body = Json::object();
    body["app_name"] = toStd(appName);
    body["app_tagline"] = toStd(appTagline);
    body["logo_url"] = toStd(logoUrl);
    body["primary_color"] = toStd(primaryColor);
    co_await m_client.putAuthed(settingsPath, std::move(body));
}

// Cloud usage.

QCoro::Task<std::vector<CloudUsageMetric>> PlatformApi::getCloudUsage()
{
    const Json reply = co_await m_client.getAuthed(cloudUsagePath);
    co_return requireRecordList<CloudUsageMetric>(reply, "metrics");
}

QCoro::Task<std::vector<CloudUsageAlert>> PlatformApi::getCloudUsageAlerts()
{
    const Json reply = co_await m_client.getAuthed(cloudUsagePath + QStringLiteral("/alerts"));
    co_return requireRecordList<CloudUsageAlert>(reply, "alerts");
}

// The result is the number under metrics_polled, not the metrics themselves; getCloudUsage() has
// to be called to read them.
QCoro::Task<std::int64_t> PlatformApi::refreshCloudUsage(QString idempotencyKey)
{
    const Json reply = co_await m_client.postAuthed(cloudUsagePath + QStringLiteral("/refresh"), Json::object(),
                                                    std::move(idempotencyKey));
    co_return requireInt(reply, "metrics_polled");
}

// Logs.

QCoro::Task<ListWithTotal<PlatformAuditLogEntry>> PlatformApi::listAuditLogs(AuditLogQuery query)
{
    // Paging comes first and then each filter that is set, so a query without filters holds just
    // limit and offset.
    Parameters parameters = pageOf(query.offset);
    addIfNonEmpty(parameters, "action_code", query.actionCode);
    addIfNonEmpty(parameters, "entity_type", query.entityType);
    addIfNonEmpty(parameters, "tenant_id", query.tenantId);
    addDates(parameters, query.from, query.to);
    addIfNonEmpty(parameters, "q", query.search);
    const Json reply = co_await m_client.getAuthed(_query(platformPath + QStringLiteral("/audit-logs"), parameters));
    co_return listWithTotal<PlatformAuditLogEntry>(reply, "entries");
}

QCoro::Task<ListWithTotal<PlatformErrorLogEntry>> PlatformApi::listErrorLogs(ErrorLogQuery query)
{
    Parameters parameters = pageOf(query.offset);
    // The status code is a number and has no empty form, so its presence alone decides; the text
    // filters must also be non-empty.
    if (query.statusCode)
        parameters.emplace_back(QStringLiteral("status_code"), QString::number(*query.statusCode));
    addIfNonEmpty(parameters, "method", query.method);
    addDates(parameters, query.from, query.to);
    addIfNonEmpty(parameters, "q", query.search);
    const Json reply = co_await m_client.getAuthed(_query(platformPath + QStringLiteral("/error-logs"), parameters));
    co_return listWithTotal<PlatformErrorLogEntry>(reply, "entries");
}

}  // namespace trovel
