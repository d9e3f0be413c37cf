#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace trovel {

class AppServices;

// Ends the shop session and, when `screen` is still on the route stack, shows the login screen
// in its place.
QCoro::Task<> signOutToLogin(AppServices& services, QPointer<QWidget> screen);

}  // namespace trovel
