// A shop's day through a stream of injected faults against the demo server, which really books:
// sales posted directly and sales rung up through the counter's cart panel and checkout (cash,
// credit, credit over the limit with an override, splits of two and three tenders), returns,
// new customers, receipts, supplier payments and cash movements. A sale that cannot reach the
// server is queued in the outbox, which is synced now and then, once in a while as the cashier
// signs out; staff review what the server turned down (outbox_review.h). Staff submit the same
// write again after every failure until the answer is definite, and now and then give up after
// the server says it failed; the cashier presses the checkout again after a failure shown,
// tries to change the cart while a sale is posted, and sometimes leaves the counter meanwhile. Every 100 operations the program is dropped and made
// anew over the same store file, as after a crash. At the end the faults stop, the outbox drains
// and the server's books are compared with what was meant, as it was meant when it went out:
// each sale booked exactly once under the ids it went out under, with what it was charged with;
// every other operation once, nothing given up booked unless the server had it before failing.
// Exits non-zero on any loss, double, wrong content or refusal, and when a road was never
// tried. The proxy places every fault kind on the first posts of each kind of sale and the day
// gives the first booked failure of each kind up, whatever the seed; the counter takes its
// paths in turn.
//
//   fault_soak [--operations N] [--seed S] [--fault-share P]
#include "counter_till.h"
#include "demo_data.h"
#include "demo_server.h"
#include "fault_proxy.h"
#include "sale_books.h"
#include "soak_client.h"
#include "soak_day.h"
#include "soak_report.h"
#include "state_wait.h"

#include "core/async/detach.h"

#include <QCoro/QCoroTimer>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

using namespace trovel;
using trovel::test::FaultProxy;

// A held reply is dropped by the proxy after this; the client's own timeout is the program's,
// far longer, so that no wait of the soak is bound by the clock.
constexpr std::chrono::milliseconds holdLimit{250};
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

// Failures that reached the uncaught-error hook: each a step of the program that broke.
int uncaughtErrors = 0;
QtMessageHandler printMessage = nullptr;

void countUncaughtErrors(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("Uncaught error: ")))
        ++uncaughtErrors;
    printMessage(type, context, message);
}

QSet<QString> invoiceIds(demo::DemoServer& server)
{
    QSet<QString> ids;
    for (const demo::DemoShop& shop : server.data().shops) {
        for (const demo::DemoInvoice& invoice : shop.invoices)
            ids.insert(invoice.id);
    }
    return ids;
}

std::vector<const demo::DemoInvoice*> invoicesBookedSince(demo::DemoServer& server, const QSet<QString>& before)
{
    std::vector<const demo::DemoInvoice*> booked;
    for (const demo::DemoShop& shop : server.data().shops) {
        for (const demo::DemoInvoice& invoice : shop.invoices) {
            if (!before.contains(invoice.id))
                booked.push_back(&invoice);
        }
    }
    return booked;
}

// The screens closed, then until nothing is under way: no request at the proxy through a few
// turns of the event loop (a request that met a closed connection is sent again within one),
// and the store done with what it was given before. A client dropped then leaves nothing of its
// own to be resumed after its end.
QCoro::Task<> settle(soak::SoakClient& client, FaultProxy& proxy)
{
    constexpr int quietTurns = 10;
    client.desk.leave();
    for (int quiet = 0; quiet < quietTurns;) {
        if (!proxy.idle()) {
            soak::StateWait idle(QStringLiteral("the requests under way to end"));
            idle.wakeOn(&proxy, &FaultProxy::becameIdle);
            co_await idle.until([&proxy] { return proxy.idle(); });
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        quiet = proxy.idle() ? quiet + 1 : 0;
    }
    co_await client.outbox->pendingInvoiceCount();
}

QCoro::Task<int> runSoakDay(const SoakSettings& settings)
{
    demo::DemoServer server;
    if (server.listen() == 0)
        throw std::runtime_error("the demo server cannot listen");
    FaultProxy proxy(server.baseUrl(), settings.seed);
    if (!proxy.listen())
        throw std::runtime_error("the fault proxy cannot listen");
    proxy.setHoldLimit(holdLimit);
    QTemporaryDir folder;
    const QString storeFile = folder.filePath(QStringLiteral("trovel.sqlite"));

    QElapsedTimer clock;
    clock.start();
    soak::CounterTill till(proxy, settings.seed);
    soak::SoakDay day(settings.seed, 30, proxy, till);
    std::unique_ptr<soak::SoakClient> client = co_await soak::signedInClient(proxy, storeFile);
    co_await day.prepare(*client);
    co_await till.prepare(*client);
    const QSet<QString> invoicesBefore = invoiceIds(server);

    proxy.setFaultShare(settings.faultShare);
    soak::DayOutcome outcome;
    outcome.operations = settings.operations;
    outcome.seed = settings.seed;
    for (int number = 1; number <= settings.operations; ++number) {
        co_await day.runOperation(*client, number);
        if (number % syncEvery == 0)
            co_await day.syncOutbox(*client);
        if (number % restartEvery == 0 && number < settings.operations) {
            co_await settle(*client, proxy);
            client.reset();
            client = co_await soak::signedInClient(proxy, storeFile);
            ++outcome.restarts;
        }
    }
    proxy.setFaultShare(0);
    outcome.leftInOutbox = co_await day.drain(*client);
    outcome.others = co_await day.compareOthers(*client);
    std::vector<const soak::SaleRecord*> sales;
    for (const soak::SaleRecord& sale : day.sales())
        sales.push_back(&sale);
    for (const soak::SaleRecord& sale : till.sales())
        sales.push_back(&sale);
    outcome.sales = soak::compareSales(sales, invoicesBookedSince(server, invoicesBefore));
    // The client goes first, and the proxy only once it serves nothing: a proxy destroyed under
    // a connection it serves would be resumed after its end.
    co_await settle(*client, proxy);
    client.reset();
    outcome.wallSeconds = double(clock.elapsed()) / 1000;
    outcome.uncaughtErrors = uncaughtErrors;
    co_return soak::reportDay(outcome, proxy, day, till);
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
    // The counter's widgets need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    printMessage = qInstallMessageHandler(countUncaughtErrors);
    const SoakSettings settings = readSettings(app);
    int exitCode = 2;
    QTimer::singleShot(0, &app, [&] { detach(runThenQuit(settings, &exitCode)); });
    app.exec();
    return exitCode;
}
