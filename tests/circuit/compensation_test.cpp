// Parts designed for the op-amp: the stage with the op-amp model lands on its
// target, and the cascade on its ideal band, both measured by a sweep of the
// transfer function of their own; no parts, and the GBW that would do, when
// the op-amp is too slow.
#include "circuit/compensation.h"
#include "tests/circuit/case_table.h"

#include "circuit/cascade.h"
#include "circuit/cascade_parts.h"
#include "circuit/opamp.h"
#include "tests/support/sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace compensation_test {

using namespace zentavo::circuit;

using Level = std::function<double(double)>;  // |H| at f

// Ternary search for the largest |H| between two frequencies.
double peakBetween(const Level &level, double low, double high)
{
    for (int i = 0; i < 300; ++i) {
        const double a = low * std::pow(high / low, 1.0 / 3), b = low * std::pow(high / low, 2.0 / 3);
        (level(a) < level(b) ? low : high) = level(a) < level(b) ? a : b;
    }
    return std::sqrt(low * high);
}

struct Swept {
    double fPeak, peak, fl3, fh3;
};

// 100,000 points from `low` to `high`, the peak refined around the best
// point, the outermost -3 dB crossings bisected.
Swept sweep(const Level &level, double low, double high)
{
    constexpr int kPoints = 100000;
    std::vector<double> f(kPoints + 1), h(kPoints + 1);
    int best = 0;
    for (int i = 0; i <= kPoints; ++i) {
        f[i] = low * std::pow(high / low, static_cast<double>(i) / kPoints);
        h[i] = level(f[i]);
        if (h[i] > h[best])
            best = i;
    }
    const double fPeak = peakBetween(level, f[best - 1], f[best + 1]);
    const double peak = level(fPeak), edge = peak * std::sqrt(0.5);
    const auto [first, last] = zentavo::test::outermostAtOrAbove(h, edge);
    if (first == 0 || last == kPoints)
        return {fPeak, peak, NAN, NAN};  // the sweep did not reach beyond the edges
    return {fPeak, peak, zentavo::test::crossing(level, f[first], f[first - 1], edge),
            zentavo::test::crossing(level, f[last], f[last + 1], edge)};
}

struct StageCase {
    const char *name;
    Figures target;  // f0, b, g, q
    double c;
    OpAmp opamp;
};

Figures figures(double f0, double q, double g)
{
    return {f0, f0 / q, g, q};
}

const StageCase kStages[] = {
    {"TextbookStageTl071", figures(9640, 14.13, 1.415), 10e-9, {3e6, 2e5}},
    {"HighGainSlowOpAmp", figures(1e3, 5, 10), 100e-9, {1e5, 1e4}},
    {"HighQFastOpAmp", figures(50e3, 30, 2), 1e-9, {10e6, 1e5}},
    {"GainNearTheLimit", figures(20e3, 10, 40), 10e-9, {1e6, 2e5}},
    {"LowQNearGbw", figures(1e3, 0.7, 0.5), 100e-9, {1e4, 1e5}},
};

class CompensatedStageTest : public testing::TestWithParam<StageCase> {};

TEST_P(CompensatedStageTest, WithTheOpAmpTheStageMeetsItsTarget)
{
    const StageCase &c = GetParam();
    const std::optional<Section> parts = compensateStage(c.target, c.c, c.opamp);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ((*parts)["C1"], c.c);
    EXPECT_EQ((*parts)["C2"], c.c);
    const Level level = [&](double f) { return std::abs(transfer(*parts, c.opamp, f)); };
    const Swept s = sweep(level, c.target.f0 / 20, c.target.f0 * 20);
    EXPECT_NEAR(s.fPeak / c.target.f0, 1, 1e-6);
    EXPECT_NEAR(s.peak / c.target.g, 1, 1e-6);
    EXPECT_NEAR(s.fPeak / (s.fh3 - s.fl3) / c.target.q, 1, 1e-6);
    // Without the op-amp the same parts miss: they were pre-distorted.
    const Figures ideal = idealFigures(*parts);
    EXPECT_GT(ideal.f0, c.target.f0 * (1 + 1e-4));
}

