#pragma once

#include <QString>

#include <optional>

namespace trovel {

// The text without its surrounding blanks, or none when nothing is left: an optional field left
// empty is left out of a request body rather than sent as "".
std::optional<QString> trimmedOrNone(const QString& text);

}  // namespace trovel
