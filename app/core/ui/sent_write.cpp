/*
 * Shortens a compiler's function signature to a class and method name, and puts that name before
 * the printed failure of an unreadable reply.
 */
#include "core/ui/sent_write.h"

#include "core/errors/error_hooks.h"

namespace trovel {

QString writeSite(const std::source_location& where)
{
    // "QCoro::Task<> trovel::SupplierDetailScreen::recordPayment()", or a lambda within it.
    QString name = QString::fromUtf8(where.function_name());
    // Goes first, or its bracket would be taken for the start of the arguments.
    name.remove(QStringLiteral("(anonymous namespace)::"));
    if (const qsizetype arguments = name.indexOf(QLatin1Char('(')); arguments >= 0)
        name.truncate(arguments);
    // Walks back to the space before the name: "QCoro::Task<> trovel::A::b" leaves "trovel::A::b".
    qsizetype start = name.size();
    while (start > 0 && (name.at(start - 1).isLetterOrNumber() || name.at(start - 1) == QLatin1Char('_') ||
                         name.at(start - 1) == QLatin1Char(':')))
        --start;
    name = name.mid(start);
    if (name.startsWith(QStringLiteral("trovel::")))
        name.remove(0, 8);
    return name;
}

void printUnreadableReply(const QString& site, const std::exception_ptr& error)
{
    printFailure(site + QStringLiteral(": write taken, reply unreadable: "), error);
}

}  // namespace trovel
