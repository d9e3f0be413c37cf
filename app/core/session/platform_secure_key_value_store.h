#pragma once

#include "core/platform/secure_storage_platform.h"
#include "core/session/key_value_store.h"

#include <chrono>

namespace trovel {

// The KeyValueStore on the platform's secure per-user store (the secure-storage plug-in). Every
// instance shares the one underlying store; failures of the store reach the caller as
// SecureStorageError, and so does a call the store leaves unanswered past the deadline (a secret
// service that cannot be reached, or whose unlock prompt cannot open).
class PlatformSecureKeyValueStore : public KeyValueStore {
public:
    static constexpr std::chrono::seconds defaultDeadline{5};

    explicit PlatformSecureKeyValueStore(SecureStoragePlatform& platform,
                                         std::chrono::milliseconds deadline = defaultDeadline)
        : m_platform(platform), m_deadline(deadline)
    {
    }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    SecureStoragePlatform& m_platform;
    std::chrono::milliseconds m_deadline;
};

}  // namespace trovel
