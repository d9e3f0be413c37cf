#include "core/time/clock.h"

#include <optional>

namespace trovel {

namespace {
std::optional<QDateTime>& fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}
}  // namespace

QDateTime Clock::now()
{
    return fixedNow() ? *fixedNow() : QDateTime::currentDateTime();
}

void Clock::setForTests(QDateTime now)
{
    fixedNow() = std::move(now);
}

void Clock::reset()
{
    fixedNow().reset();
}

}  // namespace trovel
