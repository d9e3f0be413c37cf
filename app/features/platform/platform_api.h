#pragma once

#include "core/devices/pairing_code_result.h"
#include "features/platform/platform_billing_records.h"
#include "features/platform/platform_log_records.h"
#include "features/platform/platform_requests.h"
#include "features/platform/platform_service_records.h"
#include "features/platform/platform_tenant_records.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace trovel {

class PlatformApiClient;

// A page of a list and the number of rows the server holds in all.
template <class Record>
struct ListWithTotal {
    std::vector<Record> items;
    std::int64_t total = 0;
};

// The console's REST calls, made per use around the console client; it keeps nothing between
// calls. Request failures are the client's ApiError, unchanged; a malformed reply is a
// ReadError. Ids are percent-encoded into paths. Every POST that changes data carries the
// caller's idempotency key, which the caller keeps for a retry of an unchanged request.
class PlatformApi {
public:
    static constexpr int logPageSize = 20;
    static constexpr int searchLimit = 50;

    explicit PlatformApi(PlatformApiClient& client) : m_client(client) {}

    // Tenants.
    QCoro::Task<std::vector<TenantSummary>> listTenants();
    // The new tenant's id.
    QCoro::Task<QString> createTenant(NewTenant tenant, QString idempotencyKey);
    QCoro::Task<TenantDetail> getTenant(QString tenantId);
    QCoro::Task<> updateTenant(QString tenantId, TenantUpdate update);
    QCoro::Task<> setTenantStatus(QString tenantId, QString status, QString idempotencyKey);
    QCoro::Task<> setTenantFeature(QString tenantId, QString featureCode, bool enabled);
    QCoro::Task<> setTenantBranding(QString tenantId, TenantBranding branding);
    QCoro::Task<> setTenantPlan(QString tenantId, QString planCode, std::optional<QDateTime> expiresAt);

    // Tenant users and roles. The searches fetch the first 50 matches and are never paged.
    QCoro::Task<ListWithTotal<PlatformTenantUser>> listTenantUsers(QString tenantId, QString search);
    QCoro::Task<PlatformTenantUserDetail> getTenantUser(QString tenantId, QString userId);
    QCoro::Task<> updateTenantUser(QString tenantId, QString userId, TenantUserUpdate update);
    // The new user's id.
    QCoro::Task<QString> createTenantUser(QString tenantId, NewTenantUser user, QString idempotencyKey);
    QCoro::Task<> setTenantUserRoles(QString tenantId, QString userId, QStringList roleIds);
    QCoro::Task<> setTenantUserStatus(QString tenantId, QString userId, bool active, QString idempotencyKey);
    // The password the server generated.
    QCoro::Task<QString> resetTenantUserPassword(QString tenantId, QString userId, QString idempotencyKey);
    QCoro::Task<std::vector<PlatformRole>> listTenantRoles(QString tenantId);

    // Tenant devices.
    QCoro::Task<ListWithTotal<PlatformDevice>> listTenantDevices(QString tenantId, QString search);
    // An empty reason is left out.
    QCoro::Task<> revokeTenantDevice(QString tenantId, QString deviceId, QString reason, QString idempotencyKey);
    QCoro::Task<PairingCodeResult> generateTenantPairingCode(QString tenantId, QString idempotencyKey);

    // Subscriptions and payments. A 404 on the subscription means none is assigned.
    QCoro::Task<std::optional<TenantSubscription>> getTenantSubscription(QString tenantId);
    QCoro::Task<> setTenantSubscriptionPlan(QString tenantId, QString planId, std::optional<QDate> periodStart);
    QCoro::Task<ListWithTotal<SubscriptionPayment>> listBillingHistory(QString tenantId, int offset);
    // The key goes in the body, where the server looks for a repeated payment.
    QCoro::Task<RecordSubscriptionPaymentResult> recordSubscriptionPayment(QString tenantId,
                                                                           SubscriptionPaymentDraft payment,
                                                                           QString idempotencyKey);

    // Plans.
    QCoro::Task<std::vector<SubscriptionPlan>> listPlans();
    // The new plan's id.
    QCoro::Task<QString> createPlan(NewPlan plan, QString idempotencyKey);
    QCoro::Task<> updatePlan(QString planId, PlanUpdate update);

    // Platform settings; all four texts are sent, empty ones included.
    QCoro::Task<PlatformSettings> getPlatformSettings();
    QCoro::Task<> updatePlatformSettings(QString appName, QString appTagline, QString logoUrl, QString primaryColor);

    // Cloud usage.
    QCoro::Task<std::vector<CloudUsageMetric>> getCloudUsage();
    QCoro::Task<std::vector<CloudUsageAlert>> getCloudUsageAlerts();
    // The number of metrics the server polled.
    QCoro::Task<std::int64_t> refreshCloudUsage(QString idempotencyKey);

    // Logs, 20 entries from the query's offset.
    QCoro::Task<ListWithTotal<PlatformAuditLogEntry>> listAuditLogs(AuditLogQuery query);
    QCoro::Task<ListWithTotal<PlatformErrorLogEntry>> listErrorLogs(ErrorLogQuery query);

private:
    // The path with the pairs as its query, each key and value encoded as a query component,
    // in the given order; no pairs give the path unchanged.
    static QString _query(const QString& path, const std::vector<std::pair<QString, QString>>& parameters);
    // The date's own fields as yyyy-MM-dd, without any time-zone conversion.
    static QString _dateOnly(const QDate& date);

    PlatformApiClient& m_client;
};

}  // namespace trovel
