#pragma once

#include "core/platform/secure_storage_platform.h"
#include "core/session/key_value_store.h"

namespace trovel {

// The KeyValueStore on the platform's secure per-user store (the secure-storage plug-in). Every
// instance shares the one underlying store; failures of the store reach the caller as
// SecureStorageError.
class PlatformSecureKeyValueStore : public KeyValueStore {
public:
    explicit PlatformSecureKeyValueStore(SecureStoragePlatform& platform) : m_platform(platform) {}

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    SecureStoragePlatform& m_platform;
};

}  // namespace trovel
