#pragma once

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

namespace trovel {

// A date chosen on a month calendar between first and last (both selectable), starting at
// initial (held inside the bounds); none when the person cancels.
QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate first, QDate last);

// Both ends belong to the range; start is never after end.
struct DateRange {
    QDate start;
    QDate end;

    bool operator==(const DateRange&) const = default;
};

// A range chosen on two month calendars, its start and its end, each between first and last
// (both selectable), starting at initial (held inside the bounds); the end is never before the
// start. None when the person cancels.
QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget* parent, DateRange initial, QDate first, QDate last);

}  // namespace trovel
