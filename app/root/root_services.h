#pragma once

#include "core/services/app_services.h"

#include <QString>

#include <functional>
#include <memory>

namespace trovel {

class KeyValueStore;
class RootRoutes;
class SessionHolder;

// The root services every screen reaches, one instance each for the life of the root. The
// ApiClient and the routes are made with the root; every other service is made the first time
// it is read. `sessions` holds the shop's session for the ApiClient and the local store alike.
class RootServices final : public AppServices {
public:
    // Makes a store of its own over the platform's secure store, for the services that hold one.
    using SecureStoreFactory = std::function<std::unique_ptr<KeyValueStore>()>;

    RootServices(QString apiBaseUrl, SessionHolder& sessions, SecureStorage& secureStorage,
                 LocalDatabase& localDatabase, SecureStoreFactory makeSecureStore, PlatformPlugins platform = {});
    ~RootServices() override;

    const QString& apiBaseUrl() const override { return m_apiBaseUrl; }
    const PlatformPlugins& platform() const override { return m_platform; }

    SecureStorage& secureStorage() override { return m_secureStorage; }
    ApiClient& apiClient() override { return *m_apiClient; }
    AuthSession& authSession() override;
    CartModel& cartModel() override;
    PlatformApiClient& platformApiClient() override;
    BrandingProvider& brandingProvider() override;
    AppUpdateService& appUpdateService() override;
    LocalDatabase& localDatabase() override { return m_localDatabase; }
    ProductRepository& productRepository() override;
    SyncService& syncService() override;
    UnsavedSales& unsavedSales() override;
    OutboxEvents& outboxEvents() override;
    PushDiagnostics& pushDiagnostics() override;
    Routes& routes() override;

private:
    QString m_apiBaseUrl;
    SessionHolder& m_sessions;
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
    std::unique_ptr<UnsavedSales> m_unsavedSales;
    std::unique_ptr<PushDiagnostics> m_pushDiagnostics;
    std::unique_ptr<RootRoutes> m_routes;
};

}  // namespace trovel
