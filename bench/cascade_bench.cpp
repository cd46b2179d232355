// Speed of what the GUI's worker redoes on an edit of a cascade: the joint
// choice of standard parts and the 10,000-sample spread, for 1 to 5 stages;
// the same choice for parts designed for the op-amp; what a time plot redoes
// on every keystroke; the order chooser and the noise figures and curves.
#include "circuit/cascade_parts.h"
#include "circuit/compensation.h"
#include "circuit/headroom.h"
#include "circuit/noise.h"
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

// A voice band, 300-3400 Hz, as a high-pass and a low-pass of the argument's
// order each: what the window's worker chooses for a wide band.
void BM_HighPassLowPassJointChoice(benchmark::State &state)
{
    CascadeRequest request{{Family::Butterworth, static_cast<int>(state.range(0))}, 300, 3400, 1, 10e-9};
    request.topology = Topology::HighPassLowPass;
    const CascadeDesign design = designCascade(request);
    for (auto _ : state)
        benchmark::DoNotOptimize(chooseCascadeParts(Series::E24, design));
}
BENCHMARK(BM_HighPassLowPassJointChoice)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The same design compensated for a 3 MHz op-amp: each candidate is then
// measured with the op-amp model.
void BM_CompensatedJointChoice(benchmark::State &state)
{
    const CascadeDesign design = compensateCascade(designOfOrder(static_cast<int>(state.range(0))), {3e6, 2e5}).design;
    for (auto _ : state)
        benchmark::DoNotOptimize(chooseCascadeParts(Series::E24, design));
}
BENCHMARK(BM_CompensatedJointChoice)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_CompensateCascade(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(compensateCascade(design, {3e6, 2e5}));
}
BENCHMARK(BM_CompensateCascade)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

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
        benchmark::DoNotOptimize(timeResponse(design.parts, options));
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
    const Section parts = *idealDesign(9950, 10050, 10, 1e-6, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(timeResponse(std::span(&parts, 1)));
}
BENCHMARK(BM_StageTimeResponse)->Unit(benchmark::kMillisecond);
// The order chooser as `cascade --order best` and the window run it: every
// order of the built stages with the default op-amp.
void BM_BestOrder(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bestOrder(design.parts, OpAmp{}, NoiseInputs{}));
}
BENCHMARK(BM_BestOrder)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// Five stages where the order matters most: the 3 dB Chebyshev whose inner
// node peaks 29 dB above the output in ascending order, and one of Q in the
// thousands, whose grid is the finest the searches use.
struct HardCascade {
    const char *label;
    CascadeRequest request;
};

const HardCascade kHardCascades[] = {
    {"chebyshev 3 dB, 900-1100 Hz", {{Family::Chebyshev, 5, 3}, 900, 1100, 1, 10e-9}},
    {"chebyshev 3 dB, 999-1001 Hz", {{Family::Chebyshev, 5, 3}, 999, 1001, 1, 10e-9}},
};

// The hard cascade the row's argument names, its label on the row.
CascadeDesign hardDesign(benchmark::State &state)
{
    const HardCascade &hard = kHardCascades[state.range(0)];
    state.SetLabel(hard.label);
    return designCascade(hard.request);
}

void BM_BestOrderOfFiveStages(benchmark::State &state)
{
    const CascadeDesign design = hardDesign(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(bestOrder(design.parts, OpAmp{}, NoiseInputs{}));
}
BENCHMARK(BM_BestOrderOfFiveStages)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// What the noise plot recomputes on a keystroke: the figures, and the curves
// over the response's 401 points.
void timeNoiseFigures(benchmark::State &state, const CascadeDesign &design)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(noiseFigures(design.parts, OpAmp{}, NoiseInputs{}));
}

void BM_NoiseFigures(benchmark::State &state)
{
    timeNoiseFigures(state, designOfOrder(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NoiseFigures)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_NoiseFiguresOfFiveStages(benchmark::State &state)
{
    timeNoiseFigures(state, hardDesign(state));
}
BENCHMARK(BM_NoiseFiguresOfFiveStages)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_NoiseCurves(benchmark::State &state)
{
    const CascadeDesign design = designOfOrder(static_cast<int>(state.range(0)));
    const SweepRange range = defaultSweep(design.parts);
    for (auto _ : state)
        benchmark::DoNotOptimize(noiseCurves(design.parts, OpAmp{}, NoiseInputs{}, range));
}
BENCHMARK(BM_NoiseCurves)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
