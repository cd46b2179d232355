// Speed of what the GUI's worker redoes on an edit of a cascade: the joint
// choice of standard parts and the 10,000-sample spread, for 1 to 5 stages;
// and what a time plot redoes on every keystroke.
#include "circuit/cascade_parts.h"
#include "circuit/sensitivity.h"
#include "circuit/time_response.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zentavo::circuit;

// A 0.5 dB Chebyshev around 10 kHz, 2 kHz wide: every stage of moderate Q.
CascadeDesign designOfOrder(int order)
{
    return designCascade({{Family::Chebyshev, order, 0.5}, 9050, 11050, 1, 10e-9});
}

constexpr Tolerance kTolerance{1, 5};

void BM_JointChoiceAndSpread(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::optional<CascadeChoice> choice = chooseCascadeParts(Series::E24, design);
        benchmark::DoNotOptimize(cascadeSpread(choice->parts(), design.request.prototype, kTolerance));
    }
}
BENCHMARK(BM_JointChoiceAndSpread)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_JointChoice(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(chooseCascadeParts(Series::E24, design));
}
BENCHMARK(BM_JointChoice)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_CascadeSpread(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(cascadeSpread(design.parts, design.request.prototype, kTolerance));
}
BENCHMARK(BM_CascadeSpread)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_RealisedCascade(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(realisedCascade(design.parts, design.request.prototype));
}
BENCHMARK(BM_RealisedCascade)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// Figures, step and burst over 2,001 points, group delay over 401: what a
// time plot needs after a keystroke, with the ideal or a TL071 op-amp.
void BM_TimeResponse(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    TimeOptions options;
    if (state.range(1))
        options.opamp = OpAmp{};
    for (auto _ : state)
        benchmark::DoNotOptimize(timeResponse(design.parts, options, design.request.prototype));
}
BENCHMARK(BM_TimeResponse)->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_CascadeSensitivities(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(cascadeSensitivities(design.parts, design.request.prototype));
}
BENCHMARK(BM_CascadeSensitivities)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The page defaults' single stage, Q = 100: the slowest ringing a
// keystroke usually brings.
void BM_StageTimeResponse(benchmark::State &state)
{
    const Parts parts = *idealDesign(9950, 10050, 10, 1e-6, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(timeResponse(std::span(&parts, 1)));
}
BENCHMARK(BM_StageTimeResponse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
