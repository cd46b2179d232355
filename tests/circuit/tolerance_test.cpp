// Worst case and Monte Carlo spread of f0, Q and G.
#include "circuit/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolerance_test {

using namespace zentavo::circuit;

const Section kParts[] = {
    equalCapacitors(7957.747, 80.381, 31830.989, 100e-9),
    {8.2e3, 82, 33e3, 220e-9, 47e-9},
    {10e3, 10e3, 10e3, 10e-9, 22e-9},
};

void expectRange(const Range &range, double low, double high, const char *what)
{
    EXPECT_NEAR(range.low, low, 1e-9) << what;
    EXPECT_NEAR(range.high, high, 1e-9) << what;
}

TEST(WorstCaseTest, NoToleranceMeansNoDeviation)
{
    for (const Section &p : kParts) {
        const Deviations d = worstCase(p, {0, 0});
        expectRange(d.f0, 0, 0, "f0");
        expectRange(d.q, 0, 0, "Q");
        expectRange(d.g, 0, 0, "G");
    }
}

// With only resistors varying, G = R3 C2 / (R1 (C1 + C2)) moves by exactly
// (1 +- t) / (1 -+ t); with only capacitors varying around C1 = C2, Q peaks at
// the nominal ratio and falls to sqrt(1 - t t) of it.
TEST(WorstCaseTest, MatchesTheClosedFormsOfSinglePartKinds)
{
    const Section equal = kParts[0];
    for (double percent : {0.5, 5.0, 20.0}) {
        const double t = percent / 100;
        const Deviations resistors = worstCase(equal, {percent, 0});
        expectRange(resistors.g, 100 * ((1 - t) / (1 + t) - 1), 100 * ((1 + t) / (1 - t) - 1), "G");
        const Deviations capacitors = worstCase(equal, {0, percent});
        expectRange(capacitors.q, 100 * (std::sqrt(1 - t * t) - 1), 0, "Q");
        expectRange(capacitors.f0, 100 * (1 / (1 + t) - 1), 100 * (1 / (1 - t) - 1), "f0");
    }
}

// Every point of a 3-level grid over the five parts stays within the corners.
TEST(WorstCaseTest, CornersHoldTheExtremes)
{
    const Tolerance tolerance{5, 10};
    for (const Section &p : kParts) {
        const Deviations corners = worstCase(p, tolerance);
        const Figures nominal = idealFigures(p);
        for (int point = 0; point < 243; ++point) {
            int code = point;
            auto level = [&code](double percent) {
                const double factor = 1 + (code % 3 - 1) * percent / 100;
                code /= 3;
                return factor;
            };
            const Section varied = mfbBandPass(p["R1"] * level(5), p["R2"] * level(5), p["R3"] * level(5),
                                               p["C1"] * level(10), p["C2"] * level(10));
            const Figures f = idealFigures(varied);
            for (auto [range, value, nominalValue] :
                 {std::tuple{corners.f0, f.f0, nominal.f0}, {corners.q, f.q, nominal.q}, {corners.g, f.g, nominal.g}}) {
                const double deviation = 100 * (value / nominalValue - 1);
                EXPECT_GE(deviation, range.low - 1e-9);
                EXPECT_LE(deviation, range.high + 1e-9);
            }
        }
    }
}

TEST(SpreadTest, IsRepeatableAndInsideTheWorstCase)
{
    const Tolerance tolerance{1, 5};
    for (const Section &p : kParts) {
        const Deviations first = spread(p, tolerance);
        const Deviations again = spread(p, tolerance);
        const Deviations worst = worstCase(p, tolerance);
        for (auto [range, repeat, bound] :
             {std::tuple{first.f0, again.f0, worst.f0}, {first.q, again.q, worst.q}, {first.g, again.g, worst.g}}) {
            EXPECT_EQ(range.low, repeat.low);
            EXPECT_EQ(range.high, repeat.high);
            EXPECT_LT(range.low, range.high);
            EXPECT_GT(range.low, bound.low);
            EXPECT_LT(range.high, bound.high);
        }
    }
}

// G with capacitors fixed is (R3 / R1) times a constant: for small t its
// deviation is nearly dR3 - dR1, the difference of two uniforms on [-t, t],
// a triangle on [-2t, 2t] whose 0.5th percentile lies at -2t (1 - sqrt(0.01)).
TEST(SpreadTest, FollowsTheUniformDistributionOfTheParts)
{
    const double percent = 0.01;
    const Deviations deviations = spread(kParts[0], {percent, 0});
    const double expected = 2 * percent * (1 - std::sqrt(0.01));
    EXPECT_NEAR(deviations.g.low, -expected, 0.05 * expected);
    EXPECT_NEAR(deviations.g.high, expected, 0.05 * expected);
}

// The deviations depend on the parts' ratios, not their size: the same at
// any scale, even where the parts' products leave the double range.
TEST(WorstCaseTest, SameAtAnyScale)
{
    const Section p = kParts[1];
    const Deviations base = worstCase(p, {5, 5}), baseSpread = spread(p, {5, 5});
    for (double k : {1e300, 1e-300}) {
        const Section scaled = mfbBandPass(p["R1"] * k, p["R2"] * k, p["R3"] * k, p["C1"] / k, p["C2"] / k);
        const Deviations d = worstCase(scaled, {5, 5}), s = spread(scaled, {5, 5});
        expectRange(d.f0, base.f0.low, base.f0.high, "f0");
        expectRange(d.q, base.q.low, base.q.high, "Q");
        expectRange(s.g, baseSpread.g.low, baseSpread.g.high, "G");
    }
}

}  // namespace tolerance_test
