/*
 * Publishes the keychain-backed secret store to the engine as a SecureStoragePlatform and gives up
 * its ownership.
 */
#include "trovel/plugins/secure_storage_plugin.h"

#include "common/publish_plugin.h"
#include "secure_storage/keychain_secure_storage.h"

namespace trovel {

void trovelSecureStoragePluginRegister(PluginRegistrarHandle* registrar)
{
    publishPlugin<SecureStoragePlatform>(registrar, std::make_unique<KeychainSecureStorage>());
}

}  // namespace trovel
