/*
 * Reads one location from a JSON object, key by key, so the default of active does not stand in
 * for a missing value.
 */
#include "features/products/location_detail.h"

#include "core/json/json_read.h"

namespace trovel {

LocationDetail LocationDetail::fromJson(const Json& object)
{
    LocationDetail location;
    location.id = requireString(object, "id");
    location.code = requireString(object, "code");
    location.name = requireString(object, "name");
    location.type = requireString(object, "type");
    location.active = requireBool(object, "active");
    return location;
}

}  // namespace trovel
