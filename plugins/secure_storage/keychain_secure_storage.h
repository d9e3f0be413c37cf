#pragma once

#include "core/platform/secure_storage_platform.h"

namespace trovel {

// The secure store on QtKeychain: Credential Manager on Windows, the secret service on Linux.
// All keys of the program live under one service name.
class KeychainSecureStorage : public SecureStoragePlatform {
public:
    QFuture<std::optional<QString>> read(const QString& key) override;
    QFuture<void> write(const QString& key, const QString& value) override;
    QFuture<void> remove(const QString& key) override;
};

}  // namespace trovel
