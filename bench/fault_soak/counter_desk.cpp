/*
 * Opens the point-of-sale screen in the test window, hands out its panels and takes it away again.
 * counter() reuses the screen only while it is the current and sole route, and otherwise replaces
 * all routes with a new one and waits for it to load. The panel lookups go through the remembered
 * screen, so a caller should ask again after any step that may have closed it.
 */
#include "counter_desk.h"

#include "fault_proxy.h"
#include "faults_off.h"
#include "state_wait.h"
#include "test_app.h"

#include "core/ui/navigator.h"
#include "features/pos/cart_panel.h"
#include "features/pos/catalog_panel.h"
#include "features/pos/product_search_screen.h"

#include <QToolButton>

#include <stdexcept>

namespace trovel::soak {

CounterDesk::CounterDesk(AppServices& services, test::TestWindow& window, test::FaultProxy& proxy)
    : m_services(services), m_window(window), m_proxy(proxy)
{
}

QWidget* CounterDesk::current() const { return m_window.current(); }

Navigator& CounterDesk::navigator() const { return m_window.navigator(); }

CartPanel* CounterDesk::panel() const
{
    // A screen that still exists but is no longer open counts as none.
    return m_counter && Navigator::stillOpen(m_counter) ? m_counter->findChild<CartPanel*>() : nullptr;
}

CatalogPanel* CounterDesk::catalog() const
{
    return m_counter && Navigator::stillOpen(m_counter) ? m_counter->catalogPanel() : nullptr;
}

QCoro::Task<ProductSearchScreen*> CounterDesk::counter()
{
    if (m_counter && current() == m_counter && navigator().depth() == 1) {
        ProductSearchScreen* open = m_counter;
        co_return open;
    }
    // Held until the coroutine ends, so the loading awaited below also runs with faults off.
    const FaultsOff quiet(m_proxy);
    auto* screen = new ProductSearchScreen(m_services);
    m_counter = screen;
    navigator().pushAndRemoveAll(screen);
    CartPanel* cart = screen->findChild<CartPanel*>();
    CatalogPanel* catalog = screen->catalogPanel();
    if (!cart)
        throw std::runtime_error("the counter has no cart panel");
    StateWait opened(QStringLiteral("the counter to load its locations and products"));
    opened.wakeOn(cart, &CartPanel::stateChanged);
    opened.wakeOn(catalog, &CatalogPanel::searchApplied);
    co_await opened.until([cart, catalog] { return !cart->locations().empty() && !catalog->isLoading(); });
    co_return screen;
}

// With the empty screen on top, the next counter() call opens a new counter.
void CounterDesk::leave() { navigator().pushAndRemoveAll(new QWidget); }

void CounterDesk::signOut()
{
    auto* logout = m_counter ? m_counter->findChild<QToolButton*>(QStringLiteral("counter_logout_button")) : nullptr;
    if (!logout)
        throw std::runtime_error("the counter has no logout button");
    logout->click();
}

}  // namespace trovel::soak
