#pragma once

#include <QDate>
#include <QString>

namespace trovel {

// A calendar date as sent: year-month-day from the date's own fields, the year left-filled with
// "0" to four digits and month and day to two ("0999-03-05"), with no time-zone shift.
QString calendarDateText(const QDate& date);

}  // namespace trovel
