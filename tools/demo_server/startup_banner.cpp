/*
 * Composes the text shown at start: the address, then sign-in rows for the shops and the console.
 * Shops without accounts are passed over, and a long list of accounts is cut short with a note of
 * how many remain.
 */
#include "startup_banner.h"

namespace trovel::demo {

namespace {

// A shop with thousands of accounts lists its first few.
constexpr std::size_t usersListed = 8;

// A negative width pads on the right, so "admin" gets seven blanks to fill its twelve columns.
// Longer texts are not cut; they push the rest of their row along.
QString row(const QString& username, const QString& password, const QString& who)
{
    return QStringLiteral("  %1 %2 %3\n").arg(username, -12).arg(password, -12).arg(who);
}

}  // namespace

QString startupBanner(const QString& baseUrl, const DemoData& data)
{
    QString text = QStringLiteral("Trovel demo server listening on %1\n").arg(baseUrl);
    for (const DemoShop& shop : data.shops) {
        if (shop.users.empty())
            continue;
        text += QStringLiteral("Shop sign-in, %1, %2 (username, password, name: permissions):\n")
                    .arg(shop.tenant.name, shop.tenant.status);
        // With eleven accounts, eight rows are printed and the line after the loop says "3 more".
        for (std::size_t i = 0; i < std::min(shop.users.size(), usersListed); ++i) {
            const DemoUser& user = shop.users[i];
            const QString who = user.status == QLatin1String("ACTIVE")
                                    ? shop.permissionsOf(user).join(QStringLiteral(", "))
                                    : user.status + QStringLiteral(", cannot sign in");
            text += row(user.username, user.password, QStringLiteral("%1: %2").arg(user.displayName, who));
        }
        if (shop.users.size() > usersListed)
            text += QStringLiteral("  … and %1 more\n").arg(shop.users.size() - usersListed);
    }
    text += QStringLiteral("Console sign-in (Platform Admin Login):\n");
    for (const DemoAdmin& admin : data.admins)
        text += row(admin.username, admin.password, admin.displayName);
    text += QStringLiteral("Stop with Ctrl+C.\n");
    return text;
}

}  // namespace trovel::demo
