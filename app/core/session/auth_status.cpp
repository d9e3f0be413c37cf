/*
 * Turns a status into its text through a switch over the enum.
 */
#include "core/session/auth_status.h"

namespace trovel {

QString toString(AuthStatus status)
{
    switch (status) {
    case AuthStatus::unknown: return QStringLiteral("AuthStatus.unknown");
    case AuthStatus::loggedOut: return QStringLiteral("AuthStatus.loggedOut");
    case AuthStatus::loggedIn: return QStringLiteral("AuthStatus.loggedIn");
    }
    // Reached only by a value outside the enum, which callers must not pass.
    Q_UNREACHABLE();
    return QString();
}

}  // namespace trovel
