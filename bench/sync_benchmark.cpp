// Sending 1,000 queued sales to a server on loopback, against a bare loop that makes the same
// 2,000 requests with QNetworkAccessManager alone. Goal: the sync takes at most 1.10 times as
// long as the bare loop (the median of "vs_bare"). The secure store answers after a delay, as
// the platform's does.
#include "delayed_key_value_store.h"

#include "core/api/api_client.h"
#include "core/async/worker_thread.h"
#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/secure_storage.h"
#include "core/session/session_holder.h"
#include "fake_api_server.h"
#include "run_task.h"
#include "shared/sales/sync_service.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using namespace trovel;
using trovel::test::FakeApiServer;
using trovel::test::FakeReply;

constexpr int saleCount = 1000;
// What one call of the platform's secure store takes on a quiet machine.
constexpr std::chrono::milliseconds keychainDelay{3};
const QString quotePath = QStringLiteral("/api/v1/pos/quote");
const QString invoicesPath = QStringLiteral("/api/v1/pos/invoices");
const Json saleLines = Json::array({{{"product_id", "prod-000123"}, {"quantity", "2.5"}},
                                    {{"product_id", "prod-004567"}, {"quantity", "1"}},
                                    {{"product_id", "prod-008910"}, {"quantity", "12"}}});

QString saleId(int i) { return QStringLiteral("3f6c1a52-8d4e-4b7a-9c1e-%1").arg(i, 12, 10, QLatin1Char('0')); }

QString payload(const QString& id)
{
    Json sale = Json::object();
    sale["client_transaction_id"] = toStd(id);
    sale["location_id"] = "loc-main";
    sale["tender_method"] = "CASH";
    sale["customer_id"] = nullptr;
    sale["lines"] = saleLines;
    return fromStd(sale.dump());
}

// The server answers from a thread of its own, as a real one answers from another machine: on the
// client's thread, every piece of the client's own work would also hold up the server's replies.
struct Shop {
    int argc = 1;
    char name[6] = "bench";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    WorkerThread serverThread{QStringLiteral("fake-server")};
    std::unique_ptr<FakeApiServer> server;  // lives on serverThread
    QString baseUrl;
    bench::DelayedKeyValueStore secrets{keychainDelay};
    SecureStorage storage{secrets};
    SessionHolder sessions;
    std::unique_ptr<ApiClient> api;

    Shop()
    {
        serverThread.runAndWait([this] {
            server = std::make_unique<FakeApiServer>();
            server->listen();
            server->on("POST", quotePath,
                       FakeReply::ok({{"taxable_total", "1000"}, {"tax_total", "180"}, {"grand_total", "1180.00"}}));
            server->on("POST", invoicesPath,
                       FakeReply::ok({{"invoice_id", "inv-1"}, {"invoice_number", "INV/2025/000123"}}));
            baseUrl = server->baseUrl();
        });
        // Signed in: the session is held in memory, its tokens written to the secure store.
        sessions.begin(SessionTokens{QStringLiteral("tenant-bench"), QStringLiteral("bench-access-token"),
                                     QStringLiteral("bench-refresh-token")});
        test::runTask(storage.saveTokens(QStringLiteral("bench-access-token"), QStringLiteral("bench-refresh-token"),
                                         QStringLiteral("tenant-bench")));
        api = std::make_unique<ApiClient>(baseUrl, sessions, storage);
    }

    ~Shop()
    {
        serverThread.runAndWait([this] { server.reset(); });
    }

    void clearRequests()
    {
        serverThread.runAndWait([this] { server->clearRequests(); });
    }
};

Shop& shop()
{
    static Shop instance;
    return instance;
}

void queueSales(LocalDatabase& outbox)
{
    for (int i = 0; i < saleCount; ++i)
        test::runTask(outbox.enqueueInvoice(saleId(i), payload(saleId(i))));
}

QCoro::Task<> post(QNetworkAccessManager& http, QUrl url, QByteArray body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer bench-access-token");
    request.setTransferTimeout(int(std::chrono::milliseconds(RestChannel::defaultRequestTimeout).count()));
    std::unique_ptr<QNetworkReply> reply(co_await http.post(request, body));
    benchmark::DoNotOptimize(reply->readAll());
}

// The same requests with the same bodies, one after the other, and nothing else.
QCoro::Task<> bareRequests(QNetworkAccessManager& http)
{
    const QUrl quote(shop().baseUrl + quotePath);
    const QUrl invoices(shop().baseUrl + invoicesPath);
    Json quoteBody = Json::object();
    quoteBody["lines"] = saleLines;
    const QByteArray quoteBytes = toJsonBytes(quoteBody);
    for (int i = 0; i < saleCount; ++i) {
        co_await post(http, quote, quoteBytes);
        Json invoice = Json::object();
        invoice["client_transaction_id"] = toStd(saleId(i));
        invoice["location_id"] = "loc-main";
        invoice["lines"] = saleLines;
        invoice["tenders"] = Json::array({{{"method", "CASH"}, {"amount", "1180.00"}}});
        co_await post(http, invoices, toJsonBytes(invoice));
    }
}

template <class Work>
double secondsOf(const Work& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

// Each repetition runs the bare loop right before and right after the sync, so that both meet the
// same load on the machine, which on a shared machine drifts from one second to the next.
// "vs_bare" is the sync's time over the mean of its two bare loops'. Building the outbox before
// and closing it after stay outside the clock.
template <class OpenOutbox>
void timeSyncs(benchmark::State& state, OpenOutbox openOutbox)
{
    shop();  // the application object comes first
    QNetworkAccessManager http;
    for (auto _ : state) {
        QTemporaryDir dir;
        std::unique_ptr<LocalDatabase> outbox = openOutbox(dir);
        queueSales(*outbox);
        SyncService sync(*shop().api, *outbox);

        const auto timeBareLoop = [&http] {
            const double seconds = secondsOf([&] { test::runTask(bareRequests(http)); });
            shop().clearRequests();
            return seconds;
        };
        const double bareBefore = timeBareLoop();
        SyncResult result;
        const double synced = secondsOf([&] { result = test::runTask(sync.syncPendingInvoices()); });
        shop().clearRequests();
        const double bare = (bareBefore + timeBareLoop()) / 2;
        if (result.synced != saleCount)
            state.SkipWithError("not every sale was sent");

        state.SetIterationTime(synced);
        state.counters["bare_ms"] = bare * 1e3;
        state.counters["vs_bare"] = synced / bare;
        outbox.reset();  // closing the store checkpoints its log, which no sync waits for
    }
}

void syncInMemory(benchmark::State& state)
{
    timeSyncs(state, [](QTemporaryDir&) { return std::make_unique<InMemoryLocalDatabase>(shop().sessions); });
}

// The program's own outbox: each queued sale is committed to disk, and the sync writes the sales
// it sent down a batch at a time.
void syncSqlite(benchmark::State& state)
{
    timeSyncs(state, [](QTemporaryDir& dir) -> std::unique_ptr<LocalDatabase> {
        return SqliteLocalDatabase::open(dir.filePath(QStringLiteral("trovel.sqlite")), shop().sessions);
    });
}

}  // namespace

BENCHMARK(syncInMemory)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(syncSqlite)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
