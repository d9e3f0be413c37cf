#pragma once

#include <QDate>
#include <QDateTime>

namespace trovel {

// The program's "now", in local time. Screens whose rules depend on today (date bounds, the
// business day) read it here, so tests can fix the moment.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    static void setForTests(const QDateTime& moment);
    static void reset();
};

}  // namespace trovel
