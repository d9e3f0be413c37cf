/*
 * Formats dates and times with one fixed English locale. The date-time forms convert to local time
 * first, so the day shown can differ from the day in the value's own zone.
 */
#include "core/format/date_format.h"

#include <QLocale>

namespace trovel {

namespace {
const QLocale& english()
{
    // Built on first use and shared by the formatters after that.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
}  // namespace

QString formatDate(const QDate& date)
{
    return date.isValid() ? english().toString(date, QStringLiteral("dd MMM yyyy")) : QString();
}

QString formatLongDate(const QDate& date)
{
    return date.isValid() ? english().toString(date, QStringLiteral("dddd, dd MMMM yyyy")) : QString();
}

QString formatDateTime(const QDateTime& dateTime)
{
    // AP makes h a 12-hour value, so 15:07 reads "3:07 PM".
    return dateTime.isValid() ? english().toString(dateTime.toLocalTime(), QStringLiteral("dd MMM yyyy, h:mm AP"))
                              : QString();
}

QString formatDateTimeWithSeconds(const QDateTime& dateTime)
{
    return dateTime.isValid() ? english().toString(dateTime.toLocalTime(), QStringLiteral("dd MMM yyyy, h:mm:ss AP"))
                              : QString();
}

}  // namespace trovel
