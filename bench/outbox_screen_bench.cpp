// The outbox screen over 1,000 queued sales (a long outage): from opening the screen to the list
// painted. Goal: under 100 ms.
#include "core/local/in_memory_local_database.h"
#include "core/theme/app_theme.h"
#include "features/sync/outbox_screen.h"
#include "run_task.h"
#include "test_app.h"

#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <memory>

namespace {

using namespace trovel;
using trovel::test::TestServices;
using trovel::test::TestWindow;

// Times opening a screen over a filled outbox, up to the moment it is painted. Each run of
// openToPainted builds an Outbox, which queues all the sales before the clock starts. Every pass
// then pushes a new screen, processes events until it has loaded, and forces layout and paint; the
// screen is removed again with the clock stopped, so that each pass starts from the same window.
constexpr int saleCount = 1000;

// Pads i with zeros to 12 decimal digits, so 42 ends the id in 000000000042 and every id keeps the
// length of a UUID.
QString saleId(int i) { return QStringLiteral("3f6c1a52-8d4e-4b7a-9c1e-%1").arg(i, 12, 10, QLatin1Char('0')); }

// A sale as the checkout queues it: three lines, and every tenth one a split.
QString payload(int i)
{
    Json sale = Json::object();
    sale["client_transaction_id"] = toStd(saleId(i));
    sale["location_id"] = "loc-main";
    sale["tender_method"] = "CASH";
    sale["customer_id"] = nullptr;
    sale["lines"] = Json::array({{{"product_id", "prod-000123"}, {"quantity", "2.5"}},
                                 {{"product_id", "prod-004567"}, {"quantity", "1"}},
                                 {{"product_id", "prod-008910"}, {"quantity", "12"}}});
    // Sales 0, 10, 20 and so on get two tenders, 500.00 + 680.00 = 1180.00, which makes 100 split
    // sales in 1,000.
    if (i % 10 == 0)
        sale["tenders"] = Json::array({{{"method", "CASH"}, {"amount", "500.00"}}, {{"method", "UPI"}, {"amount", "680.00"}}});
    return fromStd(sale.dump());
}

struct Outbox {
    // Declared before window and so destroyed after it: a screen still in the window does not
    // outlive the services it was built on.
    std::unique_ptr<TestServices> services;
    TestWindow window{QSize(1280, 800)};

    Outbox()
    {
        AppTheme::lightTheme().apply(*qApp);
        services = std::make_unique<TestServices>(QStringLiteral("http://127.0.0.1:9"));
        for (int i = 0; i < saleCount; ++i)
            trovel::test::runTask(services->localDatabase.enqueueInvoice(saleId(i), payload(i)));
        // A plain page at the bottom of the stack, for pop() to return to.
        window.navigator().push(new QWidget);
    }
};

void openToPainted(benchmark::State& state)
{
    Outbox outbox;
    for (auto _ : state) {
        auto* screen = new OutboxScreen(**outbox.services);
        outbox.window.navigator().push(screen);
        while (screen->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Layout requests wait in the event queue; delivering them first lets repaint(), which
        // paints before it returns, draw the final geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        outbox.window.window().repaint();

        state.PauseTiming();
        outbox.window.navigator().pop();
        // Carries out pending deleteLater calls here, off the clock, so that they neither pile up
        // nor fall into the next timed pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = saleCount;
}

}  // namespace

BENCHMARK(openToPainted)->Repetitions(5)->Iterations(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return trovel::bench::runWidgetBenchmarks(argc, argv);
}
