// A cart of 200 lines at the counter, one quantity change at a time, against a loopback server.
// Goal: under 16 ms of UI-thread work per change. The 250 ms quote delay is set to 0 here, so
// only work is measured, never the wait.
//
// changeUntilQuoteSent: the change itself (the cart's listeners, the line card, the panel's
//   redraw) and the quote request up to the network layer.
// changeUntilQuoteShown: everything the UI thread does from the change until the reply is shown
//   and painted, summed over the event loop's awake spans; it includes the in-process fake
//   server's own work, so it is an upper bound.
#include "core/session/secure_storage.h"
#include "core/ui/navigator.h"
#include "fake_api_server.h"
#include "features/pos/cart_panel.h"
#include "shared/sales/cart_model.h"
#include "test_app.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace {

using namespace trovel;
using trovel::test::FakeApiServer;
using trovel::test::FakeReply;

constexpr int lineCount = 200;
const QString quotePath = QStringLiteral("/api/v1/pos/quote");

Product product(int i)
{
    Product p;
    p.id = QStringLiteral("prod-%1").arg(i, 6, 10, QLatin1Char('0'));
    p.sku = QStringLiteral("SKU-%1").arg(i);
    p.name = QStringLiteral("Cattle feed pellets %1 kg").arg(i);
    p.sellingPrice = Decimal::parse(QStringLiteral("%1.50").arg(100 + i));
    p.active = true;
    return p;
}

Json quoteReply()
{
    Json lines = Json::array();
    for (int i = 0; i < lineCount; ++i)
        lines.push_back({{"product_id", toStd(product(i).id)},
                         {"product_name", toStd(product(i).name)},
                         {"line_total", "118.00"}});
    return {{"lines", lines}, {"taxable_total", "20000.00"}, {"tax_total", "3600.00"}, {"grand_total", "23600.00"}};
}

// Sums the time the UI thread spends awake, between the dispatcher's wake-ups and its blocks.
class BusyClock : public QObject {
public:
    BusyClock()
    {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
            // A wake-up while already counting (processEvents starting) is no new span.
            if (!m_awake.isValid())
                m_awake.start();
        });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_awake.isValid())
                m_busyNs += m_awake.nsecsElapsed();
            m_awake.invalidate();
        });
    }
    void start()
    {
        m_busyNs = 0;
        m_awake.start();
    }
    double stopSeconds()
    {
        if (m_awake.isValid())
            m_busyNs += m_awake.nsecsElapsed();
        m_awake.invalidate();
        return double(m_busyNs) / 1e9;
    }

private:
    QElapsedTimer m_awake;
    qint64 m_busyNs = 0;
};

struct Counter {
    int argc = 1;
    char name[6] = "bench";
    char* argv[1] = {name};
    bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app{argc, argv};
    FakeApiServer server;
    std::unique_ptr<test::TestServices> services;
    std::unique_ptr<test::TestWindow> window;
    CartPanel* panel = nullptr;
    BusyClock clock;

    Counter()
    {
        server.listen();
        server.on("POST", quotePath, FakeReply::ok(quoteReply()));
        server.on("GET", QStringLiteral("/api/v1/locations"),
                  FakeReply::ok({{"locations", Json::array({{{"id", "loc-1"}, {"name", "Main"}}})}}));
        services = std::make_unique<test::TestServices>(server.baseUrl());
        services->holdSession(QStringLiteral("bench"));
        window = std::make_unique<test::TestWindow>(QSize(1280, 800));
        auto* route = new QWidget;
        auto* layout = new QVBoxLayout(route);
        panel = new CartPanel(**services, route);
        layout->addWidget(panel);
        window->navigator().push(route);
        panel->findChild<QTimer*>(QStringLiteral("quote_timer"))->setInterval(0);
        for (int i = 0; i < lineCount; ++i)
            cart().addProduct(product(i));
        settle();
    }

    CartModel& cart() { return (*services)->cartModel(); }

    bool settled() const
    {
        return !panel->findChild<QTimer*>(QStringLiteral("quote_timer"))->isActive() && !panel->quoting() &&
               panel->quotePricesCart();
    }
    void settle()
    {
        QElapsedTimer limit;
        limit.start();
        while (!settled() && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The paint the reply asked for.
        QCoreApplication::processEvents();
    }
};

Counter& counter()
{
    static Counter instance;
    return instance;
}

// A different line each time, up by one.
void change(Counter& c, int& next)
{
    const CartLines lines = c.cart().lines();
    const auto& line = lines[std::size_t(next++ % lineCount)];
    c.cart().updateQuantity(line->product.id, line->quantity + Decimal(1));
}

void changeUntilQuoteSent(benchmark::State& state)
{
    Counter& c = counter();
    int next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        change(c, next);
        // The zero-delay timer fires and the refresh posts its request.
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        c.settle();
        if (!c.settled())
            state.SkipWithError("the quote did not arrive");
    }
}

void changeUntilQuoteShown(benchmark::State& state)
{
    Counter& c = counter();
    int next = 0;
    for (auto _ : state) {
        c.clock.start();
        change(c, next);
        c.settle();
        state.SetIterationTime(c.clock.stopSeconds());
        if (!c.settled())
            state.SkipWithError("the quote did not arrive");
    }
}

}  // namespace

BENCHMARK(changeUntilQuoteSent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(changeUntilQuoteShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)
    ->ReportAggregatesOnly(true);
