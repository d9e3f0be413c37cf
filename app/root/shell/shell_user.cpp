/*
 * Derives the name, avatar letter and role text that stand for the signed-in user.
 */
#include "root/shell/shell_user.h"

#include "core/session/auth_session.h"

namespace trovel {

QString shownUserName(const std::optional<QString>& displayName)
{
    // Only a missing name is replaced; one that is present but empty stays empty.
    return displayName.value_or(QStringLiteral("Staff"));
}

QString avatarLetter(const QString& shownName)
{
    if (shownName.isEmpty())
        return QStringLiteral("U");
    // A character outside the basic plane takes two UTF-16 units.
    const qsizetype length = shownName.at(0).isHighSurrogate() && shownName.size() > 1 ? 2 : 1;
    // Upper-casing may lengthen the text: "ß" becomes "SS".
    return shownName.left(length).toUpper();
}

QString roleLabel(const AuthSession& session)
{
    if (session.hasPermission(QStringLiteral("tenant.admin")))
        return QStringLiteral("ADMIN");
    if (session.hasPermission(QStringLiteral("pos.sell")))
        return QStringLiteral("CASHIER");
    return QStringLiteral("ACTIVE");
}

}  // namespace trovel
