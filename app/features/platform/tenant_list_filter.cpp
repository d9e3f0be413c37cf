/*
 * Search, totals and card text for a list of tenants. tenantQuery() and tenantHaystack() both
 * lowercase their text, so tenantMatches() can use a plain substring test, and a haystack can be
 * made once and reused for each query.
 */
#include "features/platform/tenant_list_filter.h"

#include "core/format/number_format.h"

namespace trovel {

QString tenantQuery(const QString& typed)
{
    return typed.trimmed().toLower();
}

QString tenantHaystack(const TenantSummary& tenant)
{
    // The line breaks keep a query from matching across two fields: city "Pune" after trade name
    // "Asha" is not found by "ashapune".
    return (tenant.legalName + QLatin1Char('\n') + tenant.tradeName.value_or(QString()) + QLatin1Char('\n') +
            tenant.city)
        .toLower();
}

bool tenantMatches(const QString& haystack, const QString& query)
{
    return query.isEmpty() || haystack.contains(query);
}

TenantFigures tenantFigures(const std::vector<TenantSummary>& tenants)
{
    TenantFigures figures;
    figures.tenants = std::int64_t(tenants.size());
    for (const TenantSummary& tenant : tenants) {
        // A tenant with another status counts in tenants and users only, so active plus suspended
        // can be less than tenants.
        if (tenant.status == QLatin1String("ACTIVE"))
            ++figures.active;
        else if (tenant.status == QLatin1String("SUSPENDED"))
            ++figures.suspended;
        figures.users += tenant.userCount;
    }
    return figures;
}

QString tenantCardLine(const TenantSummary& tenant)
{
    const QString separator = QStringLiteral(" · ");
    // Only a count of exactly 1 takes the singular, so 0 gives "0 users".
    return tenant.city + separator + tenant.planCode + separator + intGrouped(tenant.userCount) +
           (tenant.userCount == 1 ? QStringLiteral(" user") : QStringLiteral(" users"));
}

}  // namespace trovel
