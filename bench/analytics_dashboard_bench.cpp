// The analytics dashboard over an overview of 365 trend days, 20 tenders and 50 best sellers,
// against a loopback server.
// Goals: the screen built and first painted within 100 ms of the reply; a hover over the trend
// repainted in under 16 ms.
//
// openUntilPainted: from the screen's push to its overview painted, wall time on the UI thread;
//   it includes the in-process fake server's answer, so it is an upper bound.
// hoverRepaint: one hovered day on the trend and its repaint.
#include "core/session/secure_storage.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/dashboard/analytics_dashboard_screen.h"
#include "features/dashboard/trend_chart.h"
#include "test_app.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <memory>

namespace {

using namespace trovel;
using trovel::test::FakeApiServer;
using trovel::test::FakeReply;

// The tender list is taken by value and moved into the result, so a caller can pass the same list
// several times and each period gets its own copy.
Json benchPeriod(int invoices, Json tenders)
{
    return {{"invoice_count", invoices}, {"gross_sales", "1000.00"}, {"discount_total", "0.00"},
            {"tax_total", "0.00"},       {"net_sales", "1000.00"},   {"by_tender", std::move(tenders)}};
}

Json largeOverview()
{
    Json tenders = Json::array();
    // The totals rise by 37 from 100.00 for the first tender to 803.00 for the twentieth, so every
    // tender has a different amount.
    for (int i = 0; i < 20; ++i)
        tenders.push_back({{"method", "TENDER-" + std::to_string(i)}, {"total", std::to_string(100 + i * 37) + ".00"}});
    Json trend = Json::array();
    // Going back 364 days, not 365, makes the last of the 365 entries fall on today.
    const QDate first = QDate::currentDate().addDays(-364);
    // The remainders make the curve uneven but repeatable: day 0 sells 6000.50, day 1 6193.50, and
    // day 26 drops back to 6018.50, since 26 * 193 = 5018 leaves 18.
    for (int i = 0; i < 365; ++i)
        trend.push_back({{"date", first.addDays(i).toString(Qt::ISODate).toStdString()},
                         {"invoice_count", 5 + i % 7},
                         {"net_sales", std::to_string(6000 + (i * 193) % 5000) + ".50"}});
    Json top = Json::array();
    // Revenue falls by 1500 a row, from 90000.00 to 16500.00, so the list is already in
    // best-seller order and stays positive. More than 60 rows would take it to zero or below.
    for (int i = 0; i < 50; ++i)
        top.push_back({{"product_id", "p-" + std::to_string(i)}, {"sku", "SKU-" + std::to_string(i)},
                       {"name", "Cattle feed pellets " + std::to_string(i) + " kg"}, {"qty_sold", "12"},
                       {"revenue", std::to_string(90000 - i * 1500) + ".00"}});
    Json debtors = Json::array();
    Json creditors = Json::array();
    Json invoices = Json::array();
    // Ten rows of each kind agree with the totals sent below: 10 * 1200.00 is 12000.00 receivable
    // and 10 * 800.00 is 8000.00 payable. Change the count or the amounts together with those
    // totals.
    for (int i = 0; i < 10; ++i) {
        debtors.push_back({{"customer_id", "c"}, {"name", "Debtor " + std::to_string(i)}, {"balance", "1200.00"},
                           {"credit_limit", "0.00"}});
        creditors.push_back({{"supplier_id", "s"}, {"name", "Creditor " + std::to_string(i)}, {"payable", "800.00"}});
        invoices.push_back({{"invoice_number", "INV-" + std::to_string(i)}, {"customer_name", nullptr},
                            {"grand_total", "118.00"}, {"payment_status", i % 2 ? "PAID" : "CREDIT"},
                            {"finalized_at", "2026-12-14T10:15:00Z"}});
    }
    // The stock counts add up as well: 100 + 15 + 5 = 120 products.
    return {{"today", benchPeriod(12, tenders)},
            {"yesterday", benchPeriod(10, tenders)},
            {"last_30_days", benchPeriod(300, tenders)},
            {"sales_trend", trend},
            {"top_products", top},
            {"stock_health", {{"total_products", 120}, {"in_stock", 100}, {"low_stock", 15}, {"out_of_stock", 5},
                              {"total_stock_value", "1250000.00"}}},
            {"receivables", debtors},
            {"total_receivables", "12000.00"},
            {"payables", creditors},
            {"total_payables", "8000.00"},
            {"recent_invoices", invoices}};
}

// Holds the application, the fake server and the window for the whole run. The order of the
// members matters: the platform variable is set before QApplication reads it, and the widgets,
// declared last, are destroyed before the application. QApplication keeps references to argc and
// argv, so they are members that outlive it.
struct Dashboard {
    int argc = 1;
    char name[6] = "bench";
    char* argv[1] = {name};
    bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app{argc, argv};
    FakeApiServer server;
    std::unique_ptr<test::TestServices> services;
    std::unique_ptr<test::TestWindow> window;

