// CSV export of a large report and the money text every list row shows.
// Goal: buildCsv of 100,000 rows of 8 fields under 150 ms.
#include "core/decimal.h"
#include "core/export/csv_export.h"
#include "core/format/number_format.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace trovel;

// Rows as the sales reports export them: the amounts carry grouping commas and so need quotes,
// some customer names hold a comma, and a few notes hold double quotes or a line feed.
std::vector<QStringList> reportRows(int count)
{
    const std::array<const char*, 4> customers = {"Murugan Stores", "Lakshmi Farms, Erode", "Sri Balaji Traders",
                                                  "Anand Dairy"};
    const std::array<const char*, 4> notes = {"", "paid by UPI", R"(said "next week")", "two bags\nreturned"};
    std::uint32_t random = 12345;
    const auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    const Decimal paisa = *Decimal::parse(std::string_view("0.01"));
    const Decimal taxRate = *Decimal::parse(std::string_view("0.05"));
    std::vector<QStringList> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Decimal paise(static_cast<std::int64_t>(next() % 5000000));
        const Decimal total = paise * paisa;
        rows.push_back({QStringLiteral("2024-04-%1").arg(1 + i % 30, 2, 10, QLatin1Char('0')),
                        QStringLiteral("INV-%1").arg(i, 6, 10, QLatin1Char('0')),
                        QString::fromUtf8(customers[next() % customers.size()]),
                        intGrouped(static_cast<qint64>(next() % 2000)),
                        money(total),
                        money(total * taxRate),
                        QStringLiteral("Cash"),
                        QString::fromUtf8(notes[next() % notes.size()])});
    }
    return rows;
}

void buildCsvOfReport(benchmark::State& state)
{
    const QStringList headers = {"Date", "Invoice", "Customer", "Bags", "Total", "Tax", "Payment", "Note"};
    const std::vector<QStringList> rows = reportRows(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildCsv(headers, rows));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(buildCsvOfReport)->Arg(100000)->Unit(benchmark::kMillisecond);

// A price, a fraction of a rupee, a large negative balance.
constexpr std::array<std::string_view, 3> kAmounts = {"1234.56", "0.125", "-98765432.1"};

void moneyText(benchmark::State& state)
{
    const std::string_view text = kAmounts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(text));
    const std::optional<Decimal> amount = Decimal::parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(money(amount));
}
BENCHMARK(moneyText)->DenseRange(0, 2);

}  // namespace
