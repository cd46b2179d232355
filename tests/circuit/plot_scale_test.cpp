// The plot's frequency axis: bounded views, usable ticks, continuous phase.
#include "circuit/plot_scale.h"
#include "tests/circuit/case_table.h"

#include "circuit/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace plot_scale_test {

using namespace zentavo::circuit;

TEST(BoundedView, StaysWithinTheLimitsAndIsNeverASliverNarrowerThanAllowed)
{
    const Band limits{10, 1e6};
    const struct {
        Band wanted, expected;
    } cases[] = {
        {{100, 1000}, {100, 1000}},
        {{1, 1e9}, {10, 1e6}},
        {{1, 100}, {10, 1000}},  // moved inside, width kept
        {{1000, 1000}, {1000 / std::sqrt(kNarrowestView), 1000 * std::sqrt(kNarrowestView)}},
        {{-5, 100}, limits},
        {{NAN, 100}, limits},
        {{100, INFINITY}, limits},
    };
    for (const auto &c : cases) {
        const Band view = boundedView(c.wanted, limits);
        EXPECT_NEAR(view.low, c.expected.low, c.expected.low * 1e-12) << c.wanted.low << " " << c.wanted.high;
        EXPECT_NEAR(view.high, c.expected.high, c.expected.high * 1e-12) << c.wanted.low << " " << c.wanted.high;
    }
}

TEST(ScaledView, KeepsTheCentreWhereItIsOnTheAxis)
{
    const Band view = scaledView({10, 1000}, 2, 10);
    EXPECT_NEAR(view.low, 10, 1e-9);
    EXPECT_NEAR(view.high, 1e5, 1e-5);
    const Band in = scaledView({10, 1000}, 0.5, 100);
    EXPECT_NEAR(in.low, std::sqrt(10.0) * 10, 1e-9);
    EXPECT_NEAR(in.high, 1000 / std::sqrt(10.0), 1e-9);
}

TEST(FrequencyTicks, OneTwoFiveStepsSpacedAndWithinTheView)
{
    const struct {
        Band view;
        double spacing;
    } cases[] = {{{8.3e3, 11.5e3}, 0.02}, {{1, 1e6}, 0.3},         {{950, 1050}, 0.005},
                 {{1e-3, 1e12}, 1.5},     {{999.5, 1000.5}, 1e-4}, {{20, 20000}, 0.05}};
    for (const auto &c : cases) {
        const std::vector<double> ticks = frequencyTicks(c.view, c.spacing);
        ASSERT_GE(ticks.size(), 2u) << c.view.low;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i], c.view.low);
            EXPECT_LE(ticks[i], c.view.high);
            if (i > 0) {
                EXPECT_GE(std::log10(ticks[i] / ticks[i - 1]), c.spacing) << ticks[i];
            }
            // A 1, 2 or 5 (or a whole multiple of a 1-2-5 step) leads every tick.
            const double mantissa = ticks[i] / std::pow(10.0, std::floor(std::log10(ticks[i]) + 1e-12));
            EXPECT_NEAR(mantissa * 1e5, std::round(mantissa * 1e5), 1e-4) << ticks[i];
        }
    }
    const std::vector<double> decades = frequencyTicks({1, 1e6}, 0.3);
    EXPECT_EQ(decades.front(), 1);
    EXPECT_EQ(decades.back(), 1e6);
}

// A plot asked for labels before it has a width: at most the one value, and
// no arithmetic on the logarithm of nothing (the sanitized build checks).
TEST(FrequencyTicks, AViewOfNoWidthHasAtMostItsOwnValue)
{
    const Band view{1000, 1000};
    const std::vector<double> ticks = frequencyTicks(view, 10);
    EXPECT_LE(ticks.size(), 1u);
    for (double tick : ticks)
        EXPECT_EQ(tick, view.low);
}

struct GainAxisCase {
    const char *name;
    double peak, lowestPeak, lowest;
    GainAxis axis;
};

const GainAxisCase kGainAxisCases[] = {
    {"flat_2_db", 0, 0, -10, {-10, 4, 8}},
    {"steps_of_5_db", 6, 5, -30, {-30, 10, 9}},
    {"steps_of_10_db", 0, 0, -60, {-60, 10, 8}},
    // The curves' 240 dB cut to 80 below the peak, and no deeper.
    {"deep_skirts_cut_at_80_db", 40, 39, -200, {-40, 50, 10}},
    {"curves_stop_at_60_db", 20, 20, -60, {-60, 30, 10}},
    {"no_span_still_four_steps", -3, -3, -3, {-8, 0, 5}},
    // A curve 55 dB under the other is still whole above the 80 dB floor.
    {"weaker_curve_within_the_depth", 40, -15, -200, {-40, 50, 10}},
    // An op-amp that leaves the built filter 190 dB under its ideal design:
    // the built curve's top stays in sight, on 50 dB steps.
    {"weaker_curve_far_below", 174, -15, -200, {-50, 200, 6}},
};

class GainAxisTest : public testing::TestWithParam<GainAxisCase> {};

