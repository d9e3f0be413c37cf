#pragma once

#include "core/platform/share_platform.h"

namespace trovel {

// The desktop's share sheet: a save dialog that offers the file's name in the downloads folder
// and writes the file where the user chose, answering that path.
class SaveDialogShare : public SharePlatform {
public:
    QFuture<QString> shareFile(
        const QByteArray& content, const QString& fileName, const QString& mimeType) override;
};

}  // namespace trovel
