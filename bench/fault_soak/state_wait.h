#pragma once

#include "core/ui/completion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace trovel::soak {

// A wait for a state that signals announce, bound by those events and not by the clock: the
// state is tested at once, then again after each announcement, on the next turn of the event
// loop (so the test never runs in the middle of the step that sent it). A wait that hears
// nothing for stallReport ends the program, saying what it was waiting for: a soak that hangs
// says where.
class StateWait : public QObject {
public:
    static constexpr std::chrono::minutes stallReport{5};

    explicit StateWait(QString waitingFor);

    template <class Sender, class Signal>
    void wakeOn(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, [this] { wakeSoon(); });
    }

    QCoro::Task<> until(std::function<bool()> reached);

private:
    void wakeSoon();

    QString m_waitingFor;
    QTimer m_stall;
    std::optional<Completion<bool>> m_wake;
};

}  // namespace trovel::soak
