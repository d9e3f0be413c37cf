/*
 * Letters beyond ASCII are written as themselves, not as escapes.
 */
#include "core/json/pretty_json.h"

namespace trovel {

QString prettyJson(const Json& value)
{
    return fromStd(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

}  // namespace trovel
