/*
 * Builds a category or brand record from its JSON object, where the local name alone may be
 * missing without failing the read.
 */
#include "shared/catalogue/master_data_detail.h"

#include "core/json/json_read.h"

namespace trovel {

MasterDataDetail MasterDataDetail::fromJson(const Json& object)
{
    MasterDataDetail read;
    read.id = requireString(object, "id");
    read.name = requireString(object, "name");
    read.localName = optionalNonEmptyString(object, "local_name");
    read.active = requireBool(object, "active");
    return read;
}

}  // namespace trovel
