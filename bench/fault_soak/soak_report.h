#pragma once

#include "sale_books.h"
#include "soak_day.h"

#include <QStringList>

namespace trovel::test {
class FaultProxy;
}

namespace trovel::soak {

class CounterTill;

// What a day of the soak came to, for its report.
struct DayOutcome {
    int operations = 0;
    quint32 seed = 0;
    int restarts = 0;
    double wallSeconds = 0;
    int uncaughtErrors = 0;
    BooksCheck others;
    SaleBooks sales;
    QStringList leftInOutbox;
};

// The roads the day never went down: a day that met no fault of a kind on a kind of sale's
// posts, rang up no sale of a path at the counter, queued nothing, or gave nothing up that the
// server had booked has shown nothing about that road, so it does not pass.
QStringList untriedPaths(const test::FaultProxy& proxy, const SoakDay& day, const CounterTill& till);

// Prints the figures and findings; gives the exit code: 0 when every sale and operation is
// booked as meant, nothing was refused or left over, and every road was tried.
int reportDay(const DayOutcome& outcome, const test::FaultProxy& proxy, const SoakDay& day, const CounterTill& till);

}  // namespace trovel::soak
