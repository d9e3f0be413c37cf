/*
 * Supplies the starting usage figures and alerts, timed relative to the given moment, and the rule
 * that turns a figure into a percentage of its limit.
 */
#include "cloud_usage_data.h"

namespace trovel::demo {

namespace {

// A binary gigabyte, 1024 cubed, held as a double so that parts such as 1.5 can be multiplied out.
constexpr double usageGigabyte = 1024.0 * 1024.0 * 1024.0;

}  // namespace

std::optional<double> usagePercent(const DemoUsageMetric& metric)
{
    // A limit of zero or less counts as no limit, which also keeps the division below from
    // dividing by zero.
    if (!metric.limitValue || *metric.limitValue <= 0)
        return std::nullopt;
    // For example 162000 of 180000 seconds gives 90. The result is not capped and passes 100 once
    // the limit is exceeded.
    return metric.usedValue * 100.0 / *metric.limitValue;
}

std::vector<DemoUsageMetric> seededCloudUsage(const QDateTime& now)
{
    const QDateTime polled = now.addSecs(-25 * 60);
    return {
        {"gcp", "storage_bytes", "Cloud Storage", 1.5 * usageGigabyte, 5 * usageGigabyte, "bytes", false, polled},
        {"gcp", "run_seconds", "Cloud Run vCPU time", 162000, 180000, "seconds", false, polled},
        {"gcp", "requests", "Cloud Run requests", 1843210, 2000000, "requests", false, polled},
        {"cloudflare", "r2_bytes", "R2 storage", 734003200, 10 * usageGigabyte, "bytes", true, polled},
        {"cloudflare", "worker_requests", "Worker requests", 48213.5, std::nullopt, "requests", true, polled},
        {"aiven", "db_bytes", "Database size", 4.6 * usageGigabyte, 5 * usageGigabyte, "bytes", true, polled},
        {"aiven", "connections", "Open connections", 12, 20, "connections", true, polled},
        {"backblaze", "backup_bytes", "Backups", 2 * usageGigabyte, std::nullopt, "bytes", false, polled},
    };
}

std::vector<DemoUsageAlert> seededUsageAlerts(const QDateTime& now)
{
    // The percentages are fixed here and not computed from the metrics, so a changed figure above
    // needs its alert changed by hand. The newest alert stands first.
    return {
        {"alert-aiven-db", "aiven", "db_bytes", "critical", "Aiven Postgres is at 92% of its 5 GB storage.", 92,
         now.addSecs(-20 * 60)},
        {"alert-gcp-run", "gcp", "run_seconds", "warning", "Cloud Run vCPU time is at 90% of the free tier.", 90,
         now.addSecs(-3 * 3600)},
        {"alert-gcp-requests", "gcp", "requests", "CRITICAL", "Cloud Run requests passed 92% of the free tier.", 92.2,
         now.addSecs(-26 * 3600)},
    };
}

}  // namespace trovel::demo
