#pragma once

#include <QDate>
#include <QDateTime>

namespace trovel {

// The current local time, which tests can set.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setForTests(QDateTime now);
    static void reset();
};

}  // namespace trovel
