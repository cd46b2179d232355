// Speed of what the response window redoes on every keystroke: the best
// standard parts, 32 corners, 10,000 Monte Carlo samples, the figures with the
// op-amp and the GBW it needs, and a 401-point response; and each step alone.
#include "circuit/analysis.h"
#include "circuit/response.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zentavo::circuit;

struct Design {
    double fl, fh, gain, c, q;
};

// The textbook design (GBW found) and the page defaults at Q = 100 (no GBW is enough).
constexpr Design kTextbook{950, 1050, -2, 100e-9, 10};
constexpr Design kPageDefaults{9.95, 10.05, 10, 1e-6, 100};

void BM_Keystroke(benchmark::State &state, Design d)
{
    for (auto _ : state) {
        AnalysisRequest request;
        request.tolerance = {5, 5};
        request.costly = {false, false, false, false, std::nullopt, false};
        const Analysis a = *analyseDesign(pageDesign(d.fl, d.fh, d.gain, d.c, d.q), request).analysis;
        const StageResult &stage = a.stages.front();
        benchmark::DoNotOptimize(sweep(stage.parts, request.opamp, defaultSweep(stage.withOpAmp.f0)));
    }
}
BENCHMARK_CAPTURE(BM_Keystroke, textbook, kTextbook)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, page_defaults_q100, kPageDefaults)->Unit(benchmark::kMicrosecond);

const Section kParts = *idealDesign(950, 1050, -2, 100e-9, 10);

void BM_ChooseStandardParts(benchmark::State &state)
{
    const Figures target = designTargets(950, 1050, -2, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(chooseStandardParts(Series::E24, kParts, target));
}
BENCHMARK(BM_ChooseStandardParts)->Unit(benchmark::kMicrosecond);

void BM_WorstCase(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(worstCase(kParts, {5, 5}));
}
BENCHMARK(BM_WorstCase)->Unit(benchmark::kMicrosecond);

void BM_Spread(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(spread(kParts, {5, 5}));
}
BENCHMARK(BM_Spread)->Unit(benchmark::kMicrosecond);

void BM_RealisedFigures(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(realisedFigures(kParts, OpAmp{}));
}
BENCHMARK(BM_RealisedFigures)->Unit(benchmark::kMicrosecond);

void BM_GbwNeeded(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(gbwNeeded(kParts, 2e5));
}
BENCHMARK(BM_GbwNeeded)->Unit(benchmark::kMicrosecond);

void BM_Sweep401(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sweep(kParts, OpAmp{}, defaultSweep(1000)));
}
BENCHMARK(BM_Sweep401)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
