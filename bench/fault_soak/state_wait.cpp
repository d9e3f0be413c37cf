#include "state_wait.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace trovel::soak {

StateWait::StateWait(QString waitingFor) : m_waitingFor(std::move(waitingFor))
{
    m_stall.setSingleShot(true);
    m_stall.setInterval(stallReport);
    connect(&m_stall, &QTimer::timeout, this, [this] {
        std::fprintf(stderr, "fault soak: stalled, nothing happened for %d minutes while waiting for %s\n",
                     int(stallReport.count()), qPrintable(m_waitingFor));
        std::fflush(stderr);
        std::_Exit(3);
    });
}

void StateWait::wakeSoon()
{
    // One wake per turn, resumed from the application's own timer, so this wait may end and
    // go away while nothing of it is on the stack.
    if (std::optional<Completion<bool>> wake = std::exchange(m_wake, std::nullopt))
        wake->completeLater(true);
}

QCoro::Task<> StateWait::until(std::function<bool()> reached)
{
    while (!reached()) {
        m_stall.start();
        Completion<bool> wake;
        m_wake = wake;
        co_await wake;
    }
    m_stall.stop();
}

}  // namespace trovel::soak
