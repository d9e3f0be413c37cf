// The console's tenant list over 5,000 tenants: from the reply to the list shown (every card made
// anew, as the tenants changed since the last load), and one keystroke of the filter, which
// re-filters and lays the grid out again. Goals: under 300 ms and under 50 ms.
#include "console_fixture.h"
#include "features/platform/tenant_list_screen.h"

#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <array>
#include <memory>

namespace {

using namespace trovel;
using trovel::test::ConsoleFixture;
using trovel::test::FakeReply;

constexpr int tenantCount = 5000;
const QString tenantsPath = QStringLiteral("/api/v1/platform/tenants");
const char* const cities[] = {"Erode", "Salem", "Madurai", "Thanjavur", "Tiruppur", "Karur", "Namakkal"};
const char* const statuses[] = {"ACTIVE", "ACTIVE", "ACTIVE", "SUSPENDED", "PENDING_KYC"};

// 5,000 tenants; a second round gives them other ids, so none of the cards shown can stay.
FakeReply tenantList(int round)
{
    Json tenants = Json::array();
    for (int i = 0; i < tenantCount; ++i) {
        tenants.push_back({{"id", QStringLiteral("t-%1-%2").arg(round).arg(i).toStdString()},
                           {"legal_name", QStringLiteral("Agro Feeds %1").arg(i).toStdString()},
                           {"trade_name", i % 3 ? Json(nullptr) : Json(QStringLiteral("Kisan %1").arg(i).toStdString())},
                           {"city", cities[i % 7]},
                           {"status", statuses[i % 5]},
                           {"plan_code", i % 2 ? "PRO" : "TRIAL"},
                           {"plan_expires_at", nullptr},
                           {"user_count", i % 40},
                           {"created_at", "2025-01-02T03:04:05Z"}});
    }
    return FakeReply::ok({{"tenants", std::move(tenants)}});
}

struct Console {
    ConsoleFixture fixture{QSize(1280, 900)};
    TenantListScreen* list = nullptr;
    int round = 0;

    Console()
    {
        fixture.server.on("GET", tenantsPath, tenantList(round));
        list = fixture.open<TenantListScreen>();
        while (list->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    void settleAndPaint()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        list->repaint();
    }
};

std::unique_ptr<Console> console;

Console& shown()
{
    if (!console)
        console = std::make_unique<Console>();
    return *console;
}

void replyToShown(benchmark::State& state)
{
    Console& c = shown();
    for (auto _ : state) {
        state.PauseTiming();
        c.fixture.server.on("GET", tenantsPath, tenantList(++c.round));
        state.ResumeTiming();
        trovel::test::runTask(c.list->load());
        c.settleAndPaint();
    }
    state.counters["tenants"] = double(c.list->tenants().size());
}

void keystroke(benchmark::State& state)
{
    Console& c = shown();
    auto* field = c.list->findChild<QLineEdit*>(QStringLiteral("tenant_search_field"));
    // Narrower and wider again, as typing and deleting go: thousands of cards, then hundreds.
    const std::array<QString, 4> typed{QStringLiteral("a"), QStringLiteral("agro 1"), QStringLiteral("agro 12"),
                                       QStringLiteral("salem")};
    std::size_t turn = 0;
    for (auto _ : state) {
        field->setText(typed[turn % typed.size()]);
        ++turn;
        c.settleAndPaint();
    }
    field->clear();
}

}  // namespace

BENCHMARK(replyToShown)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(keystroke)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return trovel::bench::runWidgetBenchmarks(argc, argv, [] { console.reset(); });
}
