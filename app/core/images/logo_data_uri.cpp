/*
 * Reading runs in two stages, text to bytes and bytes to picture, and a failure in either gives
 * none instead of an error.
 */
#include "core/images/logo_data_uri.h"

namespace trovel {

std::optional<QByteArray> logoBytes(const std::optional<QString>& dataUri)
{
    if (!dataUri || dataUri->isEmpty())
        return std::nullopt;
    const qsizetype comma = dataUri->indexOf(u',');
    // "data:image/png;base64,iVBO" leaves "iVBO".
    const QString payload = comma < 0 ? *dataUri : dataUri->mid(comma + 1);
    // Latin-1 turns anything beyond it into "?", which no Base64 alphabet holds.
    QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    // The bytes are a member of a local, which a plain return would copy.
    return std::move(decoded.decoded);
}

std::optional<QImage> logoImage(const std::optional<QString>& dataUri)
{
    const std::optional<QByteArray> bytes = logoBytes(dataUri);
    if (!bytes)
        return std::nullopt;
    QImage image;
    // No format is passed, so Qt detects it from the bytes; the type stated in the URI is not
    // consulted.
    if (!image.loadFromData(*bytes))
        return std::nullopt;
    return image;
}

}  // namespace trovel
