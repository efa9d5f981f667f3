// The number text of the files: formatFixed against the C library's "%.*f" and the host's
// acdbRToS, on drawing coordinates with the default four decimals.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "host/db/acdbRToS.h"
#include "vrml/CVrmlTextOutput.h"
#include "vrml/NumberFormat.h"

namespace
{
// Times several ways of turning doubles into decimal text over one shared input. Each benchmark
// walks the list from coordinates() once per iteration with kPlaces decimals, hands every result
// to DoNotOptimize so that the otherwise unused call is kept, and then reports its count, which
// makes the results comparable as numbers per second.
constexpr int kPlaces = 4;

const std::vector<double>& coordinates()
{
    static const std::vector<double> values = []
    {
        // The fixed seed gives the same values in every run, so timings never differ because of
        // the input.
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> d(-50000.0, 50000.0);
        std::vector<double> v(4096);
        for (double& x : v)
            x = d(random);
        return v;
    }();
    return values;
}

// Called after the timed loop, when iterations() holds the full count. One iteration formats the
// whole list, so 10 iterations count as 40,960 numbers.
void numbersPerSecond(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(coordinates().size()));
}

void BM_formatFixed(benchmark::State& state)
{
    char buffer[kMaxFixedLength];
    for (auto _ : state)
        for (double v : coordinates())
            benchmark::DoNotOptimize(formatFixed(v, kPlaces, buffer, buffer + sizeof buffer).end);
    numbersPerSecond(state);
}
BENCHMARK(BM_formatFixed);

void BM_snprintf(benchmark::State& state)
{
    // Large enough for any finite double: 309 integer digits, a sign, the point and four decimals
    // make 315 characters.
    char buffer[400];
    for (auto _ : state)
        for (double v : coordinates())
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.*f", kPlaces, v));
    numbersPerSecond(state);
}
BENCHMARK(BM_snprintf);

void BM_toCharsFixed(benchmark::State& state)
{
    char buffer[400];
    for (auto _ : state)
        for (double v : coordinates())
            benchmark::DoNotOptimize(
                std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, kPlaces)
                    .ptr);
    numbersPerSecond(state);
}
BENCHMARK(BM_toCharsFixed);

void BM_acdbRToS(benchmark::State& state)
{
    wchar_t text[kRToSBufferSize];
    for (auto _ : state)
        for (double v : coordinates())
            benchmark::DoNotOptimize(acdbRToS(v, 2, kPlaces, text));
    numbersPerSecond(state);
}
BENCHMARK(BM_acdbRToS);

// A point line as the writer makes it: three numbers joined into one wide text.
void BM_pointLine(benchmark::State& state)
{
    const auto& v = coordinates();
    for (auto _ : state)
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            benchmark::DoNotOptimize(CVrmlTextOutput::formatNumberList(&v[i], 3, kPlaces));
    // 4096 values give 1365 whole triples; the loop leaves the last value out, so 4095 are
    // counted.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size() / 3 * 3));
}
BENCHMARK(BM_pointLine);
} // namespace
