#include "core/session/platform_secure_key_value_store.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QFutureWatcher>

namespace trovel {

namespace {

// The future once it has finished; a store that stays silent past the deadline has failed.
template <typename T>
QCoro::Task<QFuture<T>> finishedWithin(QFuture<T> future, std::chrono::milliseconds deadline)
{
    if (!future.isFinished()) {
        // The watcher reports a future that finished meanwhile as well.
        QFutureWatcher<T> watcher;
        watcher.setFuture(future);
        const auto finished = co_await qCoro(&watcher, &QFutureWatcher<T>::finished, deadline);
        if (!finished)
            throw SecureStorageError("Secure storage did not answer in time");
    }
    co_return future;
}

}  // namespace

QCoro::Task<std::optional<QString>> PlatformSecureKeyValueStore::read(QString key)
{
    co_return co_await co_await finishedWithin(m_platform.read(key), m_deadline);
}

QCoro::Task<> PlatformSecureKeyValueStore::write(QString key, QString value)
{
    co_await co_await finishedWithin(m_platform.write(key, value), m_deadline);
}

QCoro::Task<> PlatformSecureKeyValueStore::remove(QString key)
{
    co_await co_await finishedWithin(m_platform.remove(key), m_deadline);
}

}  // namespace trovel
