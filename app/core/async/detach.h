#pragma once

#include "core/errors/error_hooks.h"

#include <QCoro/QCoroTask>

namespace trovel {

namespace detail {
template <class T>
QCoro::Task<> runDetached(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}
}  // namespace detail

// Starts a task that nobody awaits; whatever it throws reaches the uncaught-error hook.
template <class T>
void detach(QCoro::Task<T> task)
{
    detail::runDetached(std::move(task));
}

}  // namespace trovel
