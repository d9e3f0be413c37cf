/*
 * Turns JSON objects from the platform's service into plain records, with separate readers for
 * required and optional keys.
 */
#include "features/platform/platform_service_records.h"

#include "core/json/json_read.h"

namespace trovel {

PlatformSettings PlatformSettings::fromJson(const Json& object)
{
    // The braces fill the members by position, so this order must match the struct's. The first
    // two are both strings, and swapping them would still compile.
    return {requireString(object, "app_name"), requireString(object, "app_tagline"),
            optionalString(object, "logo_url"), optionalString(object, "primary_color")};
}

CloudUsageMetric CloudUsageMetric::fromJson(const Json& object)
{
    // The values of these two keys are dropped; the calls only hold the object to having them.
    requireString(object, "metric_key");
    requireBool(object, "limit_is_live");
    return {requireString(object, "provider"),      requireString(object, "label"),
            requireDouble(object, "used_value"),    optionalDouble(object, "limit_value"),
            requireString(object, "unit"),          optionalDouble(object, "pct_used"),
            requireDateTime(object, "captured_at")};
}

CloudUsageAlert CloudUsageAlert::fromJson(const Json& object)
{
    requireString(object, "provider");
    requireString(object, "metric_key");
    requireDouble(object, "pct_used");
    requireDateTime(object, "created_at");
    return {requireString(object, "id"), requireString(object, "severity"), requireString(object, "message")};
}

}  // namespace trovel
