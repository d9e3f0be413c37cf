#include "core/json/json.h"

namespace trovel {

QByteArray toJsonBytes(const Json& value)
{
    // A text that is not valid UTF-8 is written with replacement characters instead of throwing.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace trovel
