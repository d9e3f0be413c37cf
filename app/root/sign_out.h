#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace trovel {

class AppServices;

// The way out of the shop session, for every sign-out: the shell's, the counter's, the home
// dashboard's and the one a refused search makes.
class ShopSignOut {
public:
    static const QString waitingText;

    explicit ShopSignOut(AppServices& services) : m_services(services) {}

    // Ends the shop session and, when `screen` is still on the route stack, shows the login
    // screen as the only route. While a sale is being charged it says so and waits for the
    // sale's outcome, so its post settles under the session it was sent with; asked again
    // meanwhile, it goes on waiting once. While the shop's sale waits unsaved the cashier is
    // asked first, and may stay.
    QCoro::Task<> signOutToLogin(QPointer<QWidget> screen);

private:
    AppServices& m_services;
    bool m_underWay = false;
};

}  // namespace trovel
