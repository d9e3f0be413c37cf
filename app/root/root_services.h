#pragma once

#include "core/platform/platform_plugins.h"

#include <QString>

#include <functional>
#include <memory>

namespace trovel {

class ApiClient;
class AppUpdateService;
class AuthSession;
class BrandingProvider;
class CartModel;
class KeyValueStore;
class LocalDatabase;
class OutboxEvents;
class PlatformApiClient;
class ProductRepository;
class PushDiagnostics;
class SecureStorage;
class SyncService;

// The root services every screen reaches, one instance each for the life of the root. The
// ApiClient is made with the root; every other service is made the first time it is read.
class AppServices {
public:
    // Makes a store of its own over the platform's secure store, for the services that hold one.
    using SecureStoreFactory = std::function<std::unique_ptr<KeyValueStore>()>;

    AppServices(QString apiBaseUrl, SecureStorage& secureStorage, LocalDatabase& localDatabase,
                SecureStoreFactory makeSecureStore, PlatformPlugins platform = {});
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    const QString& apiBaseUrl() const { return m_apiBaseUrl; }
    const PlatformPlugins& platform() const { return m_platform; }

    SecureStorage& secureStorage() { return m_secureStorage; }
    ApiClient& apiClient() { return *m_apiClient; }
    AuthSession& authSession();
    CartModel& cartModel();
    PlatformApiClient& platformApiClient();
    // Its refresh starts when it is made.
    BrandingProvider& brandingProvider();
    AppUpdateService& appUpdateService();
    LocalDatabase& localDatabase() { return m_localDatabase; }
    ProductRepository& productRepository();
    SyncService& syncService();
    OutboxEvents& outboxEvents();
    PushDiagnostics& pushDiagnostics();

private:
    QString m_apiBaseUrl;
    SecureStorage& m_secureStorage;
    LocalDatabase& m_localDatabase;
    SecureStoreFactory m_makeSecureStore;
    PlatformPlugins m_platform;

    std::unique_ptr<ApiClient> m_apiClient;
    std::unique_ptr<AuthSession> m_authSession;
    std::unique_ptr<CartModel> m_cartModel;
    std::unique_ptr<KeyValueStore> m_platformStore;
    std::unique_ptr<PlatformApiClient> m_platformApiClient;
    std::unique_ptr<BrandingProvider> m_brandingProvider;
    std::unique_ptr<AppUpdateService> m_appUpdateService;
    std::unique_ptr<ProductRepository> m_productRepository;
    std::unique_ptr<OutboxEvents> m_outboxEvents;
    std::unique_ptr<SyncService> m_syncService;
    std::unique_ptr<PushDiagnostics> m_pushDiagnostics;
};

}  // namespace trovel
