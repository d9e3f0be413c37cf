// Test helper: opens the local store at the given path for the given tenant, queues the given
// number of sales, prints "done" and waits until it is killed.
#include "core/local/sqlite_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"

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
    InMemoryKeyValueStore secrets;
    secrets.set(QString::fromLatin1(SecureStorage::tenantIdKey), args[2]);
    SecureStorage storage(secrets);
    const auto store = SqliteLocalDatabase::open(args[1], storage);
    const int count = args[3].toInt();
    for (int i = 0; i < count; ++i)
        QCoro::waitFor(store->enqueueInvoice(QStringLiteral("sale-%1").arg(i), QStringLiteral("{\"n\":%1}").arg(i)));
    std::cout << "done" << std::endl;
    return app.exec();
}
