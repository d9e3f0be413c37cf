#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace trovel {

// The platform's share sheet for files.
class SharePlatform {
public:
    virtual ~SharePlatform() = default;
    // Offers the file under its name; finishes when the sheet is closed, whatever the user chose,
    // with the full path the file was saved to, or an empty text when the sheet saved none (the
    // user closed it) or handed the file on where no path names it. A failure to hand the file
    // on arrives as an exception in the future.
    virtual QFuture<QString> shareFile(
        const QByteArray& content, const QString& fileName, const QString& mimeType) = 0;
};

}  // namespace trovel