TEST_P(GainAxisTest, SpansTheCurvesShownOnRoundSteps)
{
    const GainAxisCase &c = GetParam();
    const GainAxis axis = gainAxis(c.peak, c.lowestPeak, c.lowest, 11);
    EXPECT_EQ(axis.bottom, c.axis.bottom);
    EXPECT_EQ(axis.top, c.axis.top);
    EXPECT_EQ(axis.lines, c.axis.lines);
    EXPECT_GE(axis.top, c.peak + 3);
    EXPECT_LE(axis.bottom, std::max(c.lowest, c.peak - 80));
    EXPECT_LE(axis.bottom, std::max(c.lowest, c.lowestPeak - 20));
    EXPECT_GE(axis.lines, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, GainAxisTest, testing::ValuesIn(kGainAxisCases), zentavo::test::caseName);

TEST(UnwrapPhase, NoStepOfMoreThanHalfATurnAndTheReferenceInOneTurn)
{
    std::vector<ResponsePoint> curve;
    for (int i = 0; i <= 200; ++i) {
        const double phase = -90 - i * 2.0;  // falls through -180 and wraps
        curve.push_back({std::pow(10.0, i / 50.0), 0, std::remainder(phase, 360.0)});
    }
    unwrapPhase(curve, 100);
    for (std::size_t i = 1; i < curve.size(); ++i)
        EXPECT_LT(std::abs(curve[i].phaseDeg - curve[i - 1].phaseDeg), 180) << i;
    const auto near =
        std::ranges::min_element(curve, {}, [](const ResponsePoint &p) { return std::abs(p.frequency - 100); });
    EXPECT_GT(near->phaseDeg, -180);
    EXPECT_LE(near->phaseDeg, 180);
}

// Two curves of the same inverting band-pass, one just either side of
// -180 degrees at f0 (as an ideal and a built one come out): on one branch
// they coincide instead of lying a turn apart.
TEST(UnwrapPhases, EqualPhasesCoincideWhateverTheirWrap)
{
    std::vector<std::vector<ResponsePoint>> curves(2);
    for (int i = 0; i <= 200; ++i) {
        const double f = std::pow(10.0, 1 + i / 100.0), phase = -90 - 180 * i / 200.0;
        curves[0].push_back({f, 0, std::remainder(phase + 0.01, 360.0)});
        curves[1].push_back({f, 0, std::remainder(phase - 0.01, 360.0) + 360});
    }
    unwrapPhases(curves);
    for (std::size_t i = 0; i < curves[0].size(); ++i)
        EXPECT_NEAR(curves[0][i].phaseDeg, curves[1][i].phaseDeg, 0.05) << i;
    EXPECT_NEAR(curves[0].front().phaseDeg, -90, 0.05);
    EXPECT_NEAR(curves[0].back().phaseDeg, -270, 0.05);
}

// A cascade of `stages` inverting band-passes: the whole falls by half a turn
// a stage from -90 each stage starts at. Given a turn or two off (630 degrees
// at the start), each comes back to start within half a turn of zero.
struct CascadePhaseCase {
    const char *name;
    int stages;
    double offsetTurns;  // added to the raw phase, as a wrapped sum may come out
};

const CascadePhaseCase kCascadePhaseCases[] = {
    {"two_stages", 2, 0},
    {"five_stages_two_turns_up", 5, 2},
    {"five_stages_a_turn_down", 5, -1},
};

class CascadePhase : public testing::TestWithParam<CascadePhaseCase> {};

TEST_P(CascadePhase, EachCurveContinuousAndStartingWithinHalfATurn)
{
    const CascadePhaseCase &c = GetParam();
    std::vector<std::vector<ResponsePoint>> curves(std::size_t(c.stages) + 1);
    for (int i = 0; i <= 400; ++i) {
        const double f = std::pow(10.0, 1 + i / 100.0);
        double whole = 0;
        for (int s = 0; s < c.stages; ++s) {
            // One stage's -90 ... -270 across its own f0, spread over the decades.
            const double x = std::log10(f) - (2 + s * 0.5);
            const double stage = -180 - 180 / M_PI * std::atan(4 * x);
            whole += stage;
            curves[std::size_t(s)].push_back({f, 0, std::remainder(stage, 360.0) + 360 * c.offsetTurns});
        }
        curves.back().push_back({f, 0, std::remainder(whole, 360.0) + 360 * c.offsetTurns});
    }
    unwrapPhases(curves);
    for (const std::vector<ResponsePoint> &curve : curves) {
        EXPECT_GT(curve.front().phaseDeg, -180);
        EXPECT_LE(curve.front().phaseDeg, 180);
        for (std::size_t i = 1; i < curve.size(); ++i)
            ASSERT_LT(std::abs(curve[i].phaseDeg - curve[i - 1].phaseDeg), 180) << i;
    }
    // The whole is the stages' sum, a whole number of turns apart, and falls as far as they do together.
    double start = 0, fall = 0;
    for (std::size_t s = 0; s + 1 < curves.size(); ++s) {
        start += curves[s].front().phaseDeg;
        fall += curves[s].back().phaseDeg - curves[s].front().phaseDeg;
    }
    EXPECT_NEAR(std::remainder(curves.back().front().phaseDeg - start, 360.0), 0, 1e-9);
    EXPECT_NEAR(curves.back().back().phaseDeg - curves.back().front().phaseDeg, fall, 1e-9);
    EXPECT_LT(fall, -150.0 * c.stages);
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadePhase, testing::ValuesIn(kCascadePhaseCases), zentavo::test::caseName);

TEST(ViewCovering, EveryFiltersPeakAndBandAndTheTarget)
{
    // An op-amp at 1 MHz drags a Q 50 filter at 10 kHz down to about 7 kHz.
    const std::vector<Figures> filters{{10e3, 200, 1, 50}, {6.98e3, 100, 1, 69.8}};
    const Band view = viewCovering(filters, Band{9.9e3, 10.1e3});
    for (const Figures &f : filters) {
        const Band edges = bandEdges(f.f0, f.b);
        EXPECT_LT(view.low, edges.low);
        EXPECT_GT(view.high, edges.high);
    }
    const Band edges = bandEdges(1000, 100);
    EXPECT_NEAR(edges.low * edges.high, 1e6, 1e-6);
    EXPECT_NEAR(edges.high - edges.low, 100, 1e-9);
}

}  // namespace plot_scale_test
