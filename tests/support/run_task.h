#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <type_traits>

namespace trovel::test {

// Runs the event loop until the task ends and hands back its value or rethrows its failure.
// (QCoro::waitFor never returns when the task throws.) A task still running after the time
// limit fails the test run instead of hanging it.
template <class T>
T runTask(QCoro::Task<T>&& task, int timeoutMs = 60000)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};

    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                result = co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto runner = run();
    if (!done) {
        // A timer of its own, gone with the call: a single-shot timer would stay registered for
        // the whole limit, and a thousand of them slow every timer the loop starts meanwhile.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(timeoutMs);
        loop.exec();
    }
    if (!done)
        qFatal("runTask: the task did not end within %d ms", timeoutMs);
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

}  // namespace trovel::test
