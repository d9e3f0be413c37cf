#pragma once

#include <QFuture>
#include <QString>

#include <optional>
#include <stdexcept>

namespace trovel {

// A failure of the platform's secure store (locked, unavailable, refused).
class SecureStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's secure per-user key-value store. Failures arrive as SecureStorageError in the
// future.
class SecureStoragePlatform {
public:
    virtual ~SecureStoragePlatform() = default;
    // None when nothing is stored under the key.
    virtual QFuture<std::optional<QString>> read(const QString& key) = 0;
    virtual QFuture<void> write(const QString& key, const QString& value) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QFuture<void> remove(const QString& key) = 0;
};

}  // namespace trovel
