#pragma once

#include "core/platform/platform_plugins.h"

#include <QString>

namespace trovel {

class ApiClient;
class AppUpdateService;
class AuthSession;
class BrandingProvider;
class CartModel;
class LocalDatabase;
class OutboxEvents;
class PlatformApiClient;
class ProductRepository;
class PushDiagnostics;
class Routes;
class SecureStorage;
class SyncService;
class UnsavedSales;

// The services every screen reaches, one instance each for the life of the root, which builds
// them (root/root_services.h). Screens take this in their constructors and never name the root.
class AppServices {
public:
    virtual ~AppServices() = default;

    virtual const QString& apiBaseUrl() const = 0;
    virtual const PlatformPlugins& platform() const = 0;

    virtual SecureStorage& secureStorage() = 0;
    virtual ApiClient& apiClient() = 0;
    virtual AuthSession& authSession() = 0;
    virtual CartModel& cartModel() = 0;
    virtual PlatformApiClient& platformApiClient() = 0;
    // Its refresh starts when it is made.
    virtual BrandingProvider& brandingProvider() = 0;
    virtual AppUpdateService& appUpdateService() = 0;
    virtual LocalDatabase& localDatabase() = 0;
    virtual ProductRepository& productRepository() = 0;
    virtual SyncService& syncService() = 0;
    // The charged sales the outbox could not take, each shop's.
    virtual UnsavedSales& unsavedSales() = 0;
    virtual OutboxEvents& outboxEvents() = 0;
    virtual PushDiagnostics& pushDiagnostics() = 0;
    // The screens of other features, and the way out of the session.
    virtual Routes& routes() = 0;

protected:
    AppServices() = default;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;
};

}  // namespace trovel
