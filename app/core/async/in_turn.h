#pragma once

#include "core/async/single_flight.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QScopeGuard>

#include <functional>
#include <memory>
#include <utility>

namespace trovel {

// Runs operations one at a time in the order they were asked for: each starts once the one
// before it has ended, whatever its outcome.
class InTurn {
public:
    QCoro::Task<> run(std::function<QCoro::Task<>()> operation)
    {
        const std::shared_ptr<Turn> before = std::exchange(m_last, std::make_shared<Turn>());
        const std::shared_ptr<Turn> mine = m_last;
        if (before && !before->finished)
            co_await qCoro(&before->signal, &FlightDone::done);
        const auto ends = qScopeGuard([mine] {
            mine->finished = true;
            Q_EMIT mine->signal.done();
        });
        co_await operation();
    }

private:
    struct Turn {
        FlightDone signal;
        bool finished = false;
    };
    std::shared_ptr<Turn> m_last;
};

}  // namespace trovel
