// Type-to-results at the counter while the server cannot be reached: from the moment the
// search field's pause ends to the catalogue list painted, over a cache of 100,000 products, in
// the program's SQLite store and in memory. Goal: median under 16 ms.
#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/key_value_store_view.h"
#include "core/session/secure_storage.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/pos/catalog_panel.h"
#include "root/root_services.h"
#include "run_task.h"
#include "test_app.h"

#include "cached_products.h"

#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <memory>

namespace {

using namespace trovel;
using trovel::bench::cachedProducts;
using trovel::test::FakeApiServer;
using trovel::test::TestWindow;


enum class Cache { sqlite, memory };

// The catalogue panel in a window, its server unreachable and its cache full.
struct Counter {
    QTemporaryDir dir;
    InMemoryKeyValueStore secureStore;
    SecureStorage secureStorage{secureStore};
    SessionHolder sessions;
    std::unique_ptr<LocalDatabase> cache;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<TestWindow> window;
    CatalogPanel* panel = nullptr;

    explicit Counter(Cache kind)
    {
        sessions.begin(SessionTokens{QString(), QStringLiteral("bench-access-token"), std::nullopt});
        if (kind == Cache::sqlite)
            cache = SqliteLocalDatabase::open(dir.filePath(QStringLiteral("trovel.sqlite")), sessions);
        else
            cache = std::make_unique<InMemoryLocalDatabase>(sessions);
        trovel::test::runTask(cache->upsertProducts(cachedProducts()));
        services = std::make_unique<RootServices>(FakeApiServer::refusingBaseUrl(), sessions, secureStorage, *cache,
                                                 [this] { return std::make_unique<KeyValueStoreView>(secureStore); });
        window = std::make_unique<TestWindow>(QSize(920, 800));
        panel = new CatalogPanel(*services);
        window->navigator().pushAndRemoveAll(panel);
        while (panel->isLoading() || panel->isLoadingCategories())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

// Made on first use and gone before the application object (main ends them).
std::unique_ptr<Counter> counters[2];

Counter& counter(Cache kind)
{
    std::unique_ptr<Counter>& made = counters[kind == Cache::sqlite ? 0 : 1];
    if (!made)
        made = std::make_unique<Counter>(kind);
    return *made;
}

// What the pause's end sets off: the search, the list updated, its layout settled and painted.
void searchAndPaint(benchmark::State& state, Cache kind, const char* first, const char* second)
{
    Counter& c = counter(kind);
    const std::array<QString, 2> queries{QString::fromUtf8(first), QString::fromUtf8(second)};
    std::size_t turn = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        trovel::test::runTask(c.panel->search(queries[turn++ % 2]));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        c.panel->repaint();
        shown = c.panel->products().size();
    }
    if (!c.panel->fromCache())
        state.SkipWithError("the list did not come from the cache");
    state.counters["products"] = static_cast<double>(shown);
}

// A store file holding the cache, as a program start finds it.
struct FilledStore {
    QTemporaryDir dir;
    SessionHolder sessions;
    QString path = dir.filePath(QStringLiteral("trovel.sqlite"));

    FilledStore() { trovel::test::runTask(SqliteLocalDatabase::open(path, sessions)->upsertProducts(cachedProducts())); }
};

// The first offline search after the program starts: the store just opened, with its product
// keys on disk. Prepared, the store was told of the tenant at sign-in and the cashier took a
// second to reach the counter; unprepared, the search reads the keys itself.
void firstSearchAfterStart(benchmark::State& state, bool prepared)
{
    static FilledStore filled;
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = SqliteLocalDatabase::open(filled.path, filled.sessions);
        if (prepared) {
            store->prepareProductSearch();
            QElapsedTimer cashier;
            cashier.start();
            while (cashier.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        state.ResumeTiming();
        found = trovel::test::runTask(store->searchProductsLocal(QStringLiteral("cattle feed"), 60)).size();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["products"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK_CAPTURE(firstSearchAfterStart, unprepared, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstSearchAfterStart, prepared_at_sign_in, true)->Iterations(3)->Unit(benchmark::kMillisecond);

#define TROVEL_CATALOG_BENCH(label, kind, first, second)                                                \
    BENCHMARK_CAPTURE(searchAndPaint, label, kind, first, second)                                      \
        ->Repetitions(9)                                                                               \
        ->ReportAggregatesOnly(true)                                                                   \
        ->Unit(benchmark::kMillisecond)

TROVEL_CATALOG_BENCH(sqlite_name_infix, Cache::sqlite, "cattle feed", "goat pellets");
TROVEL_CATALOG_BENCH(sqlite_sku_prefix, Cache::sqlite, "FEED-0421", "FEED-0987");
TROVEL_CATALOG_BENCH(sqlite_everything, Cache::sqlite, "", "a");
TROVEL_CATALOG_BENCH(sqlite_no_match_and_back, Cache::sqlite, "oats", "pellet");  // every card hidden, then shown
TROVEL_CATALOG_BENCH(memory_name_infix, Cache::memory, "cattle feed", "goat pellets");
TROVEL_CATALOG_BENCH(memory_sku_prefix, Cache::memory, "FEED-0421", "FEED-0987");

int main(int argc, char** argv)
{
    return trovel::bench::runWidgetBenchmarks(argc, argv, [] {
        for (std::unique_ptr<Counter>& made : counters)
            made.reset();
    });
}
