/*
 * Times the parsing of a wire text into a decimal and the writing of a decimal as plain text, one
 * run for each sample text and labelled with it.
 */
#include "core/decimal.h"

#include <benchmark/benchmark.h>

#include <array>

using trovel::Decimal;

namespace {

// Typical wire texts: a price, a tax fraction, a large negative balance.
constexpr std::array<std::string_view, 3> kTexts = {"1234.56", "0.125", "-98765432.1"};

std::string_view textOf(benchmark::State& state)
{
    const std::string_view text = kTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(text));
    return text;
}

void parseWireText(benchmark::State& state)
{
    const std::string_view text = textOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(Decimal::parse(text));
}
BENCHMARK(parseWireText)->DenseRange(0, 2);

void writePlain(benchmark::State& state)
{
    // Parsed before the loop, so only the writing is timed.
    const Decimal value = *Decimal::parse(textOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(value.toPlainString());
}
BENCHMARK(writePlain)->DenseRange(0, 2);

}  // namespace
