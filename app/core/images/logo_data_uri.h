#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace trovel {

// The image file bytes of a logo data URI ("data:image/png;base64,..."): the text after the
// first "," (the whole text when it has none), read as strict Base64. None when there is no
// logo, the Base64 is broken or it decodes to nothing; every reader then shows no logo.
std::optional<QByteArray> logoBytes(const std::optional<QString>& dataUri);

// The picture itself; none also when the bytes are no image Qt can read.
std::optional<QImage> logoImage(const std::optional<QString>& dataUri);

}  // namespace trovel
