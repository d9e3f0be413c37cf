#pragma once

#include <QString>

#include <optional>

namespace trovel {

class AuthSession;

// The name the shell shows for the user: the display name, "Staff" when there is none.
QString shownUserName(const std::optional<QString>& displayName);
// The first character of the shown name in upper case, "U" when the name is empty.
QString avatarLetter(const QString& shownName);
// "ADMIN" for tenant admins, else "CASHIER" for users who may sell, else "ACTIVE".
QString roleLabel(const AuthSession& session);

}  // namespace trovel
