// Speed of the calculation core: reading a field, writing a label, and a
// whole page recalculation (read every field, compute, format every result).
#include "calc/numtext.h"
#include "calc/pages.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

using namespace zentavo;

void BM_ReadNumber(benchmark::State &state, std::string_view text)
{
    for (auto _ : state) {
        std::string_view t = text;
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(readNumber(t));
    }
}
BENCHMARK_CAPTURE(BM_ReadNumber, short_int, std::string_view("75"));
BENCHMARK_CAPTURE(BM_ReadNumber, decimal, std::string_view("2.49"));
BENCHMARK_CAPTURE(BM_ReadNumber, exponent, std::string_view("-1.2345e-67"));
BENCHMARK_CAPTURE(BM_ReadNumber, twenty_digits, std::string_view("64227436928946262019"));
BENCHMARK_CAPTURE(BM_ReadNumber, refused, std::string_view("2,49"));

void BM_FormatWithPrefix(benchmark::State &state, double value)
{
    for (auto _ : state) {
        double v = value;
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(formatWithPrefix(v));
    }
}
BENCHMARK_CAPTURE(BM_FormatWithPrefix, hz, 25.366064);
BENCHMARK_CAPTURE(BM_FormatWithPrefix, mega, 3183098.86);
BENCHMARK_CAPTURE(BM_FormatWithPrefix, exponent_form, -1e300);

// A whole page: every field read, the results computed and formatted.
template <std::size_t N>
void BM_Page(benchmark::State &state, PageOutcome (*calculate)(const std::array<std::string_view, N> &),
             std::array<std::string_view, N> fields)
{
    for (auto _ : state) {
        auto f = fields;
        benchmark::DoNotOptimize(f);
        benchmark::DoNotOptimize(calculate(f));
    }
}

using FrequencyFields = std::array<std::string_view, 4>;
using ComponentsFields = std::array<std::string_view, 5>;

BENCHMARK_CAPTURE(BM_Page, frequency, calculateFrequencyPage, FrequencyFields{"75", "2.49", "150", "330"});
BENCHMARK_CAPTURE(BM_Page, components, calculateComponentsPage, ComponentsFields{"9.95", "10.05", "10", "1000", "100"});
// A fault unwinds through an exception: the slow path, for scale.
BENCHMARK_CAPTURE(BM_Page, frequency_fault, calculateFrequencyPage, FrequencyFields{"-1", "2.49", "150", "330"});

}  // namespace

BENCHMARK_MAIN();
