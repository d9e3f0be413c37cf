/*
 * Converts a location from and to JSON under the same two keys, so fromJson can read back what
 * toJson wrote.
 */
#include "shared/locations/location_info.h"

#include "core/json/json_read.h"

namespace trovel {

LocationInfo LocationInfo::fromJson(const Json& object)
{
    return {requireString(object, "id"), requireString(object, "name")};
}

Json LocationInfo::toJson() const
{
    Json object = Json::object();
    object["id"] = toStd(id);
    object["name"] = toStd(name);
    return object;
}

}  // namespace trovel
