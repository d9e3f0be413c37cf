#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

class QWidget;

namespace trovel {
class AppServices;
class CartPanel;
class CatalogPanel;
class Navigator;
class ProductSearchScreen;
}

namespace trovel::test {
class FaultProxy;
class TestWindow;
}

namespace trovel::soak {

// The counter as the cashier finds it in the program's window: the point-of-sale screen, opened
// anew when it is not the one route (after a restart, a sign-out, or the cashier leaving it).
class CounterDesk {
public:
    CounterDesk(AppServices& services, test::TestWindow& window, test::FaultProxy& proxy);

    // The counter alone on the window, opened with faults off when it is not, once its cart
    // panel has its locations and its catalogue its first products.
    QCoro::Task<ProductSearchScreen*> counter();
    // The counter's cart panel; none while the counter is not open.
    CartPanel* panel() const;
    CatalogPanel* catalog() const;
    QWidget* current() const;
    Navigator& navigator() const;

    // The cashier walks away: the counter leaves the window for an empty screen.
    void leave();
    // The counter's logout button; the login screen takes its place.
    void signOut();

private:
    AppServices& m_services;
    test::TestWindow& m_window;
    test::FaultProxy& m_proxy;
    QPointer<ProductSearchScreen> m_counter;
};

}  // namespace trovel::soak
