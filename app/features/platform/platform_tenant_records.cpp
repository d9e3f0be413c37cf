/*
 * Turns the platform API's JSON objects into the console's tenant, user, role and device records.
 * Each fromJson() makes one record, and fields shared by a short and a detailed record are read by
 * one helper that both call. Required and optional fields go through different read functions, so
 * the choice of function states what a reply must contain.
 */
#include "features/platform/platform_tenant_records.h"

#include "core/json/json_read.h"

namespace trovel {

namespace {

// Takes the base type so that TenantDetail can pass itself. A field added here is read for the
// list row and the detail alike, so both replies must carry it if it is required.
void readSummary(TenantSummary& tenant, const Json& object)
{
    tenant.id = requireString(object, "id");
    tenant.legalName = requireString(object, "legal_name");
    tenant.tradeName = optionalString(object, "trade_name");
    tenant.city = requireString(object, "city");
    tenant.status = requireString(object, "status");
    tenant.planCode = requireString(object, "plan_code");
    tenant.planExpiresAt = optionalDateTime(object, "plan_expires_at");
    tenant.userCount = requireInt(object, "user_count");
    tenant.createdAt = requireDateTime(object, "created_at");
}

// Fills the part that the plain user and the user with roles have in common.
void readUser(PlatformTenantUser& user, const Json& object)
{
    user.id = requireString(object, "id");
    user.username = requireString(object, "username");
    user.displayName = requireString(object, "display_name");
    user.phone = optionalString(object, "phone");
    user.email = optionalString(object, "email");
    user.status = requireString(object, "status");
    user.lastLoginAt = optionalDateTime(object, "last_login_at");
}

// Absent or null gives no features; every value must be true or false.
QMap<QString, bool> readFeatures(const Json& object)
{
    QMap<QString, bool> features;
    const std::optional<Json> map = optionalObject(object, "features");
    if (!map)
        return features;
    // Each flag is looked up under its original key and stored under the converted one. The map
    // sorts by code, so the order of the reply is lost: {"b": true, "a": false} is walked as a,
    // then b.
    for (auto it = map->begin(); it != map->end(); ++it)
        features.insert(fromStd(it.key()), requireBool(*map, it.key()));
    return features;
}

}  // namespace

TenantSummary TenantSummary::fromJson(const Json& object)
{
    TenantSummary tenant;
    readSummary(tenant, object);
    return tenant;
}

TenantDetail TenantDetail::fromJson(const Json& object)
{
    TenantDetail tenant;
    // The shared fields are read first, so a problem in one of them is met before the detail
    // fields are looked at.
    readSummary(tenant, object);
    tenant.gstin = optionalString(object, "gstin");
    tenant.fssaiLicenseNo = optionalString(object, "fssai_license_no");
    tenant.addressLine1 = requireString(object, "address_line1");
    tenant.addressLine2 = optionalString(object, "address_line2");
    tenant.district = optionalString(object, "district");
    tenant.stateCode = requireString(object, "state_code");
    tenant.postalCode = optionalString(object, "postal_code");
    tenant.phone = optionalString(object, "phone");
    tenant.email = optionalString(object, "email");
    tenant.appDisplayName = optionalString(object, "app_display_name");
    tenant.logoUrl = optionalString(object, "logo_url");
    tenant.primaryColor = optionalString(object, "primary_color");
    tenant.features = readFeatures(object);
    return tenant;
}

PlatformTenantUser PlatformTenantUser::fromJson(const Json& object)
{
    PlatformTenantUser user;
    readUser(user, object);
    return user;
}

PlatformTenantUserDetail PlatformTenantUserDetail::fromJson(const Json& object)
{
    PlatformTenantUserDetail user;
    readUser(user, object);
    user.roleIds = optionalStringList(object, "role_ids");
    return user;
}

PlatformRole PlatformRole::fromJson(const Json& object)
{
    // These two fields are read only to check their form; neither value is kept in the record.
    checkStringOrNull(object, "description");
    optionalBool(object, "is_system_role");
    // The values fill the members by position, id then name. Both are strings, so swapping the
    // members in the struct would mix them up without a compile error.
    return {requireString(object, "id"), requireString(object, "name")};
}

PlatformDevice PlatformDevice::fromJson(const Json& object)
{
    // Read for the check alone: the reply must carry these three fields although the record has no
    // place for them.
    requireString(object, "device_uuid");
    requireString(object, "security_state");
    requireDateTime(object, "registered_at");
    // Filled by position as well, so this order must follow the struct's. A device without a last
    // seen time leaves that member empty.
    return {requireString(object, "id"), requireString(object, "display_name"), requireString(object, "platform"),
            requireString(object, "status"), optionalDateTime(object, "last_seen_at")};
}

}  // namespace trovel
