#pragma once

#include "core/api/api_error.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace trovel::soak {

// How an attempt ended, as the person at the counter sees it.
enum class Answer { done, noAnswer, serverFailed, refused };

inline Answer answerOf(const ApiError& error)
{
    if (error.code() == QLatin1String("NETWORK_ERROR"))
        return Answer::noAnswer;
    return error.statusCode() >= 500 ? Answer::serverFailed : Answer::refused;
}

// A read, or a write that sets a value, answers on a retry: asking again books nothing more, so
// it is simply asked again until the server answers; a refusal is thrown on.
template <class T>
QCoro::Task<T> askUntilAnswered(std::function<QCoro::Task<T>()> ask)
{
    while (true) {
        try {
            co_return co_await ask();
        } catch (const ApiError& error) {
            if (answerOf(error) == Answer::refused)
                throw;
        }
    }
}

}  // namespace trovel::soak
