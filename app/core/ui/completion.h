#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace trovel {

// A one-shot value that one coroutine awaits without a nested event loop: the route's result,
// the dialog's answer. Copies share the value; only the first completion counts.
template <class T>
class Completion {
public:
    // Resumes the waiting coroutine at once, inside this call.
    void complete(T value)
    {
        if (m_state->value)
            return;
        m_state->value = std::move(value);
        if (std::coroutine_handle<> waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    // Resumes the waiter on the next turn of the event loop: for a completion from a destructor,
    // so that a waiter whose own widget is being destroyed with it finds it gone.
    void completeLater(T value)
    {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [self = *this, value = std::move(value)]() mutable {
                               self.complete(std::move(value));
                           });
    }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
            T await_resume() { return std::move(*state->value); }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace trovel
