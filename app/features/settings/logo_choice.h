#pragma once

#include "core/platform/image_picker.h"

#include <QString>

#include <variant>

namespace trovel {

// A picked logo file as the store profile carries it, or the message that refuses it.
struct LogoRefusal {
    QString message;
};
using LogoPick = std::variant<QString, LogoRefusal>;

// The size comes first (at most 1,100,000 bytes), then the extension after the last "." (the
// whole name without one), in any case: png, jpg, jpeg or webp. The content is not inspected.
// A file taken becomes "data:<type>;base64,<bytes>".
LogoPick logoDataUriFor(const PickedFile& file);

}  // namespace trovel
