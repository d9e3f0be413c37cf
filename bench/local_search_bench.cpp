// Offline product search over a cache of 100,000 products, as the counter runs it when the
// server cannot be reached. Goal: median under 5 ms in memory, under 20 ms in SQLite.
#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/session_holder.h"

#include "cached_products.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>


namespace {

using namespace trovel;
using trovel::bench::cachedProducts;

// Times one product search against two local stores, one in memory and one in SQLite, that hold
// the same rows under the same session. The benchmarks reach them through stores(), so the first
// one to run creates the application object and fills both, and later ones reuse them. Each
// wrapper hands its store to search(), where only the lookup itself is inside the timed loop.
struct Stores {
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
    // members stand before app and outlive it.
    int argc = 1;
    char name[6] = "bench";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    // Members are destroyed in reverse order: sqlite goes first, then the sessions it was given,
    // and only then is the folder holding its file removed.
    QTemporaryDir dir;
    SessionHolder sessions;
    InMemoryLocalDatabase memory{sessions};
    std::unique_ptr<SqliteLocalDatabase> sqlite;

    Stores()
    {
        sessions.begin(SessionTokens{QStringLiteral("tenant-bench"), std::nullopt, std::nullopt});
        sqlite = SqliteLocalDatabase::open(dir.filePath(QStringLiteral("trovel.sqlite")), sessions);
        const std::vector<Json> rows = cachedProducts();
        QCoro::waitFor(memory.upsertProducts(rows));
        QCoro::waitFor(sqlite->upsertProducts(rows));
    }
};

Stores& stores()
{
    // Built on the first call, from inside a benchmark, and finished before search() starts its
    // loop, so filling the stores is not timed.
    static Stores instance;
    return instance;
}

void search(benchmark::State& state, LocalDatabase& store, const char* query)
{
    const QString text = QString::fromUtf8(query);
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<Json> rows = QCoro::waitFor(store.searchProductsLocal(text, 50));
        found = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(found);
}

void inMemory(benchmark::State& state, const char* query) { search(state, stores().memory, query); }
void inSqlite(benchmark::State& state, const char* query) { search(state, *stores().sqlite, query); }

}  // namespace

// store is the name of a wrapper function and label becomes part of the benchmark's name; nine
// repetitions give the median that the goal is set for.
#define TROVEL_SEARCH_BENCH(store, label, query)                                                           \
    BENCHMARK_CAPTURE(store, label, query)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)

TROVEL_SEARCH_BENCH(inMemory, empty_query, "");
TROVEL_SEARCH_BENCH(inMemory, sku_prefix, "FEED-0421");
TROVEL_SEARCH_BENCH(inMemory, name_infix, "pellet");
TROVEL_SEARCH_BENCH(inMemory, no_match, "oats");  // the slowest road: every product is compared
TROVEL_SEARCH_BENCH(inSqlite, empty_query, "");
TROVEL_SEARCH_BENCH(inSqlite, sku_prefix, "FEED-0421");
TROVEL_SEARCH_BENCH(inSqlite, name_infix, "pellet");
TROVEL_SEARCH_BENCH(inSqlite, no_match, "oats");
