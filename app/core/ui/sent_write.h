#pragma once

#include "core/api/api_error.h"
#include "core/errors/error_hooks.h"
#include "core/json/read_error.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace trovel {

// What came of one write. The server took it unless it refused (an ApiError). A 2xx whose body
// cannot be read is a write taken all the same: the screen reports it, drops its kept draft and
// reloads, then shows the read failure on its own (showUnreadable), since reporting a failure
// would invite the same write again.
template <class T>
struct SentWrite {
    using Reply = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<ApiError> refusal;
    std::optional<Reply> reply;     // taken, and its body read
    std::exception_ptr unreadable;  // taken, and its body not read

    bool taken() const { return !refusal; }
    // Prints the read failure and shows it in the process-wide error bar, apart from the report.
    void showUnreadable() const
    {
        if (unreadable)
            reportUncaughtError(unreadable);
    }
};

// Awaits write and sorts its outcome; any other failure is thrown on.
template <class T>
QCoro::Task<SentWrite<T>> sendWrite(QCoro::Task<T> write)
{
    SentWrite<T> sent;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(write);
            sent.reply.emplace();
        } else {
            sent.reply = co_await std::move(write);
        }
    } catch (const ApiError& error) {
        sent.refusal = error;
    } catch (const ReadError&) {
        sent.unreadable = std::current_exception();
    }
    co_return sent;
}

}  // namespace trovel
