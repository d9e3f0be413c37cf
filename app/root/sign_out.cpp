#include "root/sign_out.h"

#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/ui/navigator.h"
#include "features/auth/login_screen.h"

namespace trovel {

QCoro::Task<> signOutToLogin(AppServices& services, QPointer<QWidget> screen)
{
    co_await services.authSession().logout();
    if (!screen || !Navigator::stillOpen(screen))
        co_return;
    if (Navigator* navigator = Navigator::root())
        navigator->replace(new LoginScreen(services));
}

}  // namespace trovel
