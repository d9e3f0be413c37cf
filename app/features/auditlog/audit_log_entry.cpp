/*
 * Turns one JSON object into an AuditLogEntry, with the require helpers for the keys an entry must
 * have and the optional ones for the rest.
 */
#include "features/auditlog/audit_log_entry.h"

#include "core/json/json_read.h"

namespace trovel {

AuditLogEntry AuditLogEntry::fromJson(const Json& object)
{
    AuditLogEntry entry;
    entry.id = requireString(object, "id");
    entry.actorName = optionalString(object, "actor_name");
    entry.actionCode = requireString(object, "action_code");
    entry.entityType = requireString(object, "entity_type");
    entry.entityId = optionalString(object, "entity_id");
    entry.reason = optionalString(object, "reason");
    entry.after = optionalObject(object, "after");
    // Called for its check alone, so the result is dropped.
    optionalObject(object, "before");
    entry.createdAt = requireDateTime(object, "created_at");
    return entry;
}

}  // namespace trovel
