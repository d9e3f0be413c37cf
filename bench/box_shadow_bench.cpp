// Shadowed cards as the screens paint them: the login card at start-up, and a list of 50 cards
// filled (as a search reply fills it) and scrolled through from top to bottom.
#include "core/widgets/card_frame.h"

#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace trovel;

// The login card's size in a 1280 x 720 window.
constexpr QSize loginCardSize(448, 414);
constexpr int listCards = 50;
constexpr int scrollStep = 200;

void paintLoginCard(benchmark::State& state)
{
    QImage target(loginCardSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new card, as at start-up: nothing painted yet.
        CardFrame card;
        card.resize(loginCardSize);
        card.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}

QWidget* cardList()
{
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setSpacing(8);
    for (int i = 0; i < listCards; ++i) {
        auto* card = new CardFrame(list);
        card->setFixedHeight(88);
        auto* text = new QLabel(QStringLiteral("INV/2025-26/%1").arg(i, 5, 10, QLatin1Char('0')), card);
        auto* inside = new QVBoxLayout(card);
        inside->addWidget(text);
        layout->addWidget(card);
    }
    return list;
}

void fillAndScrollCardList(benchmark::State& state)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(900, 640);
    area.show();
    // What the window would show at each step of the scroll.
    QImage shown(area.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        area.setWidget(cardList());  // the earlier list is deleted
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar* bar = area.verticalScrollBar();
        for (int top = 0;; top += scrollStep) {
            bar->setValue(top);
            area.viewport()->render(&shown);
            if (top >= bar->maximum())
                break;
        }
    }
}

BENCHMARK(paintLoginCard)->Unit(benchmark::kMillisecond);
BENCHMARK(fillAndScrollCardList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return trovel::bench::runWidgetBenchmarks(argc, argv);
}
