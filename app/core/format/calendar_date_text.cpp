/*
 * Pads each number field by itself, so no locale or date-time conversion takes part.
 */
#include "core/format/calendar_date_text.h"

namespace trovel {

QString calendarDateText(const QDate& date)
{
    const QChar zero(u'0');
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero);
}

}  // namespace trovel
