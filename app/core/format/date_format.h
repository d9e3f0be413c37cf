#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace trovel {

// Dates as "05 Mar 2025" and date-times as "05 Mar 2025, 3:07 PM" in local time, with English
// month names and AM/PM whatever the system locale. An invalid value gives an empty text.
QString formatDate(const QDate& date);
// A date spelt out: "Monday, 14 December 2026", in English whatever the system locale.
QString formatLongDate(const QDate& date);
QString formatDateTime(const QDateTime& dateTime);
// "05 Mar 2025, 3:07:09 PM", local time.
QString formatDateTimeWithSeconds(const QDateTime& dateTime);

}  // namespace trovel
