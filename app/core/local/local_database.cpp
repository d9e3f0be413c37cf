#include "core/local/local_database.h"

#include <QDateTime>

namespace trovel {

QString outboxTimestamp(const QDateTime& localTime)
{
    // QDateTime holds milliseconds only, so the microsecond digits (written when not zero) never
    // arise and the text always ends with the three millisecond digits.
    return localTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

}  // namespace trovel
