#include "core/format/countdown_text.h"

namespace trovel {

QString expiresInText(qint64 remainingMs)
{
    // Part seconds are dropped: 247999 ms counts as 247 s, shown as 4:07.
    const qint64 seconds = remainingMs / 1000;
    return QStringLiteral("Expires in %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace trovel
