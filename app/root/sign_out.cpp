#include "root/sign_out.h"

#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "features/auth/login_screen.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/unsaved_sale_warning.h"

#include <QCoro/QCoroSignal>
#include <QScopeGuard>

#include <chrono>

namespace trovel {

const QString ShopSignOut::waitingText = QStringLiteral("A sale is being charged; signing out when it is done.");

namespace {

void showWaiting()
{
    MessageBar bar;
    bar.text = ShopSignOut::waitingText;
    bar.background = AppColors::pending;
    bar.icon = QStringLiteral("schedule");
    // Until the sale's outcome is known; its post ends within the request timeout.
    bar.duration = std::chrono::seconds(40);
    showMessageBar(std::move(bar));
}

void dismissWaiting()
{
    MessageBarHost* host = MessageBarHost::root();
    if (host && host->current() && host->current()->text == ShopSignOut::waitingText)
        host->dismiss();
}

}  // namespace

QCoro::Task<> ShopSignOut::signOutToLogin(QPointer<QWidget> screen)
{
    CartModel& cart = m_services.cartModel();
    if (cart.isFrozen())
        showWaiting();
    if (m_underWay)
        co_return;
    m_underWay = true;
    const auto ended = qScopeGuard([this] { m_underWay = false; });
    if (cart.isFrozen()) {
        while (cart.isFrozen())
            co_await qCoro(&cart, &CartModel::frozenChanged);
        dismissWaiting();
    }
    // A sale left waiting unsaved (its queue write failed, perhaps just now) is not left unsaid.
    if (!co_await mayLeaveUnsavedSale(screen, m_services, QStringLiteral("Sign Out")))
        co_return;
    co_await m_services.authSession().logout();
    if (!screen || !Navigator::stillOpen(screen))
        co_return;
    // Alone: a screen the sale opened meanwhile (its invoice) goes with the shell under it.
    if (Navigator* navigator = Navigator::root())
        navigator->pushAndRemoveAll(new LoginScreen(m_services));
}

}  // namespace trovel
