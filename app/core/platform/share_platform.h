#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace trovel {

// The platform's share sheet for files.
class SharePlatform {
public:
    virtual ~SharePlatform() = default;
    // Offers the file under its name; finishes when the sheet is closed, whatever the user chose.
    // A failure to hand the file on arrives as an exception in the future.
    virtual QFuture<void> shareFile(
        const QByteArray& content, const QString& fileName, const QString& mimeType) = 0;
};

}  // namespace trovel
