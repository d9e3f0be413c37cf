/*
 * Hands out one fixed moment, process-wide, between setForTests and reset, and the system clock's
 * time otherwise.
 */
#include "core/time/clock.h"

#include <optional>

namespace trovel {

namespace {
std::optional<QDateTime> fixedMoment;
}

QDateTime Clock::now()
{
    // Converted, so a moment set in UTC still yields the local date in today().
    return fixedMoment ? fixedMoment->toLocalTime() : QDateTime::currentDateTime();
}

void Clock::setForTests(const QDateTime& moment)
{
    fixedMoment = moment;
}

void Clock::reset()
{
    fixedMoment.reset();
}

}  // namespace trovel
