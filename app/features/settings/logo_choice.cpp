/*
 * Turns a picked image file into a data URI, or into a message that refuses it, judging by byte
 * size and file name alone.
 */
#include "features/settings/logo_choice.h"

namespace trovel {

namespace {

constexpr qsizetype largestLogoBytes = 1'100'000;

QString logoMimeType(const QString& fileName)
{
    // Without a dot lastIndexOf gives -1, so mid starts at 0; "shop.v2.PNG" gives "png".
    const QString extension = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (extension == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (extension == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    return {};
}

}  // namespace

LogoPick logoDataUriFor(const PickedFile& file)
{
    if (file.bytes.size() > largestLogoBytes)
        return LogoRefusal{QStringLiteral("Logo image is too large — please use one under ~800KB")};
    const QString mimeType = logoMimeType(file.name);
    if (mimeType.isEmpty())
        return LogoRefusal{QStringLiteral("Please choose a PNG, JPEG, or WEBP image")};
    // Base64 makes four characters of three bytes: 1,100,000 bytes become 1,466,668 characters
    // after the prefix.
    return QStringLiteral("data:") + mimeType + QStringLiteral(";base64,") + QString::fromLatin1(file.bytes.toBase64());
}

}  // namespace trovel
