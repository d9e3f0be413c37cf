// The console's replies: tenants with their users, roles and devices; billing; service settings
// and usage; the audit and error logs.
#include "fuzz_input.h"

#include "features/platform/platform_billing_records.h"
#include "features/platform/platform_log_records.h"
#include "features/platform/platform_service_records.h"
#include "features/platform/platform_tenant_records.h"

using namespace trovel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readEveryRecord<TenantSummary, TenantDetail, PlatformTenantUser, PlatformTenantUserDetail, PlatformRole,
                          PlatformDevice>(data, size);
    fuzz::readEveryRecord<TenantSubscription, SubscriptionPayment, RecordSubscriptionPaymentResult,
                          SubscriptionPlan>(data, size);
    fuzz::readEveryRecord<PlatformSettings, CloudUsageMetric, CloudUsageAlert>(data, size);
    fuzz::readEveryRecord<PlatformAuditLogEntry, PlatformErrorLogEntry>(data, size);
    return 0;
}
