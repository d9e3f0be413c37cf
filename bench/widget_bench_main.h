#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <utility>

namespace trovel::bench {

// The main of a benchmark that makes widgets: an offscreen application that outlives every widget
// the benchmarks make. beforeExit, when given, lets go of what the benchmarks kept between runs
// while the application still stands.
template <class BeforeExit>
int runWidgetBenchmarks(int argc, char** argv, BeforeExit beforeExit)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    beforeExit();
    return 0;
}

inline int runWidgetBenchmarks(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] {});
}

}  // namespace trovel::bench
