// The long stock lists over 10,000 products. Goals: one keystroke in stock management's search
// re-filters and repaints in under 50 ms; the Reports Stock tab shows within 300 ms of its reply
// (measured here from the request, over loopback); the stock-on-hand CSV is built in under 100 ms.
#include "core/export/csv_export.h"
#include "core/local/in_memory_local_database.h"
#include "core/session/in_memory_key_value_store.h"
#include "core/session/key_value_store_view.h"
#include "core/session/secure_storage.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/reports/report_exports.h"
#include "features/reports/report_list_tabs.h"
#include "features/reports/stock_management_screen.h"
#include "root/root_services.h"
#include "run_task.h"
#include "shared/reports/reports_api.h"
#include "test_app.h"

#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <memory>

namespace {

using namespace trovel;
using trovel::test::FakeApiServer;
using trovel::test::FakeReply;
using trovel::test::TestWindow;

// Times three uses of long stock lists: filtering on a keystroke, reloading a tab, and building a
// CSV. All three go through theShop(), which on first use starts a loopback server with two
// prepared reports, signs in, and creates the services and one window that the benchmarks share.
// The two screen benchmarks wait for loading to end before their loops and paint inside every
// pass. The shop lives until the callback given in main releases it.
constexpr int productCount = 10000;

const char* const stockStatuses[] = {"OK", "OK", "OK", "LOW_STOCK", "OUT_OF_STOCK"};

Json stockSummaryReply()
{
    Json products = Json::array();
    for (int i = 0; i < productCount; ++i) {
        const std::string n = std::to_string(i);
        // Status follows i % 5 alone, not the quantity: product 4 has 4.5 on hand and is still
        // OUT_OF_STOCK.
        products.push_back({{"product_id", "prod-" + n},
                            {"sku", "FEED-" + n},
                            {"name", "Cattle feed pellets grade " + n},
                            {"uom_code", "BAG"},
                            {"on_hand_qty", std::to_string(i % 97) + ".5"},
                            {"reorder_level", "12.5"},
                            {"status", stockStatuses[i % 5]},
                            {"stock_alert_enabled", i % 7 != 0}});
    }
    // Written by hand to match stockStatuses: one entry in five is low and one in five is out, so
    // 10,000 products give 2,000 of each. Change them together with productCount.
    return {{"products", std::move(products)}, {"low_stock_count", 2000}, {"out_of_stock_count", 2000}};
}

Json stockOnHandReply()
{
    Json products = Json::array();
    for (int i = 0; i < productCount; ++i) {
        const std::string n = std::to_string(i);
        Json line{{"product_id", "prod-" + n},     {"sku", "FEED-" + n},         {"name", "Cattle feed, grade " + n},
                  {"total_available", std::to_string(i % 311) + ".250"}, {"batch_count", 1 + i % 4},
                  {"expiring_within_30_days", i % 9 == 0}};
        // Every third product has no expiry key at all. For the others the month is one digit from
        // 2 to 9, so the fixed 0 before it makes a valid date: product 8 gets 2026-09-15.
        if (i % 3 != 0)
            line["nearest_expiry"] = "2026-0" + std::to_string(1 + i % 9) + "-15";
        products.push_back(std::move(line));
    }
    return {{"products", std::move(products)}};
}

// The root services against a loopback server that serves both reports.
struct Shop {
    // The order matters on destruction, which runs from the bottom up: the window and its screens
    // go first, then the services, then the database, sessions, stores and server they were built
    // on.
    FakeApiServer server;
    InMemoryKeyValueStore secureStore;
    SecureStorage secureStorage{secureStore};
    SessionHolder sessions;
    InMemoryLocalDatabase localDatabase{sessions};
    std::unique_ptr<AppServices> services;
    std::unique_ptr<TestWindow> window;

    Shop()
    {
        // Has to come before baseUrl() is read for the services below.
        server.listen();
        server.on("GET", "/api/v1/reports/stock-summary", FakeReply::ok(stockSummaryReply()));
        server.on("GET", "/api/v1/reports/stock-on-hand", FakeReply::ok(stockOnHandReply()));
        sessions.begin(SessionTokens{QString(), QStringLiteral("bench-access-token"), std::nullopt});
        // The lambda keeps this, so a Shop must stay at its address; theShop() holds it through a
        // pointer. Each view it makes is over the same secureStore.
        services = std::make_unique<RootServices>(server.baseUrl(), sessions, secureStorage, localDatabase,
                                                 [this] { return std::make_unique<KeyValueStoreView>(secureStore); });
        window = std::make_unique<TestWindow>(QSize(1100, 800));
    }
};

// A pointer and not a static object, so that main can release the shop before it returns instead
// of leaving it to static destruction.
std::unique_ptr<Shop> shop;

Shop& theShop()
{
    if (!shop)
        shop = std::make_unique<Shop>();
    return *shop;
}

// Returns at once if done() already holds; there is no time limit, so a condition that stays false
// keeps it looping.
void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

void settleAndPaint(QWidget* widget)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    widget->repaint();
}

// One keystroke, typed then taken back in turn, over the loaded summary.
void stockManagementKeystroke(benchmark::State& state)
{
    Shop& s = theShop();
    auto* screen = new StockManagementScreen(*s.services);
    // Clears away the screens of an earlier benchmark, as the window is shared.
    s.window->navigator().pushAndRemoveAll(screen);
    waitUntil([screen] { return !screen->isLoading(); });
    // Found by object name, so this string must match the one the screen sets.
    auto* field = screen->findChild<QLineEdit*>("stock_search_field");
    settleAndPaint(screen);
    bool typed = false;
    for (auto _ : state) {
        // Taking the letter back every second pass keeps the text at either nothing or "c", so the
        // field does not grow with the number of passes.
        if (typed)
            field->backspace();
        else
            field->insert(QStringLiteral("c"));
        typed = !typed;
        settleAndPaint(screen);
    }
    // Counted after the last pass: an odd number of passes leaves the letter typed, an even number
    // leaves the field empty.
    state.counters["shown"] = static_cast<double>(screen->lines().rowCount());
}

// From the request to the 10,000 cards laid out and painted.
void stockTabShows(benchmark::State& state)
{
    Shop& s = theShop();
    auto* tab = new StockOnHandTab(*s.services);
    s.window->navigator().pushAndRemoveAll(tab);
    // Lets a load already under way finish, so that it does not overlap with the first timed one.
    waitUntil([tab] { return !tab->isLoading(); });
    for (auto _ : state) {
        trovel::test::runTask(tab->load());
        settleAndPaint(tab);
    }
    state.counters["cards"] = static_cast<double>(tab->model().cards().size());
}

void stockOnHandCsv(benchmark::State& state)
{
    // Fetched and parsed once, outside the loop, so the time is that of the export alone.
    const std::vector<StockOnHandLine> lines =
        trovel::test::runTask(ReportsApi(theShop().services->apiClient()).stockOnHand());
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fixed date keeps the export the same whatever day it runs.
        const CsvExport file = stockOnHandExport(lines, QDate(2026, 3, 31));
        // The conversion to UTF-8 is inside the clock, and its size feeds the counter below.
        bytes = buildCsv(file.headers, file.rows).toUtf8().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(stockManagementKeystroke)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
// The count is fixed at 5 passes in each of 3 repetitions, 15 loads in all; the other two leave
// the number of passes to the library.
BENCHMARK(stockTabShows)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(stockOnHandCsv)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The reset does nothing if no benchmark created the shop, as when a filter selects none.
    return trovel::bench::runWidgetBenchmarks(argc, argv, [] { shop.reset(); });
}
