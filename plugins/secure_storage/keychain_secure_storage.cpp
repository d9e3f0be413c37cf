/*
 * Reads, writes and deletes secret texts through asynchronous QtKeychain jobs. Each method
 * prepares a job and gives startJob a callback that turns the outcome into a result or an
 * exception. startJob returns the future at once and settles it when the job reports that it has
 * finished.
 */
#include "secure_storage/keychain_secure_storage.h"

#include <QPromise>
#include <qt6keychain/keychain.h>

#include <memory>

namespace trovel {

namespace {

// Entries are looked up by this name and the key, so changing it would make stored entries
// unreachable.
const QString serviceName = QStringLiteral("com.kestrow.trovel");

SecureStorageError storageError(const QKeychain::Job& job)
{
    return SecureStorageError("Secure storage failed: " + job.errorString().toStdString());
}

// Starts the job and settles the future from its outcome: finish(job, promise) adds the result
// or throws.
template <typename T, typename Finish>
QFuture<T> startJob(QKeychain::Job* job, Finish finish)
{
    // QPromise cannot be copied; the shared pointer keeps it alive in the callback after this
    // function has returned.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QObject::connect(job, &QKeychain::Job::finished, job, [promise, finish](QKeychain::Job* done) {
        try {
            finish(*done, *promise);
        } catch (...) {
            // An exception must not escape into Qt's signal delivery, so it goes into the future
            // instead.
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    // Started only after connecting, so that the finished signal cannot be missed. QtKeychain jobs
    // delete themselves afterwards by default.
    job->start();
    return promise->future();
}

}  // namespace

QFuture<std::optional<QString>> KeychainSecureStorage::read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(serviceName);
    job->setKey(key);
    return startJob<std::optional<QString>>(job, [job](QKeychain::Job& done, auto& promise) {
        // A missing entry is a normal answer, an empty optional, not a failure.
        if (done.error() == QKeychain::EntryNotFound)
            promise.addResult(std::nullopt);
        else if (done.error() != QKeychain::NoError)
            throw storageError(done);
        else
            promise.addResult(job->textData());
    });
}

QFuture<void> KeychainSecureStorage::write(const QString& key, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(serviceName);
    job->setKey(key);
    job->setTextData(value);
    return startJob<void>(job, [](QKeychain::Job& done, auto&) {
        if (done.error() != QKeychain::NoError)
            throw storageError(done);
    });
}

QFuture<void> KeychainSecureStorage::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(serviceName);
    job->setKey(key);
    return startJob<void>(job, [](QKeychain::Job& done, auto&) {
        // Removing a key that does not exist counts as success, so a removal can be repeated.
        if (done.error() != QKeychain::NoError && done.error() != QKeychain::EntryNotFound)
            throw storageError(done);
    });
}

}  // namespace trovel
