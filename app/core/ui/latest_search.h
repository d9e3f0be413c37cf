#pragma once

#include "core/api/api_error.h"
#include "core/async/latest_request.h"
#include "core/ui/navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace trovel {

// The searches of one search screen: whether one is under way and the text of the last failure.
// Only the reply to the latest search is shown, and only while the screen is still open; a
// failure that is not an ApiError shows as no failure and is thrown on to the caller.
class LatestSearch {
public:
    // show puts the screen's state on view; it runs as a search begins and as its reply is shown.
    LatestSearch(QWidget* screen, std::function<void()> show) : m_screen(screen), m_show(std::move(show)) {}

    bool isLoading() const { return m_loading; }
    const std::optional<QString>& errorText() const { return m_errorText; }

    // Marks a search under way with no failure and shows it; hold the number for settle.
    quint64 begin()
    {
        const quint64 request = m_latest.begin();
        m_loading = true;
        m_errorText.reset();
        m_show();
        return request;
    }

    // Awaits the reply to the search begun as request. When it is the latest and the screen is
    // still open, the search ends: a value goes to apply, an ApiError's message becomes the
    // failure, and the state is shown. Answers whether a value was applied.
    template <class T, class Apply>
    QCoro::Task<bool> settle(quint64 request, QCoro::Task<T> reply, Apply apply)
    {
        // This object goes with its screen, so nothing of it is touched before the screen is known open.
        const QPointer<QWidget> screen(m_screen);
        std::optional<T> found;
        std::optional<QString> failedWith;
        std::exception_ptr failure;
        try {
            found = co_await std::move(reply);
        } catch (const ApiError& error) {
            failedWith = error.message();
        } catch (...) {
            failure = std::current_exception();
        }
        bool applied = false;
        if (Navigator::stillOpen(screen) && m_latest.isLatest(request)) {
            m_loading = false;
            if (found) {
                apply(std::move(*found));
                applied = true;
            }
            m_errorText = failedWith;
            m_show();
        }
        if (failure)
            std::rethrow_exception(failure);
        co_return applied;
    }

private:
    QWidget* m_screen;
    std::function<void()> m_show;
    LatestRequest m_latest;
    bool m_loading = false;
    std::optional<QString> m_errorText;
};

}  // namespace trovel
