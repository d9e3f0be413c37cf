/*
 * Turns the server's JSON objects for subscriptions, payments and plans into typed records. Each
 * fromJson reads fields through the shared JSON helpers and fills its struct by position, so the
 * order of the reads must follow the order of the members. Some fields are read only to check them
 * and are then dropped.
 */
#include "features/platform/platform_billing_records.h"

#include "core/json/json_read.h"

namespace trovel {

TenantSubscription TenantSubscription::fromJson(const Json& object)
{
    // Neither result is kept: the record has no tenant id and holds only the effective grace
    // period, not the override.
    requireString(object, "tenant_id");
    optionalInt(object, "grace_period_days_override");
    // Several neighbouring members are strings, so swapping two reads, such as plan_code and
    // plan_name, would still compile.
    return {requireString(object, "id"),
            requireString(object, "plan_id"),
            requireString(object, "plan_code"),
            requireString(object, "plan_name"),
            requireDecimal(object, "plan_price"),
            requireString(object, "status"),
            requireDateTimeAsStated(object, "current_period_start"),
            requireDateTimeAsStated(object, "current_period_end"),
            requireInt(object, "effective_grace_period_days"),
            optionalDateTime(object, "past_due_since")};
}

SubscriptionPayment SubscriptionPayment::fromJson(const Json& object)
{
    checkStringOrNull(object, "reference");
    checkStringOrNull(object, "notes");
    return {requireString(object, "id"),
            requireDecimal(object, "amount"),
            requireDateTimeAsStated(object, "period_start"),
            requireDateTimeAsStated(object, "period_end"),
            requireString(object, "method"),
            requireDateTime(object, "paid_at")};
}

RecordSubscriptionPaymentResult RecordSubscriptionPaymentResult::fromJson(const Json& object)
{
    requireString(object, "payment_id");
    // A reply without the flag counts as a newly recorded payment.
    return {optionalBool(object, "duplicate").value_or(false)};
}

SubscriptionPlan SubscriptionPlan::fromJson(const Json& object)
{
    return {requireString(object, "id"),
            requireString(object, "code"),
            requireString(object, "name"),
            requireDecimal(object, "price"),
            requireString(object, "currency_code"),
            requireString(object, "billing_period"),
            requireInt(object, "grace_period_days"),
            requireBool(object, "active")};
}

}  // namespace trovel