INSTANTIATE_TEST_SUITE_P(Stages, CompensatedStageTest, testing::ValuesIn(kStages), zentavo::test::caseName);

// Matching each stage's f0, Q and G leaves the op-amp's own pole bending the
// stages' skirts, where the neighbouring stages set the whole's edges: the
// whole is off by a share of B that grows with f / GBW and the band's width.
struct CascadeCase {
    const char *name;
    CascadeRequest request;
    OpAmp opamp;
    double bandTolerance;  // of the edges over B, and of the peak
};

const CascadeCase kCascades[] = {
    {"TextbookButterworth", {{Family::Butterworth, 2}, 9500, 10500, -1, 10e-9}, {3e6, 2e5}, 1e-6},
    {"Chebyshev3", {{Family::Chebyshev, 3, 0.5}, 9e3, 11e3, 2, 4.7e-9}, {3e6, 2e5}, 5e-6},
    {"Chebyshev5FastOpAmp", {{Family::Chebyshev, 5, 0.1}, 9e3, 11e3, 1, 4.7e-9}, {30e6, 2e5}, 1e-6},
    {"Bessel4WideSlowOpAmp", {{Family::Bessel, 4}, 2e3, 6e3, 0.1, 10e-9}, {1e6, 1e5}, 1e-4},
};

class CompensatedCascadeTest : public testing::TestWithParam<CascadeCase> {};

TEST_P(CompensatedCascadeTest, WithTheOpAmpsTheWholeLandsOnItsBand)
{
    const CascadeCase &c = GetParam();
    const CascadeDesign design = designCascade(c.request);
    ASSERT_TRUE(design.exists());
    const CascadeCompensation compensation = compensateCascade(design, c.opamp);
    ASSERT_TRUE(compensation.exists());
    ASSERT_TRUE(compensation.design.opamp.has_value());
    EXPECT_EQ(compensation.design.opamp->gbw, c.opamp.gbw);
    const std::vector<Section> &parts = compensation.design.parts;
    const double low = c.request.fl / 20, high = c.request.fh * 20;
    const Swept ideal =
        sweep([&](double f) { return std::abs(cascadeTransfer(design.parts, std::nullopt, f)); }, low, high);
    const Swept built = sweep([&](double f) { return std::abs(cascadeTransfer(parts, c.opamp, f)); }, low, high);
    const double b = c.request.fh - c.request.fl;
    EXPECT_NEAR((built.fl3 - ideal.fl3) / b, 0, c.bandTolerance);
    EXPECT_NEAR((built.fh3 - ideal.fh3) / b, 0, c.bandTolerance);
    EXPECT_NEAR(built.peak / ideal.peak, 1, c.bandTolerance);
    // Each stage on its own target.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Figures real = realisedFigures(parts[i], c.opamp);
        EXPECT_NEAR(real.f0 / design.stages[i].f0, 1, 1e-6) << i;
        EXPECT_NEAR(real.q / design.stages[i].q, 1, 1e-6) << i;
        EXPECT_NEAR(real.g / design.stages[i].gain, 1, 1e-6) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cascades, CompensatedCascadeTest, testing::ValuesIn(kCascades), zentavo::test::caseName);

