#pragma once

#include "core/platform/secure_storage_platform.h"

#include <QPromise>

namespace trovel::test {

// A platform store whose every operation fails, as a locked or absent store does.
class FailingSecureStorage : public SecureStoragePlatform {
public:
    QFuture<std::optional<QString>> read(const QString&) override { return failed<std::optional<QString>>(); }
    QFuture<void> write(const QString&, const QString&) override { return failed<void>(); }
    QFuture<void> remove(const QString&) override { return failed<void>(); }

private:
    template <typename T>
    static QFuture<T> failed()
    {
        QPromise<T> promise;
        promise.start();
        promise.setException(std::make_exception_ptr(SecureStorageError("store locked")));
        promise.finish();
        return promise.future();
    }
};

}  // namespace trovel::test
