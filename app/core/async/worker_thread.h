#pragma once

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace trovel {

// One thread of its own that runs work in the order it was given, so that what must stay on a
// single thread (a Qt Sql connection) can leave the UI thread. Work that throws passes the
// exception to the caller. The destructor runs what was already given, then ends the thread.
class WorkerThread {
public:
    explicit WorkerThread(const QString& name);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // The work's outcome, for the caller to co_await: it resumes on its own thread.
    template <class Work>
    QFuture<std::invoke_result_t<Work>> run(const Work& work)
    {
        using Result = std::invoke_result_t<Work>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        QMetaObject::invokeMethod(
            m_context,
            [promise, work]() mutable {
                try {
                    if constexpr (std::is_void_v<Result>)
                        work();
                    else
                        promise->addResult(work());
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
        return future;
    }

    // Blocks the caller until the work is done; for opening and closing.
    template <class Work>
    std::invoke_result_t<Work> runAndWait(const Work& work)
    {
        QFuture<std::invoke_result_t<Work>> done = run(work);
        done.waitForFinished();
        if constexpr (!std::is_void_v<std::invoke_result_t<Work>>)
            return done.takeResult();
    }

private:
    QThread m_thread;
    QObject* m_context;  // lives in m_thread; the work runs in its queued calls
};

}  // namespace trovel
