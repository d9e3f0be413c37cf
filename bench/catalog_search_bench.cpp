// Type-to-results at the counter while the server cannot be reached: from the moment the
// search field's pause ends to the catalogue list painted, over a cache of 100,000 products.
// Goal: median under 16 ms.
#include "core/local/in_memory_local_database.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/pos/catalog_panel.h"
#include "run_task.h"
#include "test_app.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <array>
#include <cstdint>
#include <memory>

namespace {

using namespace trovel;
using trovel::test::FakeApiServer;
using trovel::test::TestServices;
using trovel::test::TestWindow;

constexpr int productCount = 100000;

// The cache of the local search benchmark: sku "FEED-000123", names mixing capitals and small
// letters, a Tamil name on a third of the products, every tenth product inactive.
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

// The catalogue panel in a window, its server unreachable and its cache full.
struct Counter {
    int argc = 1;
    char name[6] = "bench";
    char* argv[1] = {name};
    bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app{argc, argv};
    TestServices services{FakeApiServer::refusingBaseUrl()};
    std::unique_ptr<TestWindow> window;
    CatalogPanel* panel = nullptr;

    Counter()
    {
        services.secureStore.set("access_token", "bench-access-token");
        trovel::test::runTask(services.localDatabase.upsertProducts(cachedProducts()));
        window = std::make_unique<TestWindow>(QSize(920, 800));
        panel = new CatalogPanel(*services);
        window->navigator().pushAndRemoveAll(panel);
        while (panel->isLoading() || panel->isLoadingCategories())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

Counter& counter()
{
    static Counter instance;
    return instance;
}

// What the pause's end sets off: the search, the list updated, its layout settled and painted.
void searchAndPaint(benchmark::State& state, const char* first, const char* second)
{
    Counter& c = counter();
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

}  // namespace

#define TROVEL_CATALOG_BENCH(label, first, second)                                                      \
    BENCHMARK_CAPTURE(searchAndPaint, label, first, second)                                            \
        ->Repetitions(9)                                                                               \
        ->ReportAggregatesOnly(true)                                                                   \
        ->Unit(benchmark::kMillisecond)

TROVEL_CATALOG_BENCH(name_infix, "cattle feed", "goat pellets");
TROVEL_CATALOG_BENCH(sku_prefix, "FEED-0421", "FEED-0987");
TROVEL_CATALOG_BENCH(everything, "", "a");
TROVEL_CATALOG_BENCH(no_match_and_back, "oats", "pellet");  // every card hidden, then shown again
