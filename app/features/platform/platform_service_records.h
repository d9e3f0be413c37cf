#pragma once

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace trovel {

// The platform's default branding, handed out wherever a tenant has set no whitelabel of its own.
struct PlatformSettings {
    QString appName;
    QString appTagline;
    std::optional<QString> logoUrl;
    std::optional<QString> primaryColor;  // "#RRGGBB" by convention

    static PlatformSettings fromJson(const Json& object);
};

// One usage figure of one provider of the hosted service.
struct CloudUsageMetric {
    QString provider;  // gcp, cloudflare, aiven or another code
    QString label;
    double usedValue = 0;
    std::optional<double> limitValue;
    QString unit;
    std::optional<double> pctUsed;
    QDateTime capturedAt;

    static CloudUsageMetric fromJson(const Json& object);
};

struct CloudUsageAlert {
    QString id;
    QString severity;  // "critical" or another level
    QString message;

    static CloudUsageAlert fromJson(const Json& object);
};

}  // namespace trovel
