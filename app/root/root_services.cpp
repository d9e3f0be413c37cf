/*
 * Makes and owns the services that the application's screens share, and wires them to one another.
 * The ApiClient and the routes are made in the constructor; the rest are made by their accessor on
 * the first call and kept in a unique_ptr slot. An accessor may call another one, so asking for
 * the cart also makes the AuthSession, and asking for the SyncService also makes the OutboxEvents.
 * Teardown follows the same dependencies in reverse, partly in the destructor's body and partly
 * through the order in which the members are declared.
 */
#include "root/root_services.h"

#include "core/api/api_client.h"
#include "core/async/detach.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"
#include "core/services/app_update_service.h"
#include "core/services/branding_provider.h"
#include "core/services/push_diagnostics.h"
#include "core/session/auth_session.h"
#include "core/session/key_value_store.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "features/platform/platform_api_client.h"
#include "root/root_routes.h"
#include "shared/catalogue/product_repository.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/sync_service.h"
#include "shared/sales/unsaved_sales.h"

namespace trovel {

namespace {
// Fills the slot only once make has returned, so a make that throws leaves it empty and the next
// call tries again. It takes no lock: first uses must not race on two threads.
template <class T, class Make>
T& madeOnFirstUse(std::unique_ptr<T>& slot, Make make)
{
    if (!slot)
        slot = make();
    return *slot;
}
}  // namespace

// Members are initialised in the order of their declaration. The ApiClient is therefore given
// m_apiBaseUrl, the member, because the parameter of similar name has already been moved from.
RootServices::RootServices(QString apiBaseUrl, SessionHolder& sessions, SecureStorage& secureStorage,
                           LocalDatabase& localDatabase, SecureStoreFactory makeSecureStore, PlatformPlugins platform)
    : m_apiBaseUrl(std::move(apiBaseUrl))
    , m_sessions(sessions)
    , m_secureStorage(secureStorage)
    , m_localDatabase(localDatabase)
    , m_makeSecureStore(std::move(makeSecureStore))
    , m_platform(platform)
    , m_apiClient(std::make_unique<ApiClient>(m_apiBaseUrl, m_sessions, m_secureStorage))
    , m_routes(std::make_unique<RootRoutes>(*this))
{
}

// The services that notify go first, while the clients they hold still stand.
RootServices::~RootServices()
{
    // What remains is destroyed after this body in reverse order of declaration: the SyncService
    // before the OutboxEvents it points to, and the ApiClient after the services made over it.
    m_brandingProvider.reset();
    m_platformApiClient.reset();
    m_cartModel.reset();
    m_authSession.reset();
}

AuthSession& RootServices::authSession()
{
    return madeOnFirstUse(m_authSession, [&] { return std::make_unique<AuthSession>(*m_apiClient, m_secureStorage); });
}

CartModel& RootServices::cartModel()
{
    if (!m_cartModel) {
        m_cartModel = std::make_unique<CartModel>();
        // The cart is its shop's: each sign-in tells it which shop it now serves.
        const auto followShop = [this] {
            // On a sign-out the status is no longer loggedIn, so the cart stays with its last shop
            // until the next sign-in.
            if (authSession().status() == AuthStatus::loggedIn)
                m_cartModel->belongTo(m_sessions.tenantId());
        };
        // Run once by hand, because the connection below reports only later changes and the
        // session may already be logged in.
        followShop();
        QObject::connect(&authSession(), &AuthSession::changed, m_cartModel.get(), followShop);
    }
    return *m_cartModel;
}

PlatformApiClient& RootServices::platformApiClient()
{
    return madeOnFirstUse(m_platformApiClient, [&] {
        // The store is made first, as the client only borrows it; m_platformStore keeps it alive
        // for as long as the client exists.
        m_platformStore = m_makeSecureStore();
        return std::make_unique<PlatformApiClient>(m_apiBaseUrl, *m_platformStore);
    });
}

BrandingProvider& RootServices::brandingProvider()
{
    if (!m_brandingProvider) {
        // The slot is filled before refresh() starts, so anything the refresh sets off that calls
        // this accessor finds this provider and does not make a second one.
        m_brandingProvider = std::make_unique<BrandingProvider>(*m_apiClient, m_secureStorage);
        detach(m_brandingProvider->refresh());
    }
    return *m_brandingProvider;
}

AppUpdateService& RootServices::appUpdateService()
{
    return madeOnFirstUse(m_appUpdateService, [&] { return std::make_unique<AppUpdateService>(m_makeSecureStore()); });
}

ProductRepository& RootServices::productRepository()
{
    return madeOnFirstUse(m_productRepository,
                          [&] { return std::make_unique<ProductRepository>(*m_apiClient, m_localDatabase); });
}

SyncService& RootServices::syncService()
{
    return madeOnFirstUse(m_syncService,
                          [&] { return std::make_unique<SyncService>(*m_apiClient, m_localDatabase, &outboxEvents()); });
}

UnsavedSales& RootServices::unsavedSales()
{
    return madeOnFirstUse(m_unsavedSales, [&] { return std::make_unique<UnsavedSales>(m_localDatabase); });
}

OutboxEvents& RootServices::outboxEvents()
{
    return madeOnFirstUse(m_outboxEvents, [] { return std::make_unique<OutboxEvents>(); });
}

PushDiagnostics& RootServices::pushDiagnostics()
{
    return madeOnFirstUse(m_pushDiagnostics, [] { return std::make_unique<PushDiagnostics>(); });
}

Routes& RootServices::routes()
{
    return *m_routes;
}

}  // namespace trovel
