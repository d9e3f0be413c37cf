#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace trovel::demo {

// One usage figure of one of the hosted service's providers, as the last poll measured it.
struct DemoUsageMetric {
    QString provider;  // gcp, cloudflare, aiven or another code
    QString metricKey;
    QString label;
    double usedValue = 0;
    std::optional<double> limitValue;
    QString unit;  // bytes, seconds or a plain count
    bool limitIsLive = false;
    QDateTime capturedAt{};
};

// A usage alert the server raised.
struct DemoUsageAlert {
    QString id;
    QString provider;
    QString metricKey;
    QString severity;  // "critical", "warning" or another level as raised
    QString message;
    double pctUsed = 0;
    QDateTime createdAt{};
};

// The percent of its limit a figure uses; none without a limit.
std::optional<double> usagePercent(const DemoUsageMetric& metric);

// The figures of the last poll before the server started: every provider, in bytes, seconds and
// plain counts, with and without a limit; one provider the console does not show.
std::vector<DemoUsageMetric> seededCloudUsage(const QDateTime& now);
// Alerts of each severity, the upper-case "CRITICAL" of an older raiser among them.
std::vector<DemoUsageAlert> seededUsageAlerts(const QDateTime& now);

}  // namespace trovel::demo
