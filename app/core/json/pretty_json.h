#pragma once

#include "core/json/json.h"

#include <QString>

namespace trovel {

// The value as JSON text indented by two spaces, keys in the order received; text that cannot be
// encoded is replaced rather than failing.
QString prettyJson(const Json& value);

}  // namespace trovel
