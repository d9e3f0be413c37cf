/*
 * Replaces characters one for one, so the length stays the same: "a/b:c" becomes "a-b-c".
 */
#include "core/format/file_name.h"

namespace trovel {

namespace {

bool forbiddenInFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Codes below 0x20 and 0x7F are the ASCII control characters.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c);
}

}  // namespace

QString cleanFileName(const QString& name)
{
    QString cleaned = name;
    for (QChar& c : cleaned) {
        if (forbiddenInFileName(c))
            c = u'-';
    }
    return cleaned;
}

}  // namespace trovel
