// A shop's day through a stream of injected faults against the demo server, which really books:
// sales (queued in the outbox when the server cannot be reached, then synced), returns, new
// customers, receipts, supplier payments and cash movements. The person at the counter submits
// the same draft again after every failure until the answer is definite, and now and then gives
// up after the server says it failed. Every 100 operations the client is dropped and made anew
// over the same store file, as after a crash. At the end the faults stop, the outbox drains and
// the server's books are compared with what was meant: each operation booked exactly once,
// nothing given up booked unless the server had it before failing. Exits non-zero on any loss,
// double or refusal, and when a fault kind never fell on a booking, or no sale was queued, or no
// operation was given up after the server had booked it. The proxy places every fault kind on
// the first bookings and the day gives the first booked failure up, so only the queued sale is
// left to the seed.
//
//   fault_soak [--operations N] [--seed S] [--fault-share P]
#include "demo_data.h"
#include "demo_server.h"
#include "fault_proxy.h"
#include "soak_client.h"
#include "soak_day.h"

#include "core/async/detach.h"

#include <QCoro/QCoroTimer>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace trovel;
using trovel::test::Fault;
using trovel::test::FaultProxy;

// The client's wait for a reply: short, so that a held reply costs the soak little.
constexpr std::chrono::milliseconds requestTimeout{400};
constexpr int restartEvery = 100;
constexpr int syncEvery = 3;

struct SoakSettings {
    int operations = 1000;
    quint32 seed = 20261216;
    double faultShare = 0.3;
};