    Dashboard()
    {
        TrendChart::setAnimated(false);
        server.listen();
        // The reply is built once here, so the cost of making the JSON is not part of any measured
        // time.
        server.on("GET", QStringLiteral("/api/v1/reports/dashboard"), FakeReply::ok(largeOverview()));
        services = std::make_unique<test::TestServices>(server.baseUrl());
        services->holdSession(QStringLiteral("bench"));
        window = std::make_unique<test::TestWindow>(QSize(1280, 800));
    }

    // Pushes a fresh screen and runs the loop until its overview is painted.
    AnalyticsDashboardScreen* open()
    {
        auto* screen = new AnalyticsDashboardScreen(**services);
        window->navigator().push(screen);
        QElapsedTimer limit;
        limit.start();
        // Gives up after 10 seconds, so a lost reply cannot hang the run. The screen is then
        // returned without an overview, which the caller can see from overview().
        while (!screen->overview() && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // repaint() paints before it returns, where update() would only queue the paint and let it
        // slip out of the caller's timing.
        window->window().repaint();
        return screen;
    }
};

// Points at the instance owned by main, which must set it before the benchmarks run, as
// dashboard() dereferences it unchecked.
Dashboard* s_dashboard = nullptr;

Dashboard& dashboard()
{
    return *s_dashboard;
}

void openUntilPainted(benchmark::State& state)
{
    Dashboard& d = dashboard();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        AnalyticsDashboardScreen* screen = d.open();
        // The library expects seconds: 25,000,000 ns becomes 0.025 and is reported as 25 ms. The
        // time is taken here so that the check and the pop below are not counted.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // SkipWithError does not leave the loop body, so the screen is still popped after a
        // failure.
        if (!screen->overview())
            state.SkipWithError("the overview did not arrive");
        d.window->navigator().pop();
        // Handles what the pop queued now, before the next round's timer starts.
        QCoreApplication::processEvents();
    }
}

void hoverRepaint(benchmark::State& state)
{
    Dashboard& d = dashboard();
    // Opened once, outside the loop, so loading the overview is not counted as hover time.
    AnalyticsDashboardScreen* screen = d.open();
    auto* trend = screen->findChild<TrendChart*>(QStringLiteral("dashboard_trend_chart"));
    if (!trend) {
        state.SkipWithError("no trend chart");
        return;
    }
    int day = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Each round hovers a different day, so there is a change to draw. The remainder keeps the
        // index within the 365 trend entries; the 200 iterations set below use days 0 to 199.
        trend->hover(day++ % 365);
        trend->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

}  // namespace

// With manual timing the iteration count is fixed, so each of the three repetitions opens exactly
// 20 screens.
BENCHMARK(openUntilPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(hoverRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The application ends before the process's exit handlers run, as Qt's font cache needs.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Dashboard instance;
    s_dashboard = &instance;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