// The book's fourth-order example on a 3 MHz op-amp: standard parts chosen
// against the response with the op-amp beat those chosen for an ideal one,
// both scored with the op-amp.
TEST(CompensationTest, ChoiceForTheOpAmpBeatsTheIdealOpAmpsChoice)
{
    const OpAmp opamp{3e6, 2e5};
    const CascadeDesign design = designCascade({{Family::Butterworth, 2}, 9500, 10500, -1, 10e-9});
    const CascadeDesign compensated = compensateCascade(design, opamp).design;
    const std::optional<CascadeChoice> forOpAmp = chooseCascadeParts(Series::E24, compensated);
    const std::optional<CascadeChoice> forIdeal = chooseCascadeParts(Series::E24, design);
    ASSERT_TRUE(forOpAmp && forIdeal);
    // Scored with the op-amp, against the same ideal response.
    CascadeDesign scoredWithOpAmp = design;
    scoredWithOpAmp.opamp = opamp;
    const CascadeScore ours = scoreOf(cascadeErrors(scoredWithOpAmp, forOpAmp->parts()));
    const CascadeScore theirs = scoreOf(cascadeErrors(scoredWithOpAmp, forIdeal->parts()));
    EXPECT_EQ(ours, forOpAmp->score);
    EXPECT_LT(ours.worst, theirs.worst / 2);
    // Each stage's figures are its op-amp's.
    for (const StandardChoice &s : forOpAmp->stages) {
        const Figures real = realisedFigures(s.chosen, opamp);
        EXPECT_EQ(s.realised.f0, real.f0);
        EXPECT_NEAR(s.errorPercent.q, 100 * (real.q / s.target.q - 1), 1e-9);
    }
}

// 2 Q f0 = 4 GBW: the op-amp is far too slow for any parts. The GBW named is
// the threshold within 1 %.
TEST(CompensationTest, TooSlowAnOpAmpNamesTheGbwThatWouldDo)
{
    const Figures target = figures(100e3, 20, 1);
    EXPECT_FALSE(compensateStage(target, 1e-9, {1e6, 2e5}).has_value());
    const std::optional<double> gbw = compensationGbwNeeded(target, 1e-9, 2e5);
    ASSERT_TRUE(gbw.has_value());
    EXPECT_TRUE(compensateStage(target, 1e-9, {*gbw, 2e5}).has_value());
    EXPECT_FALSE(compensateStage(target, 1e-9, {*gbw / 1.02, 2e5}).has_value());

    // In a cascade the slowest-served stage decides, and it is named.
    const CascadeDesign design = designCascade({{Family::Butterworth, 2}, 95e3, 105e3, 1, 1e-9});
    const CascadeCompensation none = compensateCascade(design, {1e6, 2e5});
    EXPECT_FALSE(none.exists());
    EXPECT_GE(none.failingStage, 0);
    ASSERT_TRUE(none.gbwNeeded.has_value());
    EXPECT_TRUE(compensateCascade(design, {*none.gbwNeeded, 2e5}).exists());
    EXPECT_FALSE(compensateCascade(design, {*none.gbwNeeded / 1.02, 2e5}).exists());
    // The design comes back as it was.
    for (std::size_t i = 0; i < design.parts.size(); ++i) {
        EXPECT_EQ(none.design.parts[i]["R2"], design.parts[i]["R2"]);
        EXPECT_EQ(none.design.parts[i]["R3"], design.parts[i]["R3"]);
    }
}

// With unlimited GBW the op-amp is a0: 1/Q' = ((1 + 1/a0)/Q + 2 Q/a0) / (1 + 1/a0)
// for equal capacitors (tau = 2 Q), whose largest value over Q is
// sqrt((a0 + 1) / 8). Parts exist just below it and none just above.
TEST(CompensationTest, OpenLoopGainBoundsTheQualityFactor)
{
    for (const double a0 : {1e3, 2e5, 1e7}) {
        const double limit = std::sqrt((a0 + 1) / 8);
        const OpAmp unlimited{INFINITY, a0};
        EXPECT_TRUE(compensateStage(figures(1e4, 0.999 * limit, 1), 10e-9, unlimited).has_value()) << a0;
        EXPECT_FALSE(compensateStage(figures(1e4, 1.001 * limit, 1), 10e-9, unlimited).has_value()) << a0;
        EXPECT_FALSE(compensationGbwNeeded(figures(1e4, 1.001 * limit, 1), 10e-9, a0).has_value()) << a0;
    }
}

// An open-loop gain below the stage's gain leaves no GBW that would do.
TEST(CompensationTest, TooLittleOpenLoopGainHasNoGbw)
{
    const Figures target = figures(1e3, 10, 50);
    EXPECT_FALSE(compensateStage(target, 10e-9, {1e12, 20}).has_value());
    EXPECT_FALSE(compensationGbwNeeded(target, 10e-9, 20).has_value());
}

}  // namespace compensation_test
