// Test helper: opens the local store at the given path for the given tenant, queues the given
// number of sales, prints "done" and waits until it is killed.
#include "core/local/sqlite_local_database.h"
#include "core/session/session_holder.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace trovel;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::cerr << "usage: local_store_writer <store path> <tenant> <sale count>\n";
        return 2;
    }
    SessionHolder sessions;
    sessions.begin(SessionTokens{args[2], std::nullopt, std::nullopt});
    const auto store = SqliteLocalDatabase::open(args[1], sessions);
    const int count = args[3].toInt();
    for (int i = 0; i < count; ++i)
        QCoro::waitFor(store->enqueueInvoice(QStringLiteral("sale-%1").arg(i), QStringLiteral("{\"n\":%1}").arg(i)));
    std::cout << "done" << std::endl;
    return app.exec();
}