SoakSettings readSettings(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("operations"), QStringLiteral("Operations to run."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the fault plan."), QStringLiteral("s")});
    parser.addOption({QStringLiteral("fault-share"), QStringLiteral("Share of requests that fail."), QStringLiteral("p")});
    parser.process(app);
    SoakSettings settings;
    if (parser.isSet(QStringLiteral("operations")))
        settings.operations = parser.value(QStringLiteral("operations")).toInt();
    if (parser.isSet(QStringLiteral("seed")))
        settings.seed = parser.value(QStringLiteral("seed")).toUInt();
    if (parser.isSet(QStringLiteral("fault-share")))
        settings.faultShare = parser.value(QStringLiteral("fault-share")).toDouble();
    return settings;
}

// What the run never went through: a day whose bookings met no fault of a kind, that queued
// nothing or gave nothing up that the server had booked has shown nothing about that path, so it
// does not pass. Faults on look-ups and syncs do not count: they book nothing.
QStringList untriedPaths(const FaultProxy& proxy, int operations, int queued, int cancelled, int bookedThenGivenUp)
{
    QStringList untried;
    if (operations == 0)
        untried << QStringLiteral("no operation ran");
    for (int kind = 1; kind < test::faultKinds; ++kind) {
        if (proxy.bookingFaultCount(Fault(kind)) == 0)
            untried << QStringLiteral("no fault \"%1\" on a booking").arg(QString::fromLatin1(test::faultName(Fault(kind))));
    }
    if (queued == 0)
        untried << QStringLiteral("no sale queued offline");
    if (cancelled == 0)
        untried << QStringLiteral("no operation given up");
    if (bookedThenGivenUp == 0)
        untried << QStringLiteral("no operation given up after the server booked it");
    return untried;
}

// How many invoices the server holds under a client transaction id, in any shop.
int invoicesUnder(demo::DemoServer& server, const QString& transactionId)
{
    int count = 0;
    for (const demo::DemoShop& shop : server.data().shops) {
        for (const demo::DemoInvoice& invoice : shop.invoices)
            count += invoice.clientTransactionId == transactionId ? 1 : 0;
    }
    return count;
}

QCoro::Task<std::unique_ptr<soak::SoakClient>> signedInClient(const QString& baseUrl, const QString& storeFile)
{
    auto client = std::make_unique<soak::SoakClient>(baseUrl, storeFile, requestTimeout);
    if (!co_await client->session.login(QStringLiteral("owner"), QStringLiteral("Owner@123")))
        throw std::runtime_error("the soak's owner could not sign in");
    co_return client;
}

QCoro::Task<int> runSoakDay(const SoakSettings& settings)
{
    demo::DemoServer server;
    if (server.listen() == 0)
        throw std::runtime_error("the demo server cannot listen");
    FaultProxy proxy(server.baseUrl(), settings.seed);
    if (!proxy.listen())
        throw std::runtime_error("the fault proxy cannot listen");
    proxy.setHoldLimit(requestTimeout * 3);
    QTemporaryDir folder;
    const QString storeFile = folder.filePath(QStringLiteral("trovel.sqlite"));

    QElapsedTimer clock;
    clock.start();
    const std::function<bool(QString)> reachedServer = [&proxy](QString key) { return proxy.reachedServer(key); };
    soak::SoakDay day(settings.seed, 30, reachedServer);
    std::unique_ptr<soak::SoakClient> client = co_await signedInClient(proxy.baseUrl(), storeFile);
    co_await day.prepare(*client);

    proxy.setFaultShare(settings.faultShare);
    int restarts = 0;
    for (int number = 1; number <= settings.operations; ++number) {
        proxy.setBooking(true);
        co_await day.runOperation(*client, number);
        proxy.setBooking(false);
        if (number % syncEvery == 0)
            co_await day.syncOutbox(*client);
        if (number % restartEvery == 0 && number < settings.operations) {
            client.reset();
            client = co_await signedInClient(proxy.baseUrl(), storeFile);
            ++restarts;
        }
    }
    proxy.setFaultShare(0);
    const std::function<int(QString)> invoicesByKey = [&server](QString key) { return invoicesUnder(server, key); };
    const soak::BooksCheck check = co_await day.drainAndCompare(*client, invoicesByKey);
    // The client goes first, and the proxy only once it serves nothing: a proxy destroyed under
    // a connection it serves would be resumed after its end.
    client.reset();
    for (int wait = 0; wait < 500 && !proxy.idle(); ++wait)
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));

    std::map<soak::Kind, int> byKind;
    int cancelled = 0;
    int bookedThenGivenUp = 0;
    int queued = 0;
    for (const soak::Operation& operation : day.operations()) {
        ++byKind[operation.kind];
        cancelled += operation.cancelled;
        bookedThenGivenUp += operation.cancelled && proxy.reachedServer(operation.givenUpKey) ? 1 : 0;
        queued += operation.queued;
    }
    std::printf("operations: %d (", settings.operations);
    for (const auto& [kind, count] : byKind)
        std::printf("%s %d; ", soak::kindName(kind), count);
    std::printf("%d queued offline, %d given up, %d of them booked), %d restarts\n", queued, cancelled,
                bookedThenGivenUp, restarts);
    std::printf("requests: %d, faults: %d (", proxy.requestCount(), proxy.faultTotal());
    for (int kind = 1; kind < test::faultKinds; ++kind)
        std::printf("%s %d, %d on bookings%s", test::faultName(Fault(kind)), proxy.faultCount(Fault(kind)),
                    proxy.bookingFaultCount(Fault(kind)), kind + 1 < test::faultKinds ? "; " : ")\n");
    std::printf("lost: %d, doubled: %d, refused: %d\n", check.lost, check.doubled, day.refusals());
    std::printf("wall time: %.1f s, seed: %u\n", double(clock.elapsed()) / 1000, settings.seed);
    for (const QString& finding : check.findings)
        std::printf("  %s\n", qPrintable(finding));
    const QStringList untried = untriedPaths(proxy, int(day.operations().size()), queued, cancelled, bookedThenGivenUp);
    for (const QString& path : untried)
        std::printf("  not tried: %s\n", qPrintable(path));
    std::fflush(stdout);
    const bool sound = check.lost == 0 && check.doubled == 0 && check.findings.isEmpty() && day.refusals() == 0;
    co_return sound && untried.isEmpty() ? 0 : 1;
}

// Parameters, not lambda captures: the coroutine outlives the expression that starts it.
QCoro::Task<> runThenQuit(SoakSettings settings, int* exitCode)
{
    try {
        *exitCode = co_await runSoakDay(settings);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "fault soak: %s\n", failure.what());
    }
    QCoreApplication::exit(*exitCode);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SoakSettings settings = readSettings(app);
    int exitCode = 2;
    QTimer::singleShot(0, &app, [&] { detach(runThenQuit(settings, &exitCode)); });
    app.exec();
    return exitCode;
}
