/*
 * Turns the server's JSON objects into the audit and error records the log screens display. Both
 * readers fill their struct by position, so the order of the calls must follow the order of the
 * fields in the header. Many neighbouring fields share a type, so two swapped lines would still
 * compile and put values under the wrong names.
 */
#include "features/platform/platform_log_records.h"

#include "core/json/json_read.h"

namespace trovel {

PlatformAuditLogEntry PlatformAuditLogEntry::fromJson(const Json& object)
{
    // These three ids have no field in the record. They are checked before anything is read, and
    // their values are not kept.
    checkStringOrNull(object, "tenant_id");
    checkStringOrNull(object, "actor_user_id");
    checkStringOrNull(object, "actor_platform_admin_id");
    return {requireString(object, "id"),
            requireString(object, "action_code"),
            requireString(object, "entity_type"),
            requireDateTime(object, "created_at"),
            optionalString(object, "tenant_name"),
            optionalString(object, "actor_name"),
            optionalString(object, "actor_device_id"),
            optionalString(object, "actor_platform_admin_name"),
            optionalString(object, "entity_id"),
            optionalObject(object, "before_json"),
            optionalObject(object, "after_json"),
            optionalString(object, "reason"),
            optionalString(object, "request_id"),
            optionalString(object, "ip_address"),
            optionalString(object, "user_agent")};
}

// Unlike the audit record, this one keeps the tenant and actor ids, since it has no names to show
// for them. The status is read as a 64-bit integer, matching the field.
PlatformErrorLogEntry PlatformErrorLogEntry::fromJson(const Json& object)
{
    return {requireString(object, "id"),
            requireInt(object, "status_code"),
            requireString(object, "message"),
            requireDateTime(object, "created_at"),
            optionalString(object, "request_id"),
            optionalString(object, "code"),
            optionalString(object, "method"),
            optionalString(object, "path"),
            optionalString(object, "query_params"),
            optionalObject(object, "request_body"),
            optionalString(object, "ip_address"),
            optionalString(object, "user_agent"),
            optionalString(object, "tenant_id"),
            optionalString(object, "actor_user_id"),
            optionalString(object, "actor_platform_admin_id"),
            optionalString(object, "stack_trace")};
}

}  // namespace trovel
