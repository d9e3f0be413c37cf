/*
 * Turns the server's JSON into staff and role records, with required fields read apart from those
 * that may be missing.
 */
#include "features/staff/staff_records.h"

#include "core/json/json_read.h"

namespace trovel {

StaffSummary StaffSummary::fromJson(const Json& object)
{
    StaffSummary summary;
    summary.id = requireString(object, "id");
    summary.username = requireString(object, "username");
    summary.displayName = requireString(object, "display_name");
    summary.phone = optionalString(object, "phone");
    summary.email = optionalString(object, "email");
    summary.status = requireString(object, "status");
    summary.lastLogin = optionalDateTime(object, "last_login_at");
    return summary;
}

StaffDetail StaffDetail::fromJson(const Json& object)
{
    StaffDetail detail;
    // Fills the inherited part through the summary's own reader, so both records read the shared
    // fields alike.
    static_cast<StaffSummary&>(detail) = StaffSummary::fromJson(object);
    if (object.contains("role_ids"))
        detail.roleIdsSent = object.at("role_ids");
    return detail;
}

QStringList StaffDetail::roleIds() const
{
    // The reader looks a value up by key, so the stored one is wrapped in an object again.
    return optionalStringList(Json{{"role_ids", roleIdsSent}}, "role_ids");
}

Role Role::fromJson(const Json& object)
{
    Role role;
    role.id = requireString(object, "id");
    role.name = requireString(object, "name");
    // This call and the next are made for their type checks alone.
    checkStringOrNull(object, "description");
    optionalBool(object, "is_system_role");
    return role;
}

}  // namespace trovel
