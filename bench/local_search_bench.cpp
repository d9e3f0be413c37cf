// Offline product search over a cache of 100,000 products, as the counter runs it when the
// server cannot be reached. Goal: median under 5 ms in memory, under 20 ms in SQLite.
#include "core/local/in_memory_local_database.h"
#include "core/local/sqlite_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/secure_storage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <array>
#include <cstdint>

namespace {

using namespace trovel;

constexpr int productCount = 100000;

// sku "FEED-000123"; names mixing capitals and small letters; a Tamil name on a third of the
// products; every tenth product inactive.
std::vector<Json> cachedProducts()
{
    const std::array<const char*, 8> brands = {"Godrej", "suguna", "Amul", "venky's", "Kapila", "sakthi", "Anmol", "nutri"};
    const std::array<const char*, 8> kinds = {"Cattle Feed",      "poultry mash",    "Goat Pellets",   "fish feed",
                                              "Calf Starter",     "mineral mixture", "Cotton Seed Cake", "groundnut cake"};
    const std::array<const char*, 5> tamil = {"மாட்டுத் தீவனம்", "கோழித் தீவனம்", "ஆட்டுத் தீவனம்", "தவிடு", "புண்ணாக்கு"};
    std::uint32_t random = 12345;
    const auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    std::vector<Json> rows;
    rows.reserve(productCount);
    for (int i = 0; i < productCount; ++i) {
        const std::string number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toStdString();
        const std::string name = std::string(brands[next() % brands.size()]) + " " + kinds[next() % kinds.size()] + " "
                                 + std::to_string(5 * (1 + next() % 10)) + "kg " + number;
        rows.push_back({{"id", "prod-" + number},
                        {"sku", "FEED-" + number},
                        {"name", name},
                        {"local_name_ta", i % 3 == 0 ? Json(tamil[next() % tamil.size()]) : Json()},
                        {"mrp", "1250.5"},
                        {"selling_price", "1199"},
                        {"batch_required", 0},
                        {"loose_sale_allowed", 1},
                        {"active", i % 10 == 9 ? 0 : 1}});
    }
    return rows;
}

struct Stores {
    int argc = 1;
    char name[6] = "bench";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    InMemoryKeyValueStore secrets;
    SecureStorage storage{secrets};
    InMemoryLocalDatabase memory;
    std::unique_ptr<SqliteLocalDatabase> sqlite;

    Stores()
    {
        secrets.set(QString::fromLatin1(SecureStorage::tenantIdKey), QStringLiteral("tenant-bench"));
        sqlite = SqliteLocalDatabase::open(dir.filePath(QStringLiteral("trovel.sqlite")), storage);
        const std::vector<Json> rows = cachedProducts();
        QCoro::waitFor(memory.upsertProducts(rows));
        QCoro::waitFor(sqlite->upsertProducts(rows));
    }
};

Stores& stores()
{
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
