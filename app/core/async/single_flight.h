#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace trovel {

// The signal a waiting caller resumes on; QCoro awaits signals of QObjects only.
class FlightDone : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void done();
};

// Runs one operation at a time on behalf of every caller that asks while it runs: the first
// caller starts it, later callers wait for the same outcome, value or exception. Once it has
// ended, the next caller starts a new run.
template <class T>
class SingleFlight {
public:
    bool isRunning() const { return m_current != nullptr; }

    QCoro::Task<T> run(std::function<QCoro::Task<T>()> operation)
    {
        if (std::shared_ptr<Flight> flight = m_current) {
            if (!flight->finished)
                co_await qCoro(&flight->signal, &FlightDone::done);
            co_return flight->result();
        }
        auto flight = std::make_shared<Flight>();
        m_current = flight;
        try {
            flight->value = co_await operation();
        } catch (...) {
            flight->failure = std::current_exception();
        }
        flight->finished = true;
        m_current.reset();
        Q_EMIT flight->signal.done();
        co_return flight->result();
    }

private:
    struct Flight {
        FlightDone signal;
        bool finished = false;
        std::optional<T> value;
        std::exception_ptr failure;
        T result() const
        {
            if (failure)
                std::rethrow_exception(failure);
            return *value;
        }
    };
    std::shared_ptr<Flight> m_current;
};

}  // namespace trovel
