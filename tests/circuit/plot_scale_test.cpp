// The plot's frequency axis: bounded views, usable ticks, continuous phase.
#include "circuit/plot_scale.h"

#include "circuit/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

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

TEST(GainRange, RoundStepsWithThePeakNearTheTop)
{
    const struct {
        double peak, lowest, bottom, top;
    } cases[] = {
        {0, -10, -12, 4},      // 2 dB steps: a flat response
        {6, -30, -30, 10},     // 5 dB
        {0, -60, -70, 10},     // 10 dB
        {40, -200, -100, 60},  // 20 dB: 80 dB below the peak is enough
        {-3, -3, -16, 0},
    };
    for (const auto &c : cases) {
        const auto [bottom, top] = gainRange(c.peak, c.lowest, 9);
        EXPECT_EQ(bottom, c.bottom) << c.peak << " " << c.lowest;
        EXPECT_EQ(top, c.top) << c.peak << " " << c.lowest;
        EXPECT_GE(top, c.peak + 3);
    }
}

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

}  // namespace
