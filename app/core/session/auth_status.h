#pragma once

#include <QString>

namespace trovel {

// The shop session's status, in this order.
enum class AuthStatus { unknown, loggedOut, loggedIn };

// "AuthStatus." followed by the value's name.
QString toString(AuthStatus status);

}  // namespace trovel
