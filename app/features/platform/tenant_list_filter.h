#pragma once

#include "features/platform/platform_tenant_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace trovel {

// The tenant list's filter text as typed, trimmed and lower-cased.
QString tenantQuery(const QString& typed);

// What the filter looks in: the legal name, trade name and city, lower-cased, a line apart (a
// query, typed on one line, cannot match across two).
QString tenantHaystack(const TenantSummary& tenant);

// Whether one of the texts of haystack holds query; an empty query passes every tenant.
bool tenantMatches(const QString& haystack, const QString& query);

// The headline figures over every loaded tenant.
struct TenantFigures {
    std::int64_t tenants = 0;
    std::int64_t active = 0;     // status exactly ACTIVE
    std::int64_t suspended = 0;  // status exactly SUSPENDED
    std::int64_t users = 0;
};

TenantFigures tenantFigures(const std::vector<TenantSummary>& tenants);

// "Chennai · PRO · 1,25,000 users": the city, the plan code and the grouped user count, with
// "user" for exactly one.
QString tenantCardLine(const TenantSummary& tenant);

}  // namespace trovel
